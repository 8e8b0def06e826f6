// Printing the lines of a page range on a printer surface.
#pragma once

#include "platform/DrawingSurface.h"
#include "printing/PageRange.h"
#include "printing/PrintJob.h"
#include "printing/PrintValues.h"
#include "reports/ReportTypes.h"

#include <functional>
#include <string>

namespace corv {

struct PrintLoopInput {
    const ReportState &report;
    const DrawingState &drawing; // already laid out for the printer
    const ReportTexts &texts;
    LineRange range;
};

// Draws the lines of the range on `surface`. At each page separator it calls
// `showPrintingDialog` (which may set values.cancelPrinting to 'y'), then starts
// a new page with one empty line. The run ends at the end mark, at the end of
// the range or when a cancel is found before the next line; then the job is
// ended. When the printer fails, the run stops at once without ending the job.
// Returns the failure's text, empty when the run went through.
std::string runPrintLoop(const PrintLoopInput &input, DrawingSurface &surface, PrintJob &job, PrintValues &values,
                         const std::function<void()> &showPrintingDialog);

} // namespace corv
