/*
 * Answers Qt's accessibility queries for the table plan through three levels of interfaces: view,
 * table, guest row. The factory makes the top one; below it a face is created the first time it is
 * asked for, registered with QAccessible, and its id kept by table number or row index. Faces hold
 * these numbers rather than item pointers and look the item up in the scene when queried, so they
 * outlive rebuilt items and report themselves invalid when the table or row is gone. A parent's
 * destructor deletes the faces it registered.
 */
#include "ui/plan/PlanAccessible.h"

#include "ui/plan/GuestItem.h"
#include "ui/plan/PlanScene.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/TableItem.h"

#include <QWindow>

namespace corv {

namespace {

// Returns null for other objects, which lets Qt go on to its other factories.
QAccessibleInterface *makePlanAccessible(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<PlanView *>(object))
        return new PlanAccessible(view);
    return nullptr;
}

// An item's place on screen, through the view's zoom and scrolling.
QRect screenRect(const PlanView *view, const QRectF &sceneRect)
{
    // Scene to viewport to screen: the polygon's bounds are in viewport pixels, so the top left
    // corner is mapped to the screen and the size carries over unchanged.
    const QRect local = view->mapFromScene(sceneRect).boundingRect();
    return {view->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

// A hidden view makes the item invisible; an item outside the viewport of a visible view is
// offscreen instead.
void markPlace(QAccessible::State &state, const PlanView *view, const QRectF &sceneRect)
{
    if (!view->isVisible())
        state.invisible = true;
    else if (!view->viewport()->rect().intersects(view->mapFromScene(sceneRect).boundingRect()))
        state.offscreen = true;
}

QAccessibleInterface *interfaceOf(QAccessible::Id id)
{
    return QAccessible::accessibleInterface(id);
}

} // namespace

PlanAccessible::PlanAccessible(PlanView *view) : QAccessibleWidget(view, QAccessible::Canvas) {}

PlanAccessible::~PlanAccessible()
{
    // Registered interfaces belong to QAccessible's cache and stay there until deleted by id.
    // Deleting a table's face runs its destructor, which does the same for its guests.
    for (QAccessible::Id id : std::as_const(tables_))
        QAccessible::deleteAccessibleInterface(id);
}

void PlanAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(makePlanAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void PlanAccessible::announceCurrent(PlanView *view)
{
    // Without an active assistive technology, or with the keyboard elsewhere, no interfaces are
    // built and nothing is sent.
    if (!QAccessible::isActive() || !view->hasFocus())
        return;
    auto *plan = static_cast<PlanAccessible *>(QAccessible::queryAccessibleInterface(view));
    PlanScene *scene = view->planScene();
    TableItem *table = scene->currentTable();
    if (!plan || !table)
        return;
    auto *tableFace = static_cast<TableAccessible *>(plan->tableInterface(table->number()));
    QAccessibleInterface *focused = tableFace;
    if (GuestItem *guest = scene->currentGuest())
        focused = tableFace->guestInterface(table->indexOfGuest(guest));
    if (!focused)
        return;
    // The event is built from the interface because these faces have no QObject to name.
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

PlanView *PlanAccessible::view() const
{
    return static_cast<PlanView *>(widget());
}

QAccessibleInterface *PlanAccessible::tableInterface(int number) const
{
    // The same table gets the same face back, so its id stays stable for the reader.
    auto found = tables_.constFind(number);
    if (found != tables_.constEnd())
        return interfaceOf(*found);
    auto *face = new TableAccessible(view(), number);
    tables_.insert(number, QAccessible::registerAccessibleInterface(face));
    return face;
}

int PlanAccessible::childCount() const
{
    return int(view()->planScene()->tables().size());
}

QAccessibleInterface *PlanAccessible::child(int index) const
{
    // The index counts the tables in the scene, not table numbers: with tables 2 and 5 there,
    // child 1 is table 5.
    const auto tables = view()->planScene()->tables();
    if (index < 0 || size_t(index) >= tables.size())
        return nullptr;
    return tableInterface(tables[size_t(index)]->number());
}

int PlanAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *table = dynamic_cast<const TableAccessible *>(child);
    if (!table)
        return -1;
    const auto tables = view()->planScene()->tables();
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i]->number() == table->number())
            return int(i);
    return -1;
}

QAccessibleInterface *PlanAccessible::childAt(int x, int y) const
{
    // Qt asks in screen coordinates, tableAt wants scene ones; the viewport check keeps points
    // over tables scrolled out of sight from matching.
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(local))
        return nullptr;
    TableItem *table = view()->planScene()->tableAt(view()->mapToScene(local));
    return table ? tableInterface(table->number()) : nullptr;
}

QAccessibleInterface *PlanAccessible::focusChild() const
{
    TableItem *table = view()->planScene()->currentTable();
    if (!view()->hasFocus() || !table)
        return nullptr;
    auto *face = static_cast<TableAccessible *>(tableInterface(table->number()));
    if (GuestItem *guest = view()->planScene()->currentGuest())
        return face->guestInterface(table->indexOfGuest(guest));
    return face;
}

TableAccessible::TableAccessible(PlanView *view, int number) : view_(view), number_(number) {}

TableAccessible::~TableAccessible()
{
    for (QAccessible::Id id : std::as_const(guests_))
        QAccessible::deleteAccessibleInterface(id);
}

TableItem *TableAccessible::item() const
{
    // Null once the view is destroyed or the table is off the plan; the other methods rest on this
    // check.
    return view_ ? view_->planScene()->table(number_) : nullptr;
}

QAccessibleInterface *TableAccessible::guestInterface(int index) const
{
    if (index < 0)
        return nullptr;
    // Faces are kept by row, not by guest: when the list changes, the face of row 2 speaks for
    // whoever sits there now.
    auto found = guests_.constFind(index);
    if (found != guests_.constEnd())
        return interfaceOf(*found);
    auto *face = new GuestAccessible(view_, number_, index);
    guests_.insert(index, QAccessible::registerAccessibleInterface(face));
    return face;
}

bool TableAccessible::isValid() const
{
    return item() != nullptr;
}

QWindow *TableAccessible::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface *TableAccessible::parent() const
{
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

int TableAccessible::childCount() const
{
    TableItem *t = item();
    return t ? t->guestCount() : 0;
}

QAccessibleInterface *TableAccessible::child(int index) const
{
    // The current count is checked, since faces made for rows that are now gone stay in guests_.
    return index >= 0 && index < childCount() ? guestInterface(index) : nullptr;
}

int TableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *guest = dynamic_cast<const GuestAccessible *>(child);
    // The parent test tells apart rows with the same index at different tables.
    return guest && guest->parent() == this && guest->index() < childCount() ? guest->index() : -1;
}

QAccessibleInterface *TableAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface *g = guestInterface(i); g && g->rect().contains(x, y))
            return g;
    return nullptr;
}

QString TableAccessible::text(QAccessible::Text type) const
{
    TableItem *t = item();
    if (!t || type != QAccessible::Name)
        return {};
    return t->spokenName();
}

QRect TableAccessible::rect() const
{
    TableItem *t = item();
    return t ? screenRect(view_, t->sceneBoundingRect()) : QRect();
}

QAccessible::State TableAccessible::state() const
{
    QAccessible::State state;
    TableItem *t = item();
    if (!t) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.selected = t->isSelected();
    state.focusable = true;
    // PlanScene unmarks the table when one of its guests becomes current, so table and guest do
    // not both report focus.
    state.focused = view_->hasFocus() && t->isCurrent();
    state.movable = true;
    markPlace(state, view_, t->sceneBoundingRect());
    return state;
}

GuestAccessible::GuestAccessible(PlanView *view, int table, int index) : view_(view), table_(table), index_(index) {}

GuestItem *GuestAccessible::item() const
{
    TableItem *t = view_ ? view_->planScene()->table(table_) : nullptr;
    // Needs no check below zero: guestInterface makes no face for a negative index.
    return t && index_ < t->guestCount() ? t->guest(index_) : nullptr;
}

bool GuestAccessible::isValid() const
{
    return item() != nullptr;
}

QWindow *GuestAccessible::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface *GuestAccessible::parent() const
{
    if (!view_)
        return nullptr;
    // Goes through the plan by table number, so the guest gets the same table face that
    // tableInterface has cached.
    auto *plan = static_cast<PlanAccessible *>(QAccessible::queryAccessibleInterface(view_.data()));
    return plan ? plan->tableInterface(table_) : nullptr;
}

QString GuestAccessible::text(QAccessible::Text type) const
{
    GuestItem *g = item();
    if (!g || type != QAccessible::Name)
        return {};
    return g->spokenName();
}

QRect GuestAccessible::rect() const
{
    GuestItem *g = item();
    return g ? screenRect(view_, g->sceneBoundingRect()) : QRect();
}

QAccessible::State GuestAccessible::state() const
{
    QAccessible::State state;
    GuestItem *g = item();
    if (!g) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.multiSelectable = true;
    state.selected = g->isSelected();
    state.focusable = true;
    state.focused = view_->hasFocus() && g->isCurrent();
    markPlace(state, view_, g->sceneBoundingRect());
    return state;
}

} // namespace corv
