/*
 * Carries a CSV import or export from the choice of file to the finished result. Both ways of
 * importing meet in importFrom, which reads the bytes, gives them to the dialog and applies the
 * dialog's plan only once it is accepted. Until then every early return leaves the list as it was.
 * An export goes straight from the list's state to the saver.
 */
#include "import/CsvCommands.h"

#include "import/CsvReader.h"
#include "import/ImportStep.h"
#include "import/ListExport.h"
#include "import/WIMPORT.h"
#include "listfile/ListFileSaver.h"
#include "model/GuestList.h"
#include "plan/TablePlan.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace corv {

CsvCommands::CsvCommands(GuestList &list, Services &services, QWidget *parent)
    : list_(list), parent_(parent), services_(services)
{}

void CsvCommands::showError(const QString &text)
{
    services_.messages->show(parent_, text, QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Stop);
}

void CsvCommands::importGuests()
{
    const FileChoice choice = services_.files->choose(parent_, FileDialogKind::ImportCsv);
    if (choice.cancelled)
        return;
    importFrom(choice.path, choice.bareName);
}

void CsvCommands::importFile(const QString &path)
{
    importFrom(path, QFileInfo(path).fileName());
}

void CsvCommands::importFrom(const QString &path, const QString &bareName)
{
    // Held in an optional so that the busy cursor can be ended before a message or the dialog
    // waits for the user.
    std::optional<BusyCursor> busy(std::in_place);
    RegularFile opened;
    if (!opened.open(path)) {
        busy.reset();
        showError(QStringLiteral("Cannot Import '%1'\n%2").arg(bareName, opened.errorString()));
        return;
    }
    QFile &file = opened.file();
    // One byte past the limit is enough to know the file is too large.
    const QByteArray bytes = file.read(qint64(CsvReader::kMaxBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        busy.reset();
        showError(QStringLiteral("Cannot Import '%1'\n%2").arg(bareName, file.errorString()));
        return;
    }
    WIMPORT dialog(list_, std::string(bytes.constData(), size_t(bytes.size())), bareName, services_, parent_);
    busy.reset();
    // The dialog has its verdict on the bytes once constructed, so a refused file gets a message
    // and exec is never reached.
    if (!dialog.readOk()) {
        showError(QStringLiteral("Cannot Import '%1'\n%2").arg(bareName, dialog.readError()));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    BusyCursor applying;
    // With a plan set, the import goes through it so that parties can join its wishes; otherwise
    // the list alone is changed.
    if (plan_)
        applyImport(*plan_, dialog.takePlan());
    else
        applyImport(list_, dialog.takePlan());
}

void CsvCommands::exportLists()
{
    // With all three lists empty, no file is asked for or written.
    if (list_.guests().empty() && list_.reserves().empty() && list_.meals().empty())
        return;
    const FileChoice choice = services_.files->choose(parent_, FileDialogKind::ExportCsv);
    if (choice.cancelled)
        return;
    std::optional<BusyCursor> busy(std::in_place);
    ListFileSaver saver;
    // The qualifier is needed: inside this method the plain name finds the member, which hides the
    // free function.
    if (!saver.saveBytes(choice.path, corv::exportLists(list_.state(), plan_ ? &plan_->wishes() : nullptr))) {
        busy.reset();
        showError(
            QStringLiteral("Cannot Save '%1'\n%2").arg(QDir::toNativeSeparators(choice.path), saver.errorString()));
    }
}

} // namespace corv
