/*
 * Answers for one row from a view pointer and a row number, looking the row up in the model at
 * each query. Text, rectangle, state and selection all start from index(), and an invalid index
 * gives an empty or invalid answer, so an object that outlives its row or view can still be asked.
 */
#include "ui/main/ListItemAccessible.h"

#include "ui/main/FixedRowView.h"

#include <QRegularExpression>
#include <QWindow>

namespace corv {

ListItemAccessible::ListItemAccessible(FixedRowView *view, int row) : view_(view), row_(row) {}

QString ListItemAccessible::spokenText(const QString &line)
{
    // The columns are blank-padded; a name may hold single blanks, a gap between columns never is one.
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    // Trimming comes first, or the padding at the end would turn "Fish   " into "Fish, ".
    return line.trimmed().replace(gap, QStringLiteral(", "));
}

QModelIndex ListItemAccessible::index() const
{
    // The guarded pointer turns null when the view is destroyed, while Qt may still hold this
    // object.
    if (!view_ || !view_->model())
        return {};
    return view_->model()->index(row_, 0, view_->rootIndex());
}

bool ListItemAccessible::isValid() const
{
    return index().isValid();
}

QWindow *ListItemAccessible::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface *ListItemAccessible::parent() const
{
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString ListItemAccessible::text(QAccessible::Text type) const
{
    const QModelIndex at = index();
    if (type != QAccessible::Name || !at.isValid())
        return {};
    // The model's accessible text wins; the displayed text is used only when that role gives
    // nothing.
    QVariant value = at.data(Qt::AccessibleTextRole);
    if (!value.isValid())
        value = at.data(Qt::DisplayRole);
    return spokenText(value.toString());
}

QRect ListItemAccessible::rect() const
{
    const QModelIndex at = index();
    if (!at.isValid())
        return {};
    // visualRect() counts from the viewport, so only the corner is mapped to the screen; the size
    // stays the same.
    const QRect local = view_->visualRect(at);
    return {view_->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State ListItemAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex at = index();
    if (!at.isValid()) {
        state.invalid = true;
        return state;
    }
    const Qt::ItemFlags flags = at.flags();
    state.disabled = !(flags & Qt::ItemIsEnabled);
    state.selectable = bool(flags & Qt::ItemIsSelectable);
    state.selected = isSelected();
    state.focusable = true;
    state.focused = view_->hasFocus() && view_->currentIndex() == at;
    state.active = state.focused;
    // A hidden view makes its rows invisible, while a row scrolled out of a visible view is merely
    // offscreen.
    if (!view_->isVisible())
        state.invisible = true;
    else if (!view_->viewport()->rect().intersects(view_->visualRect(at)))
        state.offscreen = true;
    return state;
}

void *ListItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

bool ListItemAccessible::isSelected() const
{
    const QModelIndex at = index();
    return at.isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(at);
}

} // namespace corv
