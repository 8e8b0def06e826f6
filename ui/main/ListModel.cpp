/*
 * Translates the list's change notices into Qt model signals for the one kind this model shows.
 * Text is read from the list on demand and no copy is kept, so each "about to" notice must arrive
 * before the change and its partner after it. The list must outlive the model, whose destructor
 * still unregisters from it.
 */
#include "ui/main/ListModel.h"

#include "platform/Cp1252.h"

namespace corv {

ListModel::ListModel(GuestList &list, ListKind kind, QObject *parent)
    : QAbstractListModel(parent), list_(list), kind_(kind)
{
    list_.addObserver(this);
}

ListModel::~ListModel()
{
    list_.removeObserver(this);
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(list_.lines(kind_).size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const auto &lines = list_.lines(kind_);
    if (!index.isValid() || index.row() >= int(lines.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return fromCp1252(lines[size_t(index.row())]);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListModel::lineAboutToBeInserted(ListKind kind, int position)
{
    if (kind == kind_)
        beginInsertRows({}, position, position);
}

void ListModel::lineInserted(ListKind kind, int)
{
    // Must test the same kind as the begin call, or the begin and end calls would no longer pair
    // up.
    if (kind == kind_)
        endInsertRows();
}

void ListModel::lineAboutToBeRemoved(ListKind kind, int position)
{
    if (kind == kind_)
        beginRemoveRows({}, position, position);
}

void ListModel::lineRemoved(ListKind kind, int)
{
    if (kind == kind_)
        endRemoveRows();
}

void ListModel::lineReplaced(ListKind kind, int position)
{
    if (kind == kind_) {
        const QModelIndex i = index(position);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void ListModel::linesReplaced(ListKind kind, int first, int last)
{
    // `last` is itself a changed row: 2 and 4 refresh three rows.
    if (kind == kind_)
        emit dataChanged(index(first), index(last), {Qt::DisplayRole});
}

void ListModel::listAboutToBeReplaced()
{
    // This notice carries no kind, so a model resets whichever list it shows.
    beginResetModel();
}

void ListModel::listReplaced()
{
    endResetModel();
}

} // namespace corv
