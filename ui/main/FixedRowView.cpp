/*
 * Shows a list whose row positions are computed, never stored: the scroll bar's value is the first
 * visible row, and pixels are row distances times rowPixels_. Hit testing, selection and painting
 * all start from topIndex, so they agree on which row is where. Inserts, removals, layout changes
 * and resets end in rowsChanged, which refits the scroll range and repaints. Selection and
 * current-row changes are also passed to ListAccessible.
 */
#include "ui/main/FixedRowView.h"

#include "ui/main/ListAccessible.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace corv {

// Other methods divide by the row height, so it is held to at least 1.
FixedRowView::FixedRowView(int rowPixels, QWidget *parent)
    : QAbstractItemView(parent), rowPixels_(std::max(1, rowPixels))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Qt's own bridge knows only its list views: a screen reader gets our rows from here.
    ListAccessible::install();
}

void FixedRowView::setModel(QAbstractItemModel *model)
{
    // Cuts the old model's connections to this view, including the lambdas below; otherwise its
    // later changes would still refit this view.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    if (model) {
        // Removals have no virtual hook of their own in the base view.
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged(); });
    }
    rowsChanged();
}

int FixedRowView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int FixedRowView::fullRows() const
{
    // A viewport 100 high with rows of 16 holds 6 full rows; the seventh, partly visible, is not
    // counted.
    return std::max(1, viewport()->height() / rowPixels_);
}

int FixedRowView::maxTop() const
{
    // With 20 rows and 6 fitting, the last top is 14, which shows rows 14 to 19.
    return std::max(0, rowCount() - fullRows());
}

int FixedRowView::topIndex() const
{
    // Clamped because the bar can still hold an old value after rows have gone, until
    // updateGeometries runs. An empty list gives 0.
    return std::clamp(verticalScrollBar()->value(), 0, std::max(0, rowCount() - 1));
}

QRect FixedRowView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    // Rows off screen get a rectangle too: with top 10 and rows of 16, row 8 lies at y -32.
    return {0, (index.row() - topIndex()) * rowPixels_, viewport()->width(), rowPixels_};
}

void FixedRowView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    const int row = index.row();
    const int top = topIndex();
    const int rows = fullRows();
    int newTop = top;
    switch (hint) {
    case PositionAtTop:
        newTop = row;
        break;
    case PositionAtBottom:
        // With 6 rows fitting, row 20 gives top 15, so rows 15 to 20 show.
        newTop = row - rows + 1;
        break;
    case PositionAtCenter:
        newTop = row - rows / 2;
        break;
    // Scrolls as little as possible, and not at all if the row is already fully visible.
    case EnsureVisible:
        if (row < top)
            newTop = row;
        else if (row >= top + rows)
            newTop = row - rows + 1;
        break;
    }
    verticalScrollBar()->setValue(std::clamp(newTop, 0, maxTop()));
}

QModelIndex FixedRowView::indexAt(const QPoint &point) const
{
    // A negative y must be refused here: integer division rounds -5 / 16 to 0, which would hit the
    // top row.
    if (!model() || point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const int row = topIndex() + point.y() / rowPixels_;
    return row < rowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

int FixedRowView::sizeHintForRow(int) const
{
    return rowPixels_;
}

void FixedRowView::doItemsLayout()
{
    // Nothing to lay out: every row's place follows from its number.
    rowsChanged();
}

void FixedRowView::reset()
{
    QAbstractItemView::reset();
    rowsChanged();
}

QModelIndex FixedRowView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = rowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current row, -1 makes a step down land on row 0; the up and page moves choose row 0
    // themselves.
    int row = current.isValid() ? current.row() : -1;
    // One row less than fits, so a row of the old page stays in view.
    const int page = std::max(1, fullRows() - 1);
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = row + 1;
        break;
    case MovePageUp:
        row = row < 0 ? 0 : row - page;
        break;
    case MovePageDown:
        row = row < 0 ? 0 : row + page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    // The clamp stops movement at either end; it does not wrap round.
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int FixedRowView::horizontalOffset() const
{
    return 0;
}

int FixedRowView::verticalOffset() const
{
    return topIndex() * rowPixels_;
}

bool FixedRowView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void FixedRowView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int count = rowCount();
    if (!selectionModel() || count == 0)
        return;
    const QRect r = rect.normalized();
    // A rectangle wholly outside the rows still applies the command, with an empty selection, so a
    // clearing click below the last row deselects. Three rows of 16 from top 0 end at 48, so y 50
    // is outside.
    if (r.bottom() < 0 || r.top() >= (count - topIndex()) * rowPixels_) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    // With top 10 and rows of 16, y 20 to 40 selects rows 11 and 12.
    const int first = std::clamp(topIndex() + std::max(0, r.top()) / rowPixels_, 0, count - 1);
    const int last = std::clamp(topIndex() + std::max(0, r.bottom()) / rowPixels_, 0, count - 1);
    const QItemSelection selection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion FixedRowView::visualRegionForSelection(const QItemSelection &selection) const
{
    const int top = topIndex();
    // One past the last full row, so a partly visible row at the bottom is included.
    const int bottom = top + fullRows();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += QRect(0, (first - top) * rowPixels_, viewport()->width(), (last - first + 1) * rowPixels_);
    }
    return region;
}

void FixedRowView::updateGeometries()
{
    QScrollBar *bar = verticalScrollBar();
    const int rows = fullRows();
    bar->setSingleStep(1);
    bar->setPageStep(rows);
    // Measured in rows. Shrinking the range also pulls the bar's value back to the new maximum.
    bar->setRange(0, maxTop());
    QAbstractItemView::updateGeometries();
}

void FixedRowView::scrollContentsBy(int, int)
{
    // The scroll bar counts rows, not pixels: draw the new rows afresh.
    viewport()->update();
}

void FixedRowView::rowsChanged()
{
    updateGeometries();
    viewport()->update();
}

void FixedRowView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    rowsChanged();
}

void FixedRowView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // A single item can go through the base view cheaply.
    if (topLeft == bottomRight) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The base view would measure every row of the range; what shows is the rows on screen.
    viewport()->update();
#if QT_CONFIG(accessibility)
    // Skipping the base call also skips its accessibility notice, so the range is announced here.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void FixedRowView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    ListAccessible::announceSelection(this, selected, deselected);
}

void FixedRowView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    ListAccessible::announceCurrent(this, current);
}

void FixedRowView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

QSize FixedRowView::viewportSizeHint() const
{
    return {viewport()->width(), rowCount() * rowPixels_};
}

void FixedRowView::paintEvent(QPaintEvent *event)
{
    if (!model())
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const int top = topIndex();
    const int count = rowCount();
    // Only rows touching the exposed area are painted: with top 10 and rows of 16, y 16 to 47
    // gives rows 11 and 12. An empty list makes last -1, so the loop does not run.
    const int first = top + std::max(0, event->rect().top()) / rowPixels_;
    const int last = std::min(count - 1, top + event->rect().bottom() / rowPixels_);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const bool enabled = base.state & QStyle::State_Enabled;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        QStyleOptionViewItem option = base;
        option.rect = visualRect(index);
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        // In a disabled view the item flags are not consulted, so enabled items keep the disabled
        // look.
        if (enabled) {
            const bool itemEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            option.state.setFlag(QStyle::State_Enabled, itemEnabled);
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

} // namespace corv
