// The report state that outlives the preview window: the selection, the built
// report, the drawing state, the texts the report was built with and the print
// values. The program owns one; a test may build as many as it likes.
#pragma once

#include "plan/PlanWishes.h"
#include "printing/PrintValues.h"
#include "reports/ReportTypes.h"

#include <functional>

namespace corv {

struct ReportSession {
    ReportSelection selection;
    ReportState report;
    DrawingState drawing;
    ReportTexts texts; // heading, title and date of the last build
    PrintValues print; // the page range asked for last and the printing dialog's answer
    // The tables' names on the plan as they are now, for the table cards; unset: none.
    std::function<TableNames()> tableNames;
    // The seating wishes of the plan as they are now, for the Seating Wishes report; unset: none.
    std::function<PlanWishes()> wishes;
};

} // namespace corv
