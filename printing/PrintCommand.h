// The preview window's Print command: page range, print loop on the default
// printer, the printing dialog at every page break.
#pragma once

#include "platform/DrawingSurface.h"
#include "reports/ReportTypes.h"

class QWidget;

namespace corv {

struct PrintRequest {
    QWidget *preview = nullptr;                // parent of the dialogs; shows the hourglass
    const ReportState *report = nullptr;
    DrawingState *drawing = nullptr;           // switched to the printer and back
    ReportTexts texts;
    DrawingSurface *previewSurface = nullptr;  // for computeLayout after switching back
    int *firstShownLine = nullptr;             // borrowed for the run, restored afterwards
    int *lastShownLine = nullptr;
};

void runPrintCommand(PrintRequest &request);

} // namespace corv
