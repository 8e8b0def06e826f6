// The plan window's way to move guests: the move rules, and the program's own
// message when they refuse.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace corv {

class GuestList;
struct Services;

class PlanMoves {
public:
    PlanMoves(GuestList &list, Services &services) : list_(list), services_(services) {}

    GuestList &list() { return list_; }
    // table 0: back to the pool. A refusal is shown over `parent`, titled "ERROR";
    // false then, and nothing changed.
    bool move(QWidget *parent, const std::vector<std::string> &names, int table);
    bool fits(const std::vector<std::string> &names, int table) const;

private:
    GuestList &list_;
    Services &services_;
};

} // namespace corv
