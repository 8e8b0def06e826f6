// What a plan file holds: the tables the plan places, the seating wishes, and the
// members of the file this program does not know.
#pragma once

#include "plan/PlanTable.h"
#include "plan/PlanWishes.h"

#include <string>
#include <vector>

namespace corv {

inline constexpr int kPlanFormVersion = 1;

struct PlanContent {
    std::vector<PlanTable> tables; // ascending by number, each number once
    // Tables the file lists without a place: they take free cells of the default grid.
    std::vector<int> withoutPlace;
    PlanWishes wishes;
    // Top-level members this program does not know, as a JSON object's text; empty when none.
    std::string extra;

    bool empty() const { return tables.empty() && wishes.empty() && extra.empty(); }
    bool operator==(const PlanContent &) const = default;
};

} // namespace corv
