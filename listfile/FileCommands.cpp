/*
 * Carries out the New, Open, Save and Exit commands for the guest list and for the table plan kept
 * in a second file beside it. Commands that would discard a changed list ask first, and go on
 * after Yes only if the save succeeded. currentPath_ is the file last named by the user or a
 * caller, while listPath_ is the file the present list belongs to; they differ after an opening
 * that failed. Opening checks the whole list file before replacing the list, and reads the plan
 * after that.
 */
#include "listfile/FileCommands.h"

#include "listfile/ListFileFormat.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileSaver.h"
#include "listfile/RecentLists.h"
#include "model/GuestList.h"
#include "plan/PlanFile.h"
#include "plan/TablePlan.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1252.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace corv {

namespace {

// The question boxes carry this title, the error boxes the next one.
const QString kExitTitle = QStringLiteral("EXIT");
const QString kErrorTitle = QStringLiteral("ERROR");

QString invalidFormatText(const QString &bareName)
{
    return QStringLiteral("Cannot Open  '") + bareName + QStringLiteral("'") + QChar(u'\n') +
           QStringLiteral(" File Format Is Invalid");
}

} // namespace

// recent_ and plan_ are not set here. Both may be null, and the methods below test them before
// use.
FileCommands::FileCommands(GuestList &list, Services &services, QWidget *parent)
    : list_(list), parent_(parent), services_(services)
{}

// With Cancel offered, any answer but Yes or No counts as Cancel; without it, as No.
FileCommands::Answer FileCommands::askSaveBefore(const QString &text, bool withCancel)
{
    const MsgAnswer a = services_.messages->show(
        parent_, text, kExitTitle, withCancel ? MsgButtons::YesNoCancel : MsgButtons::YesNo, MsgIcon::Question);
    if (a == MsgAnswer::Yes)
        return Answer::Yes;
    if (a == MsgAnswer::No)
        return Answer::No;
    return withCancel ? Answer::Cancel : Answer::No;
}

void FileCommands::showError(const QString &text)
{
    services_.messages->show(parent_, text, kErrorTitle, MsgButtons::Ok, MsgIcon::Stop);
}

// Asks until a file is accepted or the dialog is cancelled. On Cancel the current path and title
// keep their old values, so a caller can simply return.
bool FileCommands::chooseFile(FileDialogKind kind)
{
    for (;;) {
        const FileChoice choice = services_.files->choose(parent_, kind);
        if (choice.cancelled)
            return false;
        if (choice.extensionDiffers) {
            services_.messages->show(parent_, QStringLiteral("File Extension Must Be .LST"), kErrorTitle,
                                     MsgButtons::Ok, MsgIcon::None);
            continue;
        }
        currentPath_ = choice.path;
        currentTitle_ = choice.bareName;
        return true;
    }
}

// Asks for a name, then writes the list and after it the plan. The list counts as saved only when
// both are written; until then its changed flag stays set, and later commands ask again.
FileCommands::SaveOutcome FileCommands::saveRoutine()
{
    if (!chooseFile(FileDialogKind::Save))
        return SaveOutcome::Cancelled;

    // Held in an optional so that the busy cursor can be ended early, before the error message
    // below waits for the user.
    std::optional<BusyCursor> busy(std::in_place);
    ListFileSaver saver;
    if (!saver.save(currentPath_, list_.state())) {
        busy.reset();
        // The old file is intact and the list still unsaved.
        showError(
            QStringLiteral("Cannot Save '%1'\n%2").arg(QDir::toNativeSeparators(currentPath_), saver.errorString()));
        return SaveOutcome::Failed;
    }
    if (!savePlan()) {
        // The list's file is new, but the plan beside it is not what the user sees.
        list_.setDataChanged(true);
        return SaveOutcome::Failed;
    }
    // Reached once both files are written: only now does the list belong to the new path, lose its
    // changed flag and enter the recent lists.
    listPath_ = currentPath_;
    list_.setDataChanged(false);
    if (recent_)
        recent_->add(currentPath_);
    return SaveOutcome::Saved;
}

// Nothing is asked or written when there are no guests, reserves or meals.
void FileCommands::save()
{
    if (list_.guests().empty() && list_.reserves().empty() && list_.meals().empty())
        return;
    saveRoutine();
}

void FileCommands::newList()
{
    if (list_.dataChanged()) {
        // After Yes the changed flag is looked at: a save that was cancelled or failed leaves it
        // set, and the old list then stays.
        switch (askSaveBefore(QStringLiteral("Data Has Changed, Save Before Creating New File"), true)) {
        case Answer::Yes:
            saveRoutine();
            if (list_.dataChanged())
                return;
            break;
        case Answer::Cancel:
            return;
        case Answer::No:
            break;
        }
    }
    // The new list belongs to no file. With the path empty, planBytes does not look for a plan
    // file beside the former list.
    listPath_.clear();
    list_.resetList();
    if (plan_)
        plan_->reset();
}

// True means the present list may be replaced: it is unchanged, was saved just now, or the user
// gave it up.
bool FileCommands::askBeforeOpening()
{
    if (!list_.dataChanged())
        return true;
    switch (askSaveBefore(QStringLiteral("Data Has Changed, Save Before Opening New File"), true)) {
    case Answer::Yes:
        // The user wants the list kept: unless it was saved, nothing is opened over it.
        return saveRoutine() == SaveOutcome::Saved;
    case Answer::Cancel:
        return false;
    case Answer::No:
        break;
    }
    return true;
}

void FileCommands::open()
{
    if (!askBeforeOpening())
        return;
    if (!chooseFile(FileDialogKind::Open))
        return;
    readCurrentFile();
}

void FileCommands::openFile(const QString &path)
{
    if (!askBeforeOpening())
        return;
    const QFileInfo info(path);
    // Set after the question, since a save made there points currentPath_ at the file just saved.
    // The path is made absolute so that it holds if the working directory changes.
    currentPath_ = info.absoluteFilePath();
    currentTitle_ = info.fileName();
    // Like a name chosen in the dialog, it is what Save offers next, even when it fails to open.
    services_.files->offerListFile(currentPath_);
    readCurrentFile();
}

// Loads the file at currentPath_. Every failure returns before the list is replaced, so the
// present list, its path and its plan stay as they were.
void FileCommands::readCurrentFile()
{
    RegularFile opened;
    if (!opened.open(currentPath_)) {
        showError(QStringLiteral("Cannot Open  '") + currentTitle_ + QStringLiteral("'\n ") + opened.errorString());
        // Only a file that is missing leaves the recent lists; one that exists but cannot be
        // opened now may open later.
        if (opened.missing() && recent_)
            recent_->remove(currentPath_);
        return;
    }
    QFile &file = opened.file();
    // The signature is checked before the reader starts, so a file of another kind is turned away
    // after a few bytes. These bytes are now consumed and must be handed to the reader again.
    QByteArray bytes = file.read(qint64(listfile::kSignatureSize));
    if (!ListFileReader::hasSignature(std::string_view(bytes.constData(), size_t(bytes.size())))) {
        showError(invalidFormatText(currentTitle_));
        return;
    }

    std::optional<BusyCursor> busy(std::in_place);
    // Read a block at a time: a long list never sits in memory twice, as bytes and
    // as lines. The signature already read comes first.
    class FileSource : public ListFileReader::Source {
    public:
        FileSource(QFile &file, QByteArray head) : file_(file), head_(std::move(head)) {}
        // Gives out the signature bytes first, then the file. A call may return fewer bytes than
        // asked: with 8 left in head_ and 100 wanted it returns 8, and the next call goes on with
        // the file.
        size_t take(char *out, size_t n) override
        {
            if (!head_.isEmpty()) {
                n = std::min(n, size_t(head_.size()));
                std::copy(head_.constBegin(), head_.constBegin() + qsizetype(n), out);
                head_.remove(0, qsizetype(n));
                return n;
            }
            // A read error gives -1. It is returned as 0 bytes, the same as the end of the file,
            // so failed_ records the difference.
            const qint64 got = file_.read(out, qint64(n));
            failed_ = failed_ || got < 0;
            return got > 0 ? size_t(got) : 0;
        }
        bool failed() const override { return failed_; }

    private:
        QFile &file_;
        QByteArray head_;
        bool failed_ = false;
    } source(file, bytes);
    ListFileReader reader;
    if (!reader.read(source) || file.error() != QFileDevice::NoError) {
        busy.reset();
        showError(invalidFormatText(currentTitle_));
        return;
    }
    listPath_ = currentPath_;
    list_.replaceAll(reader.takeState());
    // The cursor is ended before the plan is read, as readPlan may show a message.
    busy.reset();
    // The plan comes after the list, because loading it reports the names that are not on the
    // list.
    readPlan();
    if (recent_)
        recent_->add(currentPath_);
}

// Writes the plan beside currentPath_. True also covers the cases where there is nothing to write;
// false means the user has already seen the error.
bool FileCommands::savePlan()
{
    if (!plan_)
        return true;
    const QString path = PlanFile::pathFor(currentPath_);
    // A list with no plan writes none; a plan file already there is brought up to
    // date, so it never describes another list or a plan taken back.
    const QFileInfo existing(path);
    // exists() follows a link and is false when its target is gone, so a link is asked about
    // separately; it counts as a plan file too.
    if (!plan_->hasState() && !existing.exists() && !existing.isSymLink())
        return true;
    ListFileSaver saver;
    const QByteArray bytes = PlanFile::write(plan_->content());
    if (!saver.saveBytes(path, std::string(bytes.constData(), size_t(bytes.size())))) {
        showError(QStringLiteral("Cannot Save '%1'\n%2").arg(QDir::toNativeSeparators(path), saver.errorString()));
        return false;
    }
    return true;
}

// Loads the plan beside the list just opened. A plan that is absent or refused gives the default
// layout, and the list stays open either way.
void FileCommands::readPlan()
{
    if (!plan_)
        return;
    const QString path = PlanFile::pathFor(currentPath_);
    const QString bare = QFileInfo(path).fileName();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        plan_->reset();
        return;
    }
    // Resets the plan before the message, so that no plan of the previous list remains behind it.
    auto refuse = [&](const QString &reason) {
        plan_->reset();
        showError(QStringLiteral("Cannot Read Table Plan '%1'\n%2\nThe List Opens With The Default Layout; "
                                 "Saving The List Replaces The Plan File.")
                      .arg(bare, reason));
    };
    // Only a regular file is read, and never more than a plan can hold.
    RegularFile opened;
    if (!opened.open(path))
        return refuse(opened.errorString());
    QFile &file = opened.file();
    // The size is checked before anything is read into memory. The read below is limited as well,
    // because the file can grow in between.
    if (file.size() > PlanFile::kMaxBytes)
        return refuse(QStringLiteral("The file is too large for a table plan."));
    const QByteArray bytes = file.read(PlanFile::kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    PlanFile reader;
    PlanContent content;
    if (!reader.read(bytes, content))
        return refuse(reader.errorString());
    // The plan is loaded even when some of its names are unknown; those are returned and listed
    // for the user.
    const std::vector<std::string> dropped = plan_->load(std::move(content));
    if (dropped.empty())
        return;
    QStringList names;
    for (const auto &name : dropped)
        names << fromCp1252(name);
    services_.messages->show(parent_,
                             QStringLiteral("The Table Plan '%1' Names Guests Who Are Not On The List:\n%2\n"
                                            "Their Seating Wishes Were Dropped.")
                                 .arg(bare, names.join(QStringLiteral(", "))),
                             QString(), MsgButtons::Ok, MsgIcon::None);
}

// Puts a recovered list in place of the present one; false means the user kept the present one. An
// empty path means the list had no file, and currentPath_ then keeps its value. A plan that is
// absent or cannot be read gives the default layout without a message.
bool FileCommands::openRecovered(const QString &path, ListState state, const std::optional<std::string> &plan)
{
    if (!askBeforeOpening())
        return false;
    if (!path.isEmpty()) {
        currentPath_ = path;
        currentTitle_ = QFileInfo(path).fileName();
        services_.files->offerListFile(path);
    }
    listPath_ = path;
    list_.replaceAll(std::move(state));
    if (plan_) {
        PlanFile reader;
        PlanContent content;
        if (plan && reader.read(QByteArray::fromStdString(*plan), content))
            plan_->load(std::move(content));
        else
            plan_->reset();
    }
    // Comes last, after the list and plan were replaced, so that the recovered list counts as
    // unsaved and the next command that would discard it asks.
    list_.setDataChanged(true);
    return true;
}

std::optional<std::string> FileCommands::planBytes() const
{
    // What savePlan would write.
    if (!plan_)
        return std::nullopt;
    // Looks beside listPath_, not currentPath_, which may name a file that failed to open. A list
    // without a file has no plan file to bring up to date.
    const QFileInfo existing(PlanFile::pathFor(listPath_));
    const bool fileThere = !listPath_.isEmpty() && (existing.exists() || existing.isSymLink());
    if (!plan_->hasState() && !fileThere)
        return std::nullopt;
    return PlanFile::write(plan_->content()).toStdString();
}

// True means the program may end. There is no Cancel here, but after Yes a save that was cancelled
// or failed returns false and keeps the program open.
bool FileCommands::quit()
{
    if (!list_.dataChanged())
        return true;
    if (askSaveBefore(QStringLiteral("Data Has Changed, Save Before Exit"), false) == Answer::Yes)
        return saveRoutine() == SaveOutcome::Saved;
    return true;
}

} // namespace corv
