// The preview window's Print command: page range, print loop on the default
// printer, the printing dialog at every page break.
#pragma once

#include "platform/DrawingSurface.h"
#include "reports/ReportTypes.h"

#include <QString>

#include <functional>

class QWidget;

namespace corv {

struct Services;

struct PrintValues;

struct PrintRequest {
    QWidget *preview = nullptr; // parent of the dialogs; shows the hourglass
    const ReportState *report = nullptr;
    DrawingState *drawing = nullptr; // switched to the printer and back
    ReportTexts texts;
    DrawingSurface *previewSurface = nullptr; // for computeLayout after switching back
    int *firstShownLine = nullptr;            // borrowed for the run, restored afterwards
    int *lastShownLine = nullptr;
    Services *services = nullptr;  // the dialogs' messages and the file dialog
    PrintValues *values = nullptr; // kept between runs; null: a fresh set for this run

    // The rest has working defaults; tests change them.
    int printingDialogMs = 2000;       // how long the printing dialog stays at a page break
    QString outputFile;                // non-empty: write this PDF file instead of using the default printer
    bool pageOfDefaultPrinter = false; // with outputFile: the default printer's sheet and margins, if there is one
    QString jobTitle;                  // shown in the print queue; empty: the report title
};

// The page range dialog for the request's report, on the values the request
// keeps (`fresh` when it keeps none). Null when there is no report or the range
// was cancelled; otherwise the values holding the range.
PrintValues *askPageRange(PrintRequest &request, PrintValues &fresh);

void runPrintCommand(PrintRequest &request);

struct LineRange;

// The lines of a range on the request's printer (or its PDF file), with the
// drawing device switched to the printer and back. `atPageBreak` runs at every
// page break (it may set values.cancelPrinting to 'y'). Returns the printer's
// failure, empty when all went well.
QString printLines(PrintRequest &request, const LineRange &range, PrintValues &values,
                   const std::function<void()> &atPageBreak);

} // namespace corv
