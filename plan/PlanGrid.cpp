/*
 * Computes table sizes and default places in whole centimetres; gridColumns gives the width that
 * gridCell and firstFreeCell have to share.
 */
#include "plan/PlanGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corv {

PlanExtent tableExtent(TableShape shape, int seats)
{
    seats = std::clamp(seats, 1, kMaxSeats);
    constexpr double kSeatWidth = 60;
    if (shape == TableShape::Round) {
        // The seats' 60 cm add up to the circumference: 10 seats give 600 / pi = 191 cm across,
        // while up to 4 stay at 90.
        const int diameter = std::max(90, int(std::lround(seats * kSeatWidth / M_PI)));
        return {diameter, diameter};
    }
    const int perSide = (seats + 1) / 2;
    return {std::max(80, int(perSide * kSeatWidth)), 80};
}

int gridColumns(int tables)
{
    return std::max(4, int(std::ceil(std::sqrt(double(std::max(tables, 1))))));
}

PlanPoint gridCell(int cell, int columns)
{
    columns = std::max(columns, 1);
    return {kPlanGridPitch / 2 + (cell % columns) * kPlanGridPitch,
            kPlanGridPitch / 2 + (cell / columns) * kPlanGridPitch};
}

int firstFreeCell(const std::vector<PlanPoint> &taken, int columns)
{
    // Ends without a bound because a point blocks at most one cell.
    for (int cell = 0;; ++cell) {
        const PlanPoint c = gridCell(cell, columns);
        const bool free = std::none_of(taken.begin(), taken.end(), [&](const PlanPoint &p) {
            return std::abs(p.x - c.x) < kPlanGridPitch / 2 && std::abs(p.y - c.y) < kPlanGridPitch / 2;
        });
        if (free)
            return cell;
    }
}

} // namespace corv
