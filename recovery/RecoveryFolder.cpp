/*
 * Looks after a private folder in which each recovery copy has an id, a ".recovery" file and a
 * ".lock" file. prepare() makes the folder or vets an existing one, and findLeftCopies() starts
 * with it. The search then clears leftover temporary files, takes the lock of each copy before
 * reading and decoding it, and removes locks that have no copy. Each result carries its lock
 * along, so the copy stays claimed while the caller decides what to do with it.
 */
#include "recovery/RecoveryFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corv {

namespace {

const QString kCopySuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");

// The file's bytes, read only from a regular file of this user and of a size a
// copy can have; empty with `error` set otherwise.
std::string readCopy(const QString &file, QString &error)
{
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a named
    // pipe. The checks below use the open descriptor, so they apply to the very file that is read,
    // even if the name is replaced meanwhile.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = qt_error_string(errno);
        return {};
    }
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = qt_error_string(errno);
    else if (!S_ISREG(st.st_mode))
        error = QStringLiteral("it is not a regular file");
    else if (st.st_uid != ::geteuid())
        error = QStringLiteral("it belongs to another user");
    else if (size_t(st.st_size) > recovery::maxCopySize())
        error = QStringLiteral("it is too large for a recovery copy");
    else {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            // A read may deliver less than asked for, so it is repeated from where the last one
            // stopped.
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = qt_error_string(errno);
                break;
            }
            // The file shrank after fstat. This is no read error: the shorter bytes are returned
            // and left for decode() to judge.
            if (n == 0)
                break;
            done += size_t(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return error.isEmpty() ? bytes : std::string();
}

// A temporary file the saver left when a write was cut short: its own naming,
// this user's, a regular file, not one another process still writes (it holds a
// lock on those).
void removeIfLeftOver(const QString &file)
{
    RecoveryLock probe;
    struct stat st {};
    const QByteArray name = QFile::encodeName(file);
    // lstat looks at the name itself, so a symbolic link is not a regular file here and stays
    // where it is.
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if (probe.tryLock(file))
        probe.removeAndRelease();
}

} // namespace

RecoveryFolder::RecoveryFolder(QString path) : path_(std::move(path)) {}

QString RecoveryFolder::defaultPath()
{
    // A relative value is to be ignored, as the base directory rules say.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // Unset, empty and relative values all end in the same fallback, giving
    // ".local/state/corvelantine" under the home folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/corvelantine"));
}

bool RecoveryFolder::prepare()
{
    error_.clear();
    const QString parent = QFileInfo(path_).absolutePath();
    // The parents are made separately, with ordinary permissions; only the last folder is made
    // private.
    if (!QDir().mkpath(parent)) {
        error_ = QStringLiteral("cannot make the folder '%1'").arg(parent);
        return false;
    }
    const QByteArray name = QFile::encodeName(path_);
    // An existing folder is accepted at this point, because the checks below apply to old and new
    // ones alike.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        error_ = qt_error_string(errno);
        return false;
    }
    struct stat st {};
    // lstat rather than stat, so that a link to a folder is recognised as a link and refused.
    if (::lstat(name.constData(), &st) != 0) {
        error_ = qt_error_string(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        error_ = QStringLiteral("'%1' is a link").arg(path_);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error_ = QStringLiteral("'%1' is not a folder").arg(path_);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error_ = QStringLiteral("'%1' belongs to another user").arg(path_);
        return false;
    }
    // An existing folder may be open to others, and the umask can take bits away from a new one.
    // The mask includes the set-id and sticky bits, so 02700 is corrected as well.
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0) {
        error_ = qt_error_string(errno);
        return false;
    }
    return true;
}

QString RecoveryFolder::copyPath(const QString &id) const
{
    return path_ + QLatin1Char('/') + id + kCopySuffix;
}

QString RecoveryFolder::lockPath(const QString &id) const
{
    return path_ + QLatin1Char('/') + id + kLockSuffix;
}

QString RecoveryFolder::newId()
{
    // The random part, at most 13 digits in base 36, keeps ids apart when a process number comes
    // round again or one process makes several.
    return QStringLiteral("copy-%1-%2")
        .arg(QString::number(qint64(::getpid())), QString::number(QRandomGenerator::system()->generate64(), 36));
}

std::vector<RecoveryFolder::Found> RecoveryFolder::findLeftCopies()
{
    std::vector<Found> found;
    if (!prepare())
        return found;
    const QDir dir(path_);
    // Hidden is needed for the temporary files, whose names begin with a dot. All three passes
    // below work from this one listing.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Matches names such as ".copy-7-a.recovery.1x9.tmp": a leading dot, then one to 13 base-36
    // digits before the ending.
    static const QRegularExpression temporary(QStringLiteral("^\\..+\\.[0-9a-z]{1,13}\\.tmp$"));
    for (const QString &name : names) {
        if (temporary.match(name).hasMatch())
            removeIfLeftOver(dir.filePath(name));
    }
    for (const QString &name : names) {
        if (!name.endsWith(kCopySuffix) || name.startsWith(QLatin1Char('.')))
            continue;
        Found f;
        f.id = name.chopped(kCopySuffix.size());
        f.file = dir.filePath(name);
        // Taken before the read, so a copy whose lock is held elsewhere is never looked at.
        if (!f.lock.tryLock(lockPath(f.id)))
            continue; // kept by a running copy of the program (or not ours to take)
        const std::string bytes = readCopy(f.file, f.openError);
        // A copy that cannot be read or decoded is still reported, with its error or status, so
        // the caller learns of it.
        if (f.openError.isEmpty()) {
            recovery::ReadResult read = recovery::decode(bytes);
            f.status = read.status;
            f.copy = std::move(read.copy);
        }
        found.push_back(std::move(f));
    }
    // A lock whose copy is gone and that nobody holds is a leftover too.
    for (const QString &name : names) {
        // "copy-7-a.lock" is a stray only if "copy-7-a.recovery" is not in the listing.
        if (!name.endsWith(kLockSuffix) || names.contains(name.chopped(kLockSuffix.size()) + kCopySuffix))
            continue;
        RecoveryLock stray;
        if (stray.tryLock(dir.filePath(name)))
            stray.removeAndRelease();
    }
    // Newest change first. Copies that gave no content have time 0 and so come after those with a
    // real date; equal times stay in name order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return a.copy.changedAtMs > b.copy.changedAtMs; });
    return found;
}

// With why "bad", "x.recovery" becomes "x.recovery.bad", then "x.recovery.bad.1" and so on up to
// ".999". Such a name no longer ends in ".recovery", so the search passes over it. Returns the new
// path, or an empty string when the file was not moved.
QString RecoveryFolder::setAside(const QString &file, const QString &why)
{
    const QByteArray from = QFile::encodeName(file);
    for (int n = 0; n < 1000; ++n) {
        const QString to = file + QLatin1Char('.') + why + (n ? QStringLiteral(".%1").arg(n) : QString());
        // Never over another copy set aside before.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0)
            return to;
        // Only a name already taken is worth another try; any other error would come back with the
        // next number too.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace corv
