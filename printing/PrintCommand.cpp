/*
 * Carries out a print run from the page range question to the failure message. runPrintCommand()
 * asks for the pages, turns them into a range of report lines and passes that to printLines(),
 * which creates the printer, lays the report out for it and runs the print loop. The drawing state
 * is shared with the preview, so it is switched to the printer for the run and laid out for the
 * preview again afterwards. Failures travel back as text, and an empty string means there is
 * nothing to report.
 */
#include "printing/PrintCommand.h"

#include "platform/MessageService.h"
#include "platform/Services.h"
#include "printing/PageRange.h"
#include "printing/PrintLoop.h"
#include "printing/PrintValues.h"
#include "printing/PrinterSurface.h"
#include "printing/WPRCNL.h"
#include "printing/WPRPG.h"
#include "reports/ReportDrawing.h"

#include <QCursor>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <memory>

namespace corv {

namespace {

// The hourglass over one window only, so the printing dialog keeps its arrow.
class WindowBusy {
public:
    // A null window is accepted and turns the whole object into a no-op.
    explicit WindowBusy(QWidget *window) : window_(window)
    {
        if (!window_)
            return;
        // cursor() also returns a cursor inherited from the parent. Without this flag, restoring
        // would pin the inherited cursor on the window as its own.
        hadCursor_ = window_->testAttribute(Qt::WA_SetCursor);
        previous_ = window_->cursor();
        window_->setCursor(Qt::WaitCursor);
    }
    void restore()
    {
        if (!window_)
            return;
        if (hadCursor_)
            window_->setCursor(previous_);
        else
            window_->unsetCursor();
        // Makes a second call do nothing, so the destructor can follow an explicit restore().
        window_ = nullptr;
    }
    ~WindowBusy() { restore(); }

private:
    QWidget *window_;
    bool hadCursor_ = false;
    QCursor previous_;
};

QString documentName(const PrintRequest &request)
{
    if (!request.jobTitle.isEmpty())
        return request.jobTitle;
    // A title of nothing but spaces is trimmed to empty and gets the fixed name as well.
    const QString title = QString::fromStdString(request.texts.title).trimmed();
    return title.isEmpty() ? QStringLiteral("Corvelantine") : title;
}

// The printer for this run, or null with `failure` set.
std::unique_ptr<QPrinter> makePrinter(const PrintRequest &request, QString &failure)
{
    if (!request.outputFile.isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(request.outputFile);
        printer->setDocName(documentName(request));
        // The sheet and printable area the default printer would give, so the
        // file holds the pages exactly as they would be printed.
        if (request.pageOfDefaultPrinter) {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            // Without a default printer the PDF keeps QPrinter's own page layout; unlike real
            // printing, this is not a failure.
            if (!info.isNull()) {
                const QPrinter native(info, QPrinter::HighResolution);
                printer->setPageLayout(native.pageLayout());
            }
        }
        return printer;
    }
    // Without a default printer QPrinter quietly writes a nameless PDF file
    // instead; that must not pass for printing.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        failure = QStringLiteral("There is no default printer. Set one up in the system's printer settings, "
                                 "then print again.");
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(documentName(request));
    return printer;
}

} // namespace

// Expects report and drawing to be set; askPageRange() checks both before runPrintCommand() gets
// here. An empty result also covers a cancelled run.
QString printLines(PrintRequest &request, const LineRange &range, PrintValues &values,
                   const std::function<void()> &atPageBreak)
{
    QString failure;
    request.drawing->device = DrawingDevice::Printer;
    if (std::unique_ptr<QPrinter> printer = makePrinter(request, failure)) {
        // Declared after the printer and therefore destroyed before it, so the surface's
        // destructor can still abort an unfinished job.
        PrinterSurface surface(*printer);
        if (surface.begin()) {
            computeLayout(surface, *request.drawing, request.texts);
            // The surface is passed twice below, once to draw on and once as the job that starts
            // pages and reports failures.
            const PrintLoopInput input{*request.report, *request.drawing, request.texts, range};
            const std::string failed = runPrintLoop(input, surface, surface, values, atPageBreak);
            failure = QString::fromStdString(failed);
        } else {
            failure = QString::fromStdString(surface.failure());
        }
    }
    // Runs after a failure too, so the preview never stays on the printer's device setting.
    request.drawing->device = DrawingDevice::Preview;
    if (request.previewSurface)
        computeLayout(*request.previewSurface, *request.drawing, request.texts);
    return failure;
}

PrintValues *askPageRange(PrintRequest &request, PrintValues &fresh)
{
    if (!request.report || !request.drawing || !request.services)
        return nullptr;
    // The result may point at `fresh`, so the caller must keep that object alive while using it.
    PrintValues &values = request.values ? *request.values : fresh;
    {
        WPRPG dialog(request.report->pageCount, values, *request.services, request.preview);
        dialog.exec();
    }
    // A last page of 0 is the mark of a cancelled dialog; real pages count from 1.
    return values.printToPage == 0 ? nullptr : &values;
}

void runPrintCommand(PrintRequest &request)
{
    PrintValues fresh;
    PrintValues *asked = askPageRange(request, fresh);
    if (!asked)
        return;
    PrintValues &values = *asked;

    // Stand in for the shown lines when the request does not supply them, so the code below needs
    // no null checks.
    int scratchFirst = 1;
    int scratchLast = 0;
    int &firstShown = request.firstShownLine ? *request.firstShownLine : scratchFirst;
    int &lastShown = request.lastShownLine ? *request.lastShownLine : scratchLast;
    const int rememberedFirst = firstShown;

    const LineRange range = findPageRange(*request.report, values.printFromPage, values.printToPage);
    firstShown = range.first;
    lastShown = range.last;

    WindowBusy busy(request.preview);
    values.cancelPrinting = 'n';
    // Called by the print loop at each "@" line. A range from page 2 on begins with such a line,
    // so there the dialog appears before anything is drawn. If it sets cancelPrinting to 'y', the
    // loop stops before the next line and still ends the job, with no failure text.
    const QString failure = printLines(request, range, values, [&] {
        WPRCNL dialog(values, request.preview, request.printingDialogMs);
        dialog.exec();
    });

    // The preview is not redrawn: it still shows what it showed before.
    firstShown = rememberedFirst;
    // Done before the message box, so the window does not keep the hourglass while the message
    // waits for an answer.
    busy.restore();

    if (!failure.isEmpty())
        request.services->messages->show(request.preview, failure, QString(), MsgButtons::Ok, MsgIcon::None);
}

} // namespace corv
