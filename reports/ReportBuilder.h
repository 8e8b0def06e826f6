// Building a report: page headers, bodies, totals, legend and pagination.
#pragma once

#include "model/ListState.h"
#include "plan/PlanWishes.h"
#include "platform/DateService.h"
#include "reports/ReportTypes.h"

#include <string>

namespace corv {

// Fills `report` from the list and the selection. The title is the kind's title,
// or left as it was for NotChosen; the date is today's as "mm/dd/yy".
// `tableNames`, when given, are printed on the table cards; `wishes` are what the
// Seating Wishes report lists (none when not given).
void buildReport(const ListState &list, const ReportSelection &selection, CalendarDate today, ReportState &report,
                 const TableNames *tableNames = nullptr, const PlanWishes *wishes = nullptr);

// The title a report of this kind carries; empty for Cancelled and NotChosen.
std::string reportTitle(ReportKind kind);

// "mm/dd/yy".
std::string formatReportDate(CalendarDate date);

} // namespace corv
