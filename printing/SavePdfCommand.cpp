/*
 * Asks for a page range and a target path, draws the range into a draft PDF in a temporary
 * directory, then reads the draft back and passes its bytes to the saver for the chosen path. The
 * caller's request is borrowed: its output file and layout flag are changed for the drawing and
 * put back straight after it, ahead of the later returns. The chosen path is not written before
 * the last step, and the draft goes with the temporary directory when the function returns.
 */
#include "printing/SavePdfCommand.h"

#include "listfile/ListFileSaver.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "printing/PageRange.h"
#include "printing/PrintCommand.h"
#include "printing/PrintValues.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>

namespace corv {

namespace {

// A PDF file ends with its end-of-file marker; a cut one does not.
bool wholePdf(const QByteArray &bytes)
{
    // Trimming lets a line end follow the marker. Empty bytes fail the first test.
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

void runSavePdfCommand(PrintRequest &request)
{
    PrintValues fresh;
    PrintValues *asked = askPageRange(request, fresh);
    if (!asked)
        return;
    PrintValues &values = *asked;
    const FileChoice choice = request.services->files->choose(request.preview, FileDialogKind::SavePdf);
    if (choice.cancelled)
        return;
    const auto error = [&](const QString &reason) {
        request.services->messages->show(
            request.preview, QStringLiteral("Cannot Save '%1'\n%2").arg(QDir::toNativeSeparators(choice.path), reason),
            QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Stop);
    };

    // The pages go to a file of our own first; the chosen file is written only
    // once they are all there.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error(scratch.errorString());
        return;
    }
    const QString draft = scratch.filePath(QStringLiteral("report.pdf"));
    const QString outputBefore = request.outputFile;
    const bool layoutBefore = request.pageOfDefaultPrinter;
    request.outputFile = draft;
    request.pageOfDefaultPrinter = true;

    // Both ends count: pages 3 to 5 give 5 - 3 + 1 = 3.
    const int pages = values.printToPage - values.printFromPage + 1;
    const LineRange range = findPageRange(*request.report, values.printFromPage, values.printToPage);
    QProgressDialog progress(QStringLiteral("Saving page 1 of %1 as PDF...").arg(pages), QStringLiteral("Cancel"), 0,
                             pages, request.preview);
    progress.setObjectName(QStringLiteral("pdfProgress"));
    progress.setWindowTitle(QStringLiteral("Save as PDF"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Left on, these would reset and hide the dialog as soon as the bar reaches its maximum; here
    // it stays until close() below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    int done = 0;
    values.cancelPrinting = 'n';
    const QString failure = printLines(request, range, values, [&] {
        ++done;
        progress.setLabelText(QStringLiteral("Saving page %1 of %2 as PDF...").arg(done + 1).arg(pages));
        // In a modal progress dialog setValue also processes pending events, so a click on Cancel
        // shows up in the test right after it.
        progress.setValue(done);
        if (progress.wasCanceled())
            values.cancelPrinting = 'y';
    });
    const bool cancelled = progress.wasCanceled() || values.cancelPrinting == 'y';
    progress.close();
    request.outputFile = outputBefore;
    request.pageOfDefaultPrinter = layoutBefore;
    // Tested before the failure text, so a cancelled run ends without an error message.
    if (cancelled)
        return;
    if (!failure.isEmpty()) {
        error(failure);
        return;
    }

    BusyCursor busy;
    QFile file(draft);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The file error covers a draft that could not be opened or read, the marker test one that was
    // cut short.
    if (file.error() != QFileDevice::NoError || !wholePdf(bytes)) {
        error(QStringLiteral("The PDF file could not be written completely."));
        return;
    }
    ListFileSaver saver;
    if (!saver.saveBytes(choice.path, bytes.toStdString()))
        error(saver.errorString());
}

} // namespace corv
