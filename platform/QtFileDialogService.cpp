#include "platform/QtFileDialogService.h"

#include "platform/MessageService.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace corv {

namespace {

const QString kSuffix = QStringLiteral("LST");

// Refuses a name whose folder does not exist, with the dialog still open.
class ListFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo info(files.first());
            if (!info.isDir() && !info.absoluteDir().exists()) {
                services().messages->show(this,
                                          QStringLiteral("%1\nThe folder does not exist.\nPlease check the path.")
                                              .arg(QDir::toNativeSeparators(info.absolutePath())),
                                          windowTitle(), MsgButtons::Ok, MsgIcon::Stop);
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

FileChoice QtFileDialogService::choose(QWidget *parent, FileDialogKind kind)
{
    ListFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Name filters match without regard to case, so *.LST shows .lst files too.
    dialog.setNameFilter(QStringLiteral("Data Files(*.LST)"));
    dialog.setDefaultSuffix(kSuffix);
    if (!lastName_.isEmpty())
        dialog.selectFile(lastName_);

    FileChoice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return choice;
    const QFileInfo info(dialog.selectedFiles().first());
    choice.cancelled = false;
    choice.path = info.absoluteFilePath();
    choice.bareName = info.fileName();
    choice.extensionDiffers = info.suffix().compare(kSuffix, Qt::CaseInsensitive) != 0;
    lastName_ = choice.path;
    return choice;
}

} // namespace corv
