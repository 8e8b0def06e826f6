/*
 * Presents a row view to assistive technology as a one-column table whose cells are the rows. Once
 * the factory is installed, Qt builds the list object from the view, and child() builds row
 * objects on demand and records their ids in rows_. Cell, focus and hit-test lookups go through
 * child(), so they share one interface per row until dropRows() empties the cache. The static
 * announce functions need only the view and send events that name a row by its number.
 */
#include "ui/main/ListAccessible.h"

#include "ui/main/FixedRowView.h"
#include "ui/main/ListItemAccessible.h"

namespace corv {

namespace {

// The class name Qt passes is ignored: the cast also accepts subclasses of FixedRowView, and null
// for any other object lets Qt try its other factories.
QAccessibleInterface *makeListAccessible(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<FixedRowView *>(object))
        return new ListAccessible(view);
    return nullptr;
}

// The event names the view and a child number, so the caller needs no row interface. The number
// must be the zero-based row that child() takes.
void announceRow(FixedRowView *view, QAccessible::Event type, int row)
{
    QAccessibleEvent event(view, type);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace

ListAccessible::ListAccessible(FixedRowView *view) : QAccessibleWidget(view, QAccessible::List) {}

ListAccessible::~ListAccessible()
{
    dropRows();
}

void ListAccessible::install()
{
    QAccessible::installFactory(makeListAccessible);
}

// The removal goes out before the addition: moving from row 2 to row 5 reports 2 as left, then 5
// as selected.
void ListAccessible::announceSelection(FixedRowView *view, const QItemSelection &selected,
                                       const QItemSelection &deselected)
{
    if (!QAccessible::isActive())
        return;
    // One row is selected at a time; a range would be read by its first row.
    if (!deselected.isEmpty() && deselected.first().isValid())
        announceRow(view, QAccessible::SelectionRemove, deselected.first().top());
    if (!selected.isEmpty() && selected.first().isValid())
        announceRow(view, QAccessible::SelectionAdd, selected.first().top());
}

void ListAccessible::announceCurrent(FixedRowView *view, const QModelIndex &current)
{
    // Without the focus test, a current row set while the user works in another widget would pull
    // the reader over to this list.
    if (QAccessible::isActive() && current.isValid() && view->hasFocus())
        announceRow(view, QAccessible::Focus, current.row());
}

FixedRowView *ListAccessible::view() const
{
    // The constructor takes nothing but a FixedRowView, which is what makes the unchecked cast
    // valid.
    return static_cast<FixedRowView *>(widget());
}

int ListAccessible::rowCount() const
{
    const FixedRowView *v = view();
    return v && v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
}

int ListAccessible::columnCount() const
{
    return view() && view()->model() ? 1 : 0;
}

QAccessibleInterface *ListAccessible::child(int index) const
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    // value() gives 0 for a row not yet cached, which is no registered id. If Qt no longer knows a
    // cached id, the code falls through and overwrites it with a fresh one.
    if (const QAccessible::Id id = rows_.value(index))
        if (QAccessibleInterface *row = QAccessible::accessibleInterface(id))
            return row;
    auto *row = new ListItemAccessible(view(), index);
    // Registering hands the row object to Qt's cache, so it must later be deleted by id and not
    // with delete.
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ListAccessible::childCount() const
{
    return rowCount();
}

int ListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const ListItemAccessible *>(child);
    if (!row || row->view() != view())
        return -1;
    // A row object kept after a removal can hold a number past the end: with 5 rows left, row 5
    // gives -1.
    return row->rowIndex() < rowCount() ? row->rowIndex() : -1;
}

QAccessibleInterface *ListAccessible::childAt(int x, int y) const
{
    const FixedRowView *v = view();
    // Screen coordinates are mapped to the viewport, not to the view, because indexAt() counts
    // from the viewport's corner.
    const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface *ListAccessible::focusChild() const
{
    const FixedRowView *v = view();
    const QModelIndex current = v->currentIndex();
    return v->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

QAccessible::State ListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const auto mode = view()->selectionMode();
    state.multiSelectable = mode == QAbstractItemView::MultiSelection;
    state.extSelectable = mode == QAbstractItemView::ExtendedSelection;
    return state;
}

void *ListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Cast to the table base before the pointer becomes void: with two base classes that part lies
    // at another address, and Qt casts the result straight back to the table interface.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *ListAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

QList<int> ListAccessible::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel *selection = view()->selectionModel()) {
        // Ranges include their bottom row, so one from 3 to 5 yields 3, 4 and 5;
        // selectedRowCount() adds its height, 3, and must keep the same filter to agree.
        for (const QItemSelectionRange &range : selection->selection())
            if (range.isValid() && range.parent() == view()->rootIndex())
                for (int row = range.top(); row <= range.bottom(); ++row)
                    rows << row;
    }
    return rows;
}

int ListAccessible::selectedRowCount() const
{
    int count = 0;
    if (const QItemSelectionModel *selection = view()->selectionModel())
        for (const QItemSelectionRange &range : selection->selection())
            if (range.isValid() && range.parent() == view()->rootIndex())
                count += range.height();
    return count;
}

int ListAccessible::selectedCellCount() const
{
    return selectedRowCount();
}

QList<QAccessibleInterface *> ListAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (int row : selectedRows())
        if (QAccessibleInterface *cell = child(row))
            cells << cell;
    return cells;
}

bool ListAccessible::isRowSelected(int row) const
{
    const FixedRowView *v = view();
    return v->selectionModel() && row >= 0 && row < rowCount() &&
           v->selectionModel()->isRowSelected(row, v->rootIndex());
}

bool ListAccessible::selectRow(int row)
{
    FixedRowView *v = view();
    if (!v->selectionModel() || row < 0 || row >= rowCount() || v->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    const QModelIndex at = v->model()->index(row, 0, v->rootIndex());
    // As a click does: the row becomes the current one and, in a one-row list, the only one selected.
    const bool single = v->selectionMode() == QAbstractItemView::SingleSelection;
    v->selectionModel()->setCurrentIndex(
        at, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) | QItemSelectionModel::Rows);
    v->scrollTo(at);
    return true;
}

bool ListAccessible::unselectRow(int row)
{
    FixedRowView *v = view();
    if (!v->selectionModel() || row < 0 || row >= rowCount())
        return false;
    // Only the selection changes, the current row stays. A row that was not selected also returns
    // true.
    v->selectionModel()->select(v->model()->index(row, 0, v->rootIndex()),
                                QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

void ListAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // A changed text is read afresh from the model; anything else moves the rows.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        dropRows();
}

void ListAccessible::dropRows()
{
    // The row objects are registered with Qt and would outlive this list if only the hash were
    // cleared.
    for (const QAccessible::Id id : std::as_const(rows_))
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

} // namespace corv
