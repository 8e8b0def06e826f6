// The table plan drawn on one page of a drawing surface, scaled to fit: every
// table shown as its shape with a mark per seat (filled while taken), and inside
// it its number, its name, its guests against its seats ("12 / 10") and the
// seated guests' names.
#pragma once

#include "platform/DrawingSurface.h"

#include <string_view>

namespace corv {

class TablePlan;

// The page's height is the surface's (a surface of one endless column gets a
// landscape sheet's proportions). `heading` is the list's heading.
void drawPlan(DrawingSurface &surface, const TablePlan &plan, std::string_view heading);

} // namespace corv
