/*
 * Checks a table's number, seats, name length and place against the plan's limits; shape, keep and
 * extra go unchecked.
 */
#include "plan/PlanTable.h"

#include "model/ListState.h"

#include <cstdlib>

namespace corv {

bool planTableValid(const PlanTable &table)
{
    return table.number >= 1 && table.number <= kMaxTable && table.seats >= 1 && table.seats <= kMaxSeats &&
           table.name.size() <= size_t(kPlanNameWidth) && std::abs(table.x) <= kMaxPlanCoordinate &&
           std::abs(table.y) <= kMaxPlanCoordinate;
}

} // namespace corv
