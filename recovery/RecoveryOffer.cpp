/*
 * Sorts the recovery copies left in the folder and settles the usable ones with the user. look()
 * must run first: it reads each copy's list, sets aside what is unreadable or outdated, and fills
 * left_ with the rest, each still locked. offerFor() and offerAll() then pass entries to ask(),
 * which gives up the entry's lock whatever the answer. A held lock therefore marks an entry not
 * yet asked about, and no copy is offered twice from one look().
 */
#include "recovery/RecoveryOffer.h"

#include "listfile/ListFileReader.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

namespace corv {

namespace {

QString reasonFor(const RecoveryFolder::Found &f)
{
    if (!f.openError.isEmpty())
        return f.openError;
    switch (f.status) {
    case recovery::ReadStatus::Ok:
        // The copy itself was sound but the list reader rejected its bytes, so the last text
        // applies.
        break;
    case recovery::ReadStatus::NotACopy:
        return QStringLiteral("it is not a recovery copy");
    case recovery::ReadStatus::Newer:
        return QStringLiteral("it was made by a newer version of Corvelantine");
    case recovery::ReadStatus::Cut:
        return QStringLiteral("it is cut short");
    case recovery::ReadStatus::Damaged:
        return QStringLiteral("it is damaged");
    }
    return QStringLiteral("the list in it cannot be read");
}

QString decodedPath(const std::string &bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// Whether the list file was saved after the copy's last change: changed since
// the list was opened or saved (when that is known) and newer than the copy.
bool listSavedLater(const recovery::RecoveryCopy &copy)
{
    struct stat st {};
    if (copy.listPath.empty() || ::stat(copy.listPath.c_str(), &st) != 0)
        return false;
    const qint64 modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // An unchanged file is never later, even if its timestamp lies ahead of the clock that stamped
    // the copy.
    if (copy.baseModifiedNs != 0 && modifiedNs == copy.baseModifiedNs)
        return false;
    // Whole milliseconds are compared and a tie keeps the copy on offer: with changedAtMs 5000, a
    // file time of 5000900000 ns gives 5000 and is not later, while 6000000000 ns gives 6000 and
    // is.
    return modifiedNs / 1000000 > copy.changedAtMs;
}

bool sameList(const QString &a, const QString &b)
{
    // The canonical path resolves links but is empty for a file that does not exist, in which case
    // the absolute paths are compared as text.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

RecoveryOffer::RecoveryOffer(RecoveryFolder &folder, MessageService &messages, QWidget *parent)
    : folder_(folder), messages_(messages), parent_(parent)
{}

QString RecoveryOffer::questionText(const QString &listPath, qint64 changedAtMs)
{
    const QString name = listPath.isEmpty() ? QStringLiteral("untitled") : QFileInfo(listPath).fileName();
    const QString when = QLocale().toString(QDateTime::fromMSecsSinceEpoch(changedAtMs), QLocale::ShortFormat);
    return QStringLiteral("Unsaved changes to '%1' from %2 were found. Recover them?").arg(name, when);
}

void RecoveryOffer::reportUnreadable(const RecoveryFolder::Found &found, const QString &reason)
{
    const QString aside = RecoveryFolder::setAside(found.file, QStringLiteral("unreadable"));
    messages_.show(parent_,
                   QStringLiteral("A recovery copy of unsaved changes cannot be read: %1.\nIt is kept as '%2'.")
                       .arg(reason, aside.isEmpty() ? found.file : aside),
                   QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Stop);
}

void RecoveryOffer::look()
{
    // Dropping the old entries releases their locks first; flock() would otherwise refuse them to
    // a new descriptor even within this process.
    left_.clear();
    for (RecoveryFolder::Found &f : folder_.findLeftCopies()) {
        Left left;
        bool readable = f.readable();
        if (readable) {
            ListFileReader reader;
            // The list is parsed here, before any question, so that the user is not offered a copy
            // that could not be recovered.
            readable = reader.read(std::string_view(f.copy.listBytes));
            if (readable)
                left.state = reader.takeState();
        }
        if (!readable) {
            reportUnreadable(f, reasonFor(f));
            f.lock.removeAndRelease();
            continue;
        }
        if (listSavedLater(f.copy)) {
            const QString aside = RecoveryFolder::setAside(f.file, QStringLiteral("older"));
            qWarning("corvelantine: '%s' was saved after its recovery copy; the copy is kept as '%s'",
                     f.copy.listPath.c_str(), qPrintable(aside));
            f.lock.removeAndRelease();
            continue;
        }
        // The lock moves along with the rest of f and stays held while the entry waits in left_.
        left.found = std::move(f);
        left_.push_back(std::move(left));
    }
}

RecoveryOffer::Outcome RecoveryOffer::offerFor(const QString &listPath, const Recover &recover)
{
    for (Left &left : left_) {
        // Copies of untitled lists have no path to match and are left for offerAll().
        if (left.found.lock.held() && !left.found.copy.listPath.empty() &&
            sameList(decodedPath(left.found.copy.listPath), listPath))
            return ask(left, recover);
    }
    return Outcome::NoCopy;
}

void RecoveryOffer::offerAll(const Recover &recover)
{
    for (Left &left : left_)
        if (left.found.lock.held())
            ask(left, recover);
}

RecoveryOffer::Outcome RecoveryOffer::ask(Left &left, const Recover &recover)
{
    RecoveryFolder::Found &f = left.found;
    const QString listPath = decodedPath(f.copy.listPath);
    switch (messages_.show(parent_, questionText(listPath, f.copy.changedAtMs), QString(),
                           MsgButtons::RecoverDiscardCancel, MsgIcon::Question)) {
    case MsgAnswer::Recover: {
        // The state, plan and lock move out of the entry, so after a refusal it cannot be offered
        // again without a new look(). The callback takes the lock over by moving it out of r.
        Recovered r{listPath, std::move(left.state), std::move(f.copy.planBytes), f.file, std::move(f.lock)};
        if (recover(r))
            return Outcome::Recovered;
        r.lock.release();
        return Outcome::Kept;
    }
    // The file is deleted while its lock is still held, so another running program does not find
    // the copy free in between.
    case MsgAnswer::Discard:
        ::unlink(QFile::encodeName(f.file).constData());
        f.lock.removeAndRelease();
        return Outcome::Discarded;
    // Any other answer keeps the file and frees it for a later look().
    default:
        f.lock.release();
        return Outcome::Kept;
    }
}

} // namespace corv
