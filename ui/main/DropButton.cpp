#include "ui/main/DropButton.h"

#include "ui/main/DragData.h"
#include "ui/main/ListDropHandler.h"

#include <QDragEnterEvent>

namespace corv {

DropButton::DropButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAcceptDrops(true);
}

void DropButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QString tag = sourceTag(event->mimeData());
    if (handler_ && !tag.isEmpty() && handler_->reactsTo(this, tag)) {
        dragOverTag_ = tag;
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropButton::dragMoveEvent(QDragMoveEvent *event)
{
    const QString tag = sourceTag(event->mimeData());
    if (handler_ && !tag.isEmpty() && handler_->reactsTo(this, tag)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    dragOverTag_.clear();
    event->accept();
}

void DropButton::dropEvent(QDropEvent *event)
{
    const QString tag = sourceTag(event->mimeData());
    dragOverTag_.clear();
    if (!handler_ || tag.isEmpty() || !handler_->reactsTo(this, tag)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    handler_->dropped(this, tag);
}

} // namespace corv
