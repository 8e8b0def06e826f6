/*
 * Adds selection, keyboard and drag behaviour to the fixed-row list. A press arms a drag, enough
 * movement starts it with the list's tag as MIME data, and a release or double click disarms it.
 * On the receiving side reactingTag decides whether the handler is involved at all; the handler
 * then judges each position and carries out the drop.
 */
#include "ui/main/EntryListView.h"

#include "ui/main/DragCursors.h"
#include "ui/main/DragData.h"
#include "ui/main/ListDropHandler.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

namespace corv {

EntryListView::EntryListView(const QString &tag, int rowPixels, QWidget *parent)
    : FixedRowView(rowPixels, parent), tag_(tag)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This also turns drops off in the base view, so the setAcceptDrops calls must come after it.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

int EntryListView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void EntryListView::selectRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex i = model()->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

void EntryListView::clearSelectedRow()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

void EntryListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Read before the base call, which may already move the selection. With rows 3 to 5 going, a
    // selected row 4 is cleared, while a selected row 6 is left alone.
    const int selected = selectedRow();
    FixedRowView::rowsAboutToBeRemoved(parent, start, end);
    // The view would hand the selection on to a neighbour; the list keeps none,
    // so Delete or Enter never acts on an entry the user did not choose.
    if (selected >= start && selected <= end)
        selectionModel()->clearSelection();
}

void EntryListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit changeRequested();
        return;
    }
    FixedRowView::keyPressEvent(event);
}

void EntryListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    pressed_ = false;
    FixedRowView::mouseDoubleClickEvent(event);
    emit changeRequested();
}

void EntryListView::mousePressEvent(QMouseEvent *event)
{
    // The base call selects the row under the mouse first, so a drag that follows carries that
    // row.
    FixedRowView::mousePressEvent(event);
    pressPos_ = event->position().toPoint();
    pressed_ = true;
}

void EntryListView::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is horizontal plus vertical: at a threshold of 10, 6 across and 4 down start
    // the drag. It is disarmed first because the drag may swallow the release. Smaller moves while
    // armed are kept from the base view, which would extend them into a selection.
    if (pressed_ && (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        pressed_ = false;
        startEntryDrag();
        return;
    }
    if (!pressed_)
        FixedRowView::mouseMoveEvent(event);
}

void EntryListView::mouseReleaseEvent(QMouseEvent *event)
{
    pressed_ = false;
    FixedRowView::mouseReleaseEvent(event);
}

void EntryListView::startEntryDrag()
{
    // A press on empty space can arm a drag with no row selected; it ends here, before
    // dragStarting is emitted.
    if (!model() || model()->rowCount() == 0 || selectedRow() < 0)
        return;
    emit dragStarting();
    auto *drag = new QDrag(this);
    drag->setMimeData(makeListMime(tag_));
    // Copy stands for "being carried", Move for "over a place it can go".
    const QPixmap carry = dragCursorPixmap();
    drag->setPixmap(QPixmap());
    drag->setDragCursor(carry, Qt::CopyAction);
    drag->setDragCursor(carry, Qt::IgnoreAction);
    drag->setDragCursor(dropCursorPixmap(), Qt::MoveAction);
    // Blocks until the drop or cancel, so dragStarting has to be emitted earlier. The result is
    // not used.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void EntryListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering alone has no effect; the move that follows selects a row.
    dragOverTag_ = reactingTag(handler_, this, event->mimeData());
    if (dragOverTag_.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void EntryListView::dragMoveEvent(QDragMoveEvent *event)
{
    const QString tag = reactingTag(handler_, this, event->mimeData());
    if (tag.isEmpty()) {
        event->ignore();
        return;
    }
    // The event counts from the viewport, the handler from the list widget with its frame.
    const QPoint inList = viewport()->mapTo(this, event->position().toPoint());
    const bool canDrop = handler_->dragMoved(this, tag, inList);
    // Accepted even where no drop is possible, with Copy choosing the carrying cursor.
    event->setDropAction(canDrop ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void EntryListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (handler_ && !dragOverTag_.isEmpty())
        handler_->dragLeft(this, dragOverTag_);
    dragOverTag_.clear();
    event->accept();
}

void EntryListView::dropEvent(QDropEvent *event)
{
    const QString tag = reactingTag(handler_, this, event->mimeData());
    // A drop ends the hover without a leave event, so the tag is cleared here too.
    dragOverTag_.clear();
    if (tag.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    handler_->dropped(this, tag);
}

} // namespace corv
