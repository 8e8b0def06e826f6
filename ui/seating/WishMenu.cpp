/*
 * Adds the seating wishes of one guest to a context menu and turns the chosen command into an edit
 * of the plan. Each edit follows the same path: the current wishes go through a function that
 * returns a changed set, and setWishes() stores that set under a step name. The handlers capture
 * this object, so it must outlive the menu.
 */
#include "ui/seating/WishMenu.h"

#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "plan/TablePlan.h"
#include "plan/WishEdits.h"
#include "platform/Cp1252.h"
#include "ui/seating/WPICK.h"

#include <QAction>
#include <QMenu>

namespace corv {

namespace {

QString names(const std::vector<std::string> &list, const std::string &except)
{
    QStringList out;
    for (const std::string &n : list)
        if (!sameGuest(n, except))
            out << fromCp1252(trimmed(n));
    return out.join(QStringLiteral(", "));
}

QAction *item(QMenu &menu, const QString &text, const char *name)
{
    QAction *a = menu.addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

WishMenu::WishMenu(GuestList &list, TablePlan &plan, QWidget *parent) : list_(list), plan_(plan), parent_(parent) {}

void WishMenu::extend(QMenu &menu, int position)
{
    // The position is -1 when the click hit no guest; the menu is then left as it was, without
    // even a separator.
    if (position < 0 || position >= list_.guestCount())
        return;
    // The handlers below capture this name by value rather than the position, so they don't depend
    // on the row staying the same.
    const std::string guest = trimmed(guestName(list_.guests()[size_t(position)]));
    const PlanWishes &wishes = plan_.wishes();
    const std::vector<std::string> party = partyOf(wishes, guest);
    const std::vector<std::string> apart = keptApartFrom(wishes, guest);

    menu.addSeparator();
    // The party and kept-apart lines only inform, so they are disabled.
    if (!party.empty())
        item(menu, QStringLiteral("Party: %1").arg(names(party, guest)), "mnuWishParty")->setEnabled(false);
    for (const std::string &other : apart)
        item(menu, QStringLiteral("Kept apart from %1").arg(fromCp1252(trimmed(other))), "mnuWishApart")
            ->setEnabled(false);
    QObject::connect(item(menu, QStringLiteral("Keep &Together With\u2026"), "mnuKeepTogether"), &QAction::triggered,
                     [this, guest] { keepTogether(guest); });
    QObject::connect(item(menu, QStringLiteral("Keep &Apart From\u2026"), "mnuKeepApart"), &QAction::triggered,
                     [this, guest] { keepApart(guest); });
    // The wishes are read from the plan again when the command runs; the local reference above is
    // gone by then if the menu outlives this call.
    if (!party.empty())
        QObject::connect(
            item(menu, QStringLiteral("&Leave the Party"), "mnuLeaveParty"), &QAction::triggered,
            [this, guest] { plan_.setWishes(leaveParty(plan_.wishes(), guest), stepname::leaveParty(guest)); });
    if (!apart.empty()) {
        QMenu *again = menu.addMenu(QStringLiteral("&Sit With Again"));
        again->menuAction()->setObjectName(QStringLiteral("mnuSitWithAgain"));
        for (const std::string &other : apart) {
            QAction *a = again->addAction(fromCp1252(trimmed(other)));
            QObject::connect(a, &QAction::triggered, [this, guest, other] {
                plan_.setWishes(stopKeepingApart(plan_.wishes(), guest, other),
                                stepname::stopKeepingApart(guest, other));
            });
        }
    }
}

void WishMenu::keepTogether(const std::string &guest)
{
    WPICK pick(list_, guest, WPICK::Kind::Together, parent_);
    if (pick.exec() != QDialog::Accepted)
        return;
    std::vector<std::string> party = pick.chosen();
    // The picker leaves the guest out of its list, so the guest is added here: picking B and C for
    // A gives A, B, C.
    party.insert(party.begin(), guest);
    // The namespace is needed because the method of the same name hides the function.
    PlanWishes wishes = corv::keepTogether(plan_.wishes(), party);
    // Counted in the edited wishes, not from the picks, and before the next line moves them away.
    const int size = int(partyOf(wishes, guest).size());
    plan_.setWishes(std::move(wishes), stepname::keepTogether(size));
}

void WishMenu::keepApart(const std::string &guest)
{
    WPICK pick(list_, guest, WPICK::Kind::Apart, parent_);
    // front() below needs at least one name, so an empty choice ends here like Cancel.
    if (pick.exec() != QDialog::Accepted || pick.chosen().empty())
        return;
    const std::string other = pick.chosen().front();
    plan_.setWishes(corv::keepApart(plan_.wishes(), guest, other), stepname::keepApart(guest, other));
}

} // namespace corv
