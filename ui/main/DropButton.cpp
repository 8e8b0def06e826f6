/*
 * Makes a button a drop target: every drag event asks reactingTag afresh, so no drag state is kept
 * between them, and an accepted drop passes the source's tag to the handler.
 */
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
    // QDragEnterEvent derives from QDragMoveEvent, so one test answers both.
    dragMoveEvent(event);
}

void DropButton::dragMoveEvent(QDragMoveEvent *event)
{
    if (reactingTag(handler_, this, event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void DropButton::dropEvent(QDropEvent *event)
{
    const QString tag = reactingTag(handler_, this, event->mimeData());
    if (tag.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    handler_->dropped(this, tag);
}

} // namespace corv
