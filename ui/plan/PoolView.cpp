/*
 * Shows the pool model's guests as a multi-select list that is both drag source and drop target. A
 * drag carries the selected names; a drop of names from another widget asks the shared moves
 * object to put them at table 0, which stands for no table, and selects them here once that
 * succeeds. Selections are read and set as guest names, and the model turns them into rows and
 * back.
 */
#include "ui/plan/PoolView.h"

#include "ui/plan/PlanDrag.h"
#include "ui/plan/PlanMoves.h"
#include "ui/plan/PoolModel.h"

#include <QDragEnterEvent>
#include <QItemSelectionModel>

#include <algorithm>

namespace corv {

PoolView::PoolView(PoolModel *model, PlanMoves &moves, QWidget *parent) : QListView(parent), pool_(model), moves_(moves)
{
    setModel(model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    // Every row has the same height: the view need not measure 27,000 rows.
    setUniformItemSizes(true);
    setIconSize(QSize(10, 10)); // the meal's colour, a swatch beside the name
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
}

std::vector<std::string> PoolView::selectedGuests() const
{
    // Qt gives the selected rows in no promised order, so they are sorted: a drag then lists the
    // guests from top to bottom.
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<std::string> names;
    names.reserve(size_t(rows.size()));
    for (const QModelIndex &row : rows)
        names.push_back(pool_->nameAt(row.row()));
    return names;
}

void PoolView::selectGuests(const std::vector<std::string> &names)
{
    QItemSelection selection;
    for (const std::string &name : names) {
        const int row = pool_->rowOfName(name);
        // A name with no row in the model is skipped and the rest are still selected.
        if (row >= 0)
            selection.select(pool_->index(row), pool_->index(row));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void PoolView::startDrag(Qt::DropActions)
{
    execPlanGuestsDrag(this, selectedGuests());
}

void PoolView::dragEnterEvent(QDragEnterEvent *event)
{
    // Same test as for a move: a widget that ignores the enter gets no move events for that drag.
    dragMoveEvent(event);
}

void PoolView::dragMoveEvent(QDragMoveEvent *event)
{
    // Guests from the tables may come back; the pool's own stay where they are.
    const std::vector<std::string> names = planGuestsOf(event->mimeData());
    if (names.empty() || event->source() == this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PoolView::dropEvent(QDropEvent *event)
{
    const std::vector<std::string> names = planGuestsOf(event->mimeData());
    if (names.empty() || event->source() == this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (moves_.move(window(), names, 0))
        selectGuests(names);
}

} // namespace corv
