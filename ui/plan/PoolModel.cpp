/*
 * Presents the guests without a table as model rows, storing only their positions in the guest
 * list, in rows_. Text is read from the list when asked for. The list's notifications shift the
 * stored positions and add or drop single rows, while a new filter or a replaced list refills the
 * vector inside a model reset. Lookups are binary searches, so rows_ must stay ascending and in
 * step with the list. A removal therefore takes two calls: the row goes first, and later positions
 * move once the line is gone.
 */
#include "ui/plan/PoolModel.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"

#include <algorithm>

namespace corv {

PoolModel::PoolModel(GuestList &list, QObject *parent) : QAbstractListModel(parent), list_(list)
{
    list_.addObserver(this);
    fill();
}

PoolModel::~PoolModel()
{
    // The list is held by reference and called here, so it must outlive the model.
    list_.removeObserver(this);
}

void PoolModel::setFilter(const QString &text)
{
    std::string pattern = trimmed(toCp1252(text));
    beginResetModel();
    if (pattern.empty()) {
        filter_.reset();
    } else {
        // " Sm " becomes "Sm*", while "Sm*" stays as typed. Text that is blank after trimming
        // removes the filter instead.
        if (pattern.back() != '*')
            pattern += '*';
        filter_.emplace(pattern);
    }
    fill();
    endResetModel();
}

void PoolModel::setMealColours(std::function<QColor(const std::string &)> colourOf)
{
    colourOf_ = std::move(colourOf);
    // Only the decoration is announced as changed. An empty pool has no first or last index to
    // name.
    if (!rows_.empty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1), {Qt::DecorationRole});
}

bool PoolModel::belongs(std::string_view line) const
{
    // Table 0 means unseated. The filter is given the whole line, not just the name.
    return guestTable(line) == 0 && (!filter_ || filter_->matches(line));
}

void PoolModel::fill()
{
    rows_.clear();
    const auto &guests = list_.guests();
    for (size_t p = 0; p < guests.size(); ++p)
        if (belongs(guests[p]))
            rows_.push_back(int(p));
}

size_t PoolModel::lowerRow(int position) const
{
    // With rows_ holding 2, 5, 9, position 5 gives row 1, 6 gives row 2 and 10 gives 3, one past
    // the end. Callers looking for an exact guest must check both the bound and the value.
    return size_t(std::lower_bound(rows_.begin(), rows_.end(), position) - rows_.begin());
}

void PoolModel::shift(int from, int by)
{
    // All entries from the first affected one to the end move by the same amount, which keeps the
    // order.
    for (size_t r = lowerRow(from); r < rows_.size(); ++r)
        rows_[r] += by;
}

int PoolModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

std::string PoolModel::nameAt(int row) const
{
    return guestName(list_.guests()[size_t(rows_[size_t(row)])]);
}

int PoolModel::rowOfName(const std::string &nameField) const
{
    const int position = list_.findGuest(nameField);
    const size_t r = lowerRow(position);
    // A negative position means the guest was not found; a guest who is seated or filtered out
    // fails the comparison. Both give -1.
    return position >= 0 && r < rows_.size() && rows_[r] == position ? int(r) : -1;
}

QVariant PoolModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const std::string_view line = list_.guests()[size_t(rows_[size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        return fromCp1252(trimmed(guestName(line)));
    case Qt::AccessibleTextRole: {
        const std::string meal = trimmed(guestMeal(line));
        QString text = fromCp1252(trimmed(guestName(line)));
        if (!meal.empty())
            text += QStringLiteral(", ") + fromCp1252(meal);
        return text;
    }
    case Qt::ToolTipRole: {
        const std::string meal = trimmed(guestMeal(line));
        return meal.empty() ? QStringLiteral("No meal") : fromCp1252(meal);
    }
    case Qt::DecorationRole:
        if (colourOf_) {
            const QColor c = colourOf_(guestMeal(line));
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags PoolModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space outside the rows. Only it takes drops, so a guest
    // cannot be dropped onto another guest.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void PoolModel::lineAboutToBeRemoved(ListKind kind, int position)
{
    if (kind != ListKind::Guests)
        return;
    // The line is still in the list here, so a view that reads data while the row is being removed
    // finds the right guest.
    const size_t r = lowerRow(position);
    if (r < rows_.size() && rows_[r] == position) {
        beginRemoveRows({}, int(r), int(r));
        rows_.erase(rows_.begin() + qsizetype(r));
        endRemoveRows();
    }
}

void PoolModel::lineRemoved(ListKind kind, int position)
{
    if (kind == ListKind::Guests)
        shift(position + 1, -1);
}

void PoolModel::lineInserted(ListKind kind, int position)
{
    if (kind != ListKind::Guests)
        return;
    // Later guests move first, whether or not the new one belongs. Inserting at 5 turns 2, 5, 9
    // into 2, 6, 10, and the new guest then goes in at row 1.
    shift(position, 1);
    if (belongs(list_.guests()[size_t(position)])) {
        const size_t r = lowerRow(position);
        beginInsertRows({}, int(r), int(r));
        rows_.insert(rows_.begin() + qsizetype(r), position);
        endInsertRows();
    }
}

void PoolModel::lineReplaced(ListKind kind, int position)
{
    if (kind != ListKind::Guests)
        return;
    const size_t r = lowerRow(position);
    const bool inPool = r < rows_.size() && rows_[r] == position;
    const bool wanted = belongs(list_.guests()[size_t(position)]);
    // A replaced line keeps its position, so nothing shifts; only its membership can change, by
    // seating or by the filter. The row found serves both as the guest's row and as the place to
    // insert. A guest neither in the pool nor wanted needs nothing.
    if (inPool && wanted) {
        emit dataChanged(index(int(r)), index(int(r)));
    } else if (inPool) {
        beginRemoveRows({}, int(r), int(r));
        rows_.erase(rows_.begin() + qsizetype(r));
        endRemoveRows();
    } else if (wanted) {
        beginInsertRows({}, int(r), int(r));
        rows_.insert(rows_.begin() + qsizetype(r), position);
        endInsertRows();
    }
}

void PoolModel::linesReplaced(ListKind kind, int first, int last)
{
    if (kind != ListKind::Guests)
        return;
    // Both ends are included. Rows may come or go on the way, so the row is looked up anew for
    // each position.
    for (int p = first; p <= last; ++p)
        lineReplaced(kind, p);
}

void PoolModel::listAboutToBeReplaced()
{
    // The reset stays open until listReplaced ends it, so the two calls must come as a pair.
    // Meanwhile rows_ may hold positions the new list lacks.
    beginResetModel();
}

void PoolModel::listReplaced()
{
    fill();
    endResetModel();
    // Sent after the reset has ended, so receivers already see the new row count.
    emit poolChanged();
}

} // namespace corv
