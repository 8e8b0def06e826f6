// The seating wishes in the guest list's context menu: the guest's party and the
// guests kept apart from it, and the commands that make and undo them, each one
// undo step.
#pragma once

#include <string>

class QMenu;
class QWidget;

namespace corv {

class GuestList;
class TablePlan;

class WishMenu {
public:
    WishMenu(GuestList &list, TablePlan &plan, QWidget *parent);

    // Adds the wish items for the guest at `position` (none for -1).
    void extend(QMenu &menu, int position);

    void keepTogether(const std::string &guest);
    void keepApart(const std::string &guest);

private:
    GuestList &list_;
    TablePlan &plan_;
    QWidget *parent_;
};

} // namespace corv
