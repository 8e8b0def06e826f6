// Where tables stand that nobody has placed yet, and how much room a table takes.
// The default layout is a grid of cells kPlanGridPitch centimetres square, filled
// row by row from the room's top-left corner.
#pragma once

#include "plan/PlanTable.h"

#include <vector>

namespace corv {

inline constexpr int kPlanGridPitch = 350; // a table of ten with its chairs and a gangway

struct PlanPoint {
    int x = 0, y = 0;
    bool operator==(const PlanPoint &) const = default;
};

struct PlanExtent {
    int width = 0, height = 0; // centimetres, the table top without its chairs
};

// The table top: a round table gives each seat 60 cm of its edge (90 cm across at
// least); a rectangular one, 80 cm deep, seats its guests along both long sides,
// 60 cm each. Width is the longer side.
PlanExtent tableExtent(TableShape shape, int seats);

// The columns of a fresh grid for `tables` tables: a square-ish grid, at least four wide.
int gridColumns(int tables);

// The centre of grid cell `cell` (row by row) in a grid of `columns` columns.
PlanPoint gridCell(int cell, int columns);

// The first cell, row by row, whose centre lies at least half a pitch (both ways)
// from every point in `taken`.
int firstFreeCell(const std::vector<PlanPoint> &taken, int columns);

} // namespace corv
