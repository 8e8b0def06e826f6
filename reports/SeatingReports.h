// Building the seating reports: place cards, table cards and the kitchen sheet,
// as report lines and pages like every other report.
#pragma once

#include "model/ListState.h"
#include "reports/ReportTypes.h"

namespace corv {

inline constexpr int kCardsPerRow = 2;
inline constexpr int kCardRowsPerPage = 3;
inline constexpr int kKitchenCellWidth = 5;

bool isSeatingReport(ReportKind kind);
// Cards are drawn as pictures rather than lines of text.
bool isCardReport(ReportKind kind);

// Fills the report's lines and pages for one of the seating kinds, for the
// tables firstTable to lastTable of the selection. A table card carries the
// table's name from `tableNames` (in its line's name field), when given.
void buildSeatingReport(const ListState &list, const ReportSelection &selection, ReportState &report,
                        const TableNames *tableNames = nullptr);

} // namespace corv
