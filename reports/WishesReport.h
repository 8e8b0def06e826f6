// Building the Seating Wishes report: every party with the tables its guests sit
// at, every apart pair with theirs, and each wish the seating breaks marked.
#pragma once

#include "model/ListState.h"
#include "plan/PlanWishes.h"
#include "reports/ReportTypes.h"

namespace corv {

// Fills the report's lines and pages from the list's seating and the wishes.
// A party is broken when its guests sit at more than one table, or some of them
// have a table and some none; a party nobody of which is seated yet is not. An
// apart pair is broken when both sit at one table. Names on the reserve list are
// listed as such and take no part in the seating.
void buildWishesReport(const ListState &list, const PlanWishes &wishes, ReportState &report);

} // namespace corv
