// Who sits with whom: parties (guests who sit at one table) and apart pairs (two
// guests who must not share one). Guests are named as the list shows them (the
// name field, trimmed) and matched by their name's comparison key, like every
// other lookup. Plain data: make a copy, change it, and hand it to
// TablePlan::setWishes as one undo step.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

struct PlanWishes {
    // Each party holds two or more names; a guest belongs to at most one party.
    std::vector<std::vector<std::string>> parties;
    // Two different guests each; a pair is listed once.
    std::vector<std::array<std::string, 2>> apart;

    bool empty() const { return parties.empty() && apart.empty(); }
    bool operator==(const PlanWishes &) const = default;

    // Whether any wish names this guest (by comparison key).
    bool names(std::string_view guest) const;
    // Every wish naming `from` names `to` instead. True when something changed.
    bool rename(std::string_view from, std::string_view to);
    // The guest leaves every wish; a party left with one guest and a pair left
    // with one are gone. True when something changed.
    bool drop(std::string_view guest);
    // Keeps only the names `held` accepts (and the rules above: a name once per
    // party list, parties of two or more, pairs of two different guests, each
    // pair once); returns the names dropped because `held` refused them, once
    // each, in the order met.
    std::vector<std::string> keepOnly(const std::function<bool(std::string_view)> &held);
};

// Whether two names are the same guest's: their comparison keys are equal.
bool sameGuest(std::string_view a, std::string_view b);

} // namespace corv
