/*
 * Draws the table plan through one routine, draw(), which sets up a QPrinter for the default
 * printer or for a PDF path and returns the failure as text, empty on success. Printing shows that
 * text as it is. Saving takes a longer path: the page is drawn into a temporary folder, read back,
 * checked for completeness, and only then are its bytes handed to the saver for the chosen file.
 */
#include "printing/PlanPrintCommands.h"

#include "listfile/ListFileSaver.h"
#include "plan/PlanDrawing.h"
#include "plan/TablePlan.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1252.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "printing/PrinterSurface.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace corv {

namespace {

// Looks at both ends only: a file cut short lacks the closing marker, and an empty one lacks the
// header too. Trimming allows for a line break after the marker.
bool wholePdf(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

QString PlanPrintCommands::documentName() const
{
    const QString heading = fromCp1252(trimmed(plan_.list().listHeading()));
    return heading.isEmpty() ? QStringLiteral("Table Plan") : heading + QStringLiteral(" - Table Plan");
}

QString PlanPrintCommands::draw(const QString &pdfPath) const
{
    std::unique_ptr<QPrinter> printer;
    // Looked up for both targets: printing needs the printer itself, a PDF only borrows its page
    // layout and can do without.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (pdfPath.isEmpty()) {
        // Without a default printer QPrinter quietly writes a nameless PDF file instead.
        if (info.isNull())
            return QStringLiteral("There is no default printer. Set one up in the system's printer settings, "
                                  "then print again.");
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        // The sheet and margins the default printer would give, as the reports' PDFs do.
        if (!info.isNull()) {
            const QPrinter native(info, QPrinter::HighResolution);
            printer->setPageLayout(native.pageLayout());
        }
    }
    printer->setDocName(documentName());
    // Must follow setPageLayout, which would bring back the printer's own orientation.
    printer->setPageOrientation(QPageLayout::Landscape);
    // Declared after the printer so that it is destroyed first; its destructor may still abort the
    // job on that printer.
    PrinterSurface surface(*printer);
    if (!surface.begin())
        return QString::fromStdString(surface.failure());
    drawPlan(surface, plan_, plan_.list().listHeading());
    // A refusal by the print queue shows up only when the job ends, so the failure is read after
    // this call. If drawing had already failed, endJob does nothing and that failure is returned.
    surface.endJob();
    return QString::fromStdString(surface.failure());
}

QString PlanPrintCommands::writePdf(const QString &path) const
{
    return draw(path);
}

void PlanPrintCommands::printPlan(QWidget *parent)
{
    std::optional<BusyCursor> busy(std::in_place);
    const QString failure = draw(QString());
    busy.reset();
    if (!failure.isEmpty())
        services_.messages->show(parent, failure, QString(), MsgButtons::Ok, MsgIcon::None);
}

void PlanPrintCommands::savePlanAsPdf(QWidget *parent)
{
    const FileChoice choice = services_.files->choose(parent, FileDialogKind::SavePdf);
    if (choice.cancelled)
        return;
    std::optional<BusyCursor> busy(std::in_place);
    const auto error = [&](const QString &reason) {
        busy.reset();
        services_.messages->show(
            parent, QStringLiteral("Cannot Save '%1'\n%2").arg(QDir::toNativeSeparators(choice.path), reason),
            QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Stop);
    };
    // The page goes to a file of our own first; the chosen file is written only once it is whole.
    QTemporaryDir scratch;
    // The folder and the draft in it are deleted when scratch goes out of scope, so the early
    // returns need no cleanup.
    if (!scratch.isValid())
        return error(scratch.errorString());
    const QString draft = scratch.filePath(QStringLiteral("plan.pdf"));
    const QString failure = draw(draft);
    if (!failure.isEmpty())
        return error(failure);
    QFile file(draft);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // This also covers a draft that could not be opened: bytes is then empty and fails the check.
    if (file.error() != QFileDevice::NoError || !wholePdf(bytes))
        return error(QStringLiteral("The PDF file could not be written completely."));
    ListFileSaver saver;
    if (!saver.saveBytes(choice.path, bytes.toStdString()))
        error(saver.errorString());
}

} // namespace corv
