/*
 * Runs a file dialog and turns its result into a FileChoice. choose() sets mode, title, filter and
 * suffix from the kind, offers the name last accepted for that group of kinds, and executes the
 * dialog. When the user confirms, the accept() override first looks at the folder of the chosen
 * name; if it is missing, the message service says so and the dialog stays open. Cancelling leaves
 * the remembered names as they were.
 */
#include "platform/QtFileDialogService.h"

#include "platform/MessageService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace corv {

namespace {

// Refuses a name whose folder does not exist, with the dialog still open.
class ListFileDialog : public QFileDialog {
public:
    ListFileDialog(MessageService &messages, QWidget *parent) : QFileDialog(parent), messages_(messages) {}

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo info(files.first());
            // A directory is let through because the base accept() opens it rather than returning
            // it. A file that does not exist yet also passes, as long as its folder does.
            if (!info.isDir() && !info.absoluteDir().exists()) {
                messages_.show(this,
                               QStringLiteral("%1\nThe folder does not exist.\nPlease check the path.")
                                   .arg(QDir::toNativeSeparators(info.absolutePath())),
                               windowTitle(), MsgButtons::Ok, MsgIcon::Stop);
                // Skipping the base accept() keeps the dialog running, so the user can correct the
                // name.
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    MessageService &messages_;
};

} // namespace

FileChoice QtFileDialogService::choose(QWidget *parent, FileDialogKind kind)
{
    ListFileDialog dialog(messages_, parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool saving =
        kind == FileDialogKind::Save || kind == FileDialogKind::ExportCsv || kind == FileDialogKind::SavePdf;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind == FileDialogKind::ImportCsv ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString suffix = QString::fromLatin1(fileSuffix(kind));
    // A reference, so the assignment at the end updates the member itself. Kinds that are neither
    // list files nor PDF share lastCsv_.
    QString &last = isListFileKind(kind) ? lastName_ : kind == FileDialogKind::SavePdf ? lastPdf_ : lastCsv_;
    // Name filters match without regard to case, so *.LST shows .lst files too.
    switch (kind) {
    case FileDialogKind::ImportCsv:
        dialog.setWindowTitle(QStringLiteral("Import Guests"));
        dialog.setNameFilters({QStringLiteral("CSV Files (*.csv *.txt)"), QStringLiteral("All Files (*)")});
        break;
    case FileDialogKind::ExportCsv:
        dialog.setWindowTitle(QStringLiteral("Export Lists"));
        dialog.setNameFilter(QStringLiteral("CSV Files (*.csv)"));
        break;
    case FileDialogKind::SavePdf:
        dialog.setWindowTitle(QStringLiteral("Save as PDF"));
        dialog.setNameFilter(QStringLiteral("PDF Files (*.pdf)"));
        break;
    case FileDialogKind::Open:
    case FileDialogKind::Save:
        dialog.setNameFilter(QStringLiteral("Data Files(*.LST)"));
        break;
    }
    // Completes a name typed without an extension: with the suffix LST, "guests" becomes
    // "guests.LST".
    dialog.setDefaultSuffix(suffix);
    if (!last.isEmpty())
        dialog.selectFile(last);

    FileChoice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return choice;
    const QFileInfo info(dialog.selectedFiles().first());
    choice.cancelled = false;
    choice.path = info.absoluteFilePath();
    choice.bareName = info.fileName();
    // Only the part after the last dot counts, without regard to case: for the suffix LST,
    // "a.b.lst" gives false and "a.txt" gives true.
    choice.extensionDiffers = info.suffix().compare(suffix, Qt::CaseInsensitive) != 0;
    last = choice.path;
    return choice;
}

} // namespace corv
