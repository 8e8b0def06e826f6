#include "printing/PrintLoop.h"

#include "reports/ReportDrawing.h"

#include <algorithm>

namespace corv {

std::string runPrintLoop(const PrintLoopInput &input, DrawingSurface &surface, PrintJob &job, PrintValues &values,
                         const std::function<void()> &showPrintingDialog)
{
    // Every run starts afresh, whatever the last one was told.
    values.cancelPrinting = 'n';

    if (std::string failed = job.failure(); !failed.empty())
        return failed;

    // The range may point past the stored lines (lineCount + 2 for the last page);
    // never read beyond them.
    const int last = std::min(input.range.last, int(input.report.lines.size()));
    for (int n = input.range.first; n <= last; ++n) {
        if (values.cancelPrinting == 'y')
            break;
        const ReportLine &line = input.report.line(n);
        if (line.code == '*')
            break;
        if (line.code == '@') {
            showPrintingDialog();
            job.newPage();
            if (std::string failed = job.failure(); !failed.empty())
                return failed;
            surface.endLine();
        } else {
            drawLine(surface, input.drawing, line, input.texts);
        }
        if (std::string failed = job.failure(); !failed.empty())
            return failed;
    }

    job.endJob();
    return job.failure();
}

} // namespace corv
