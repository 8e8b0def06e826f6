// The report state that outlives the preview window: the selection, the built
// report, the drawing state and the texts the report was built with.
#pragma once

#include "reports/ReportTypes.h"

namespace corv {

struct ReportSession {
    ReportSelection selection;
    ReportState report;
    DrawingState drawing;
    ReportTexts texts; // heading, title and date of the last build
};

// The one session of the running program.
ReportSession &reportSession();

} // namespace corv
