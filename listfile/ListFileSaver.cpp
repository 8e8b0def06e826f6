#include "listfile/ListFileSaver.h"

#include "listfile/ListFileWriter.h"
#include "listfile/SaveDestination.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corv {

namespace {

// The temporary file of one save: removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder) : folder_(folder) {}
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlinkat(folder_, name_.constData(), 0);
        if (lockFd_ >= 0)
            ::close(lockFd_);
    }

    // A new file beside `target`, created no more open than `mode`: nobody the
    // final file would keep out can open it meanwhile.
    bool create(const QByteArray &target, mode_t mode)
    {
        const QByteArray prefix = '.' + target + '.';
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + QByteArrayLiteral(".tmp");
            fd_ = ::openat(folder_, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                name_ = name;
                // Held until the file is renamed, so that a later save of the same
                // file, looking for leftovers, leaves this one alone.
                lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
                if (lockFd_ >= 0)
                    (void)::flock(lockFd_, LOCK_EX | LOCK_NB);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    // Every byte, however many calls the system needs; false with errno set.
    bool writeAll(const std::string &bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0) {
                errno = ENOSPC; // no progress and no reason: the disk takes nothing more
                return false;
            }
            done += size_t(n);
        }
        return true;
    }

    bool syncAndClose()
    {
        if (::fsync(fd_) != 0)
            return false;
        const int fd = fd_;
        fd_ = -1;
        // On Linux the descriptor is gone even when close reports EINTR.
        return ::close(fd) == 0 || errno == EINTR;
    }

    bool renameTo(const QByteArray &target)
    {
        if (::renameat(folder_, name_.constData(), folder_, target.constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

    int fd() const { return fd_; }

private:
    int folder_;
    int fd_ = -1;
    int lockFd_ = -1; // the same open file as fd_, kept past its close for the lock
    QByteArray name_;
};

// Whether a name is one TemporaryFile::create gives for `base`: "." base "." a
// number in base 36 ".tmp".
bool temporaryNameOf(const QByteArray &name, const QByteArray &base)
{
    const QByteArray prefix = '.' + base + '.';
    if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
        return false;
    const QByteArray number = name.mid(prefix.size(), name.size() - prefix.size() - 4);
    if (number.isEmpty() || number.size() > 13)
        return false;
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Removes the temporary files a save of `target` cut short (the program killed,
// the machine stopped) left beside it: only names of our own making, regular
// files of this user, not links, and none another save still holds locked.
void removeLeftovers(int folder, const QByteArray &base)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!temporaryNameOf(name, base))
            continue;
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        }, now{};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_ino == st.st_ino && now.st_dev == st.st_dev)
            ::unlinkat(dirFd, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Makes the rename itself durable. A folder the user may not read cannot be
// synced, and is left as it is; a sync that fails is a failed save.
bool syncFolder(int folder)
{
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return errno == EACCES;
    const bool synced = ::fsync(readable) == 0;
    const int error = errno;
    ::close(readable);
    errno = error;
    return synced;
}

} // namespace

bool ListFileSaver::fail(int error)
{
    error_ = qt_error_string(error);
    return false;
}

bool ListFileSaver::save(const QString &path, const ListState &state)
{
    error_.clear();
    ListFileWriter writer;
    const std::string bytes = writer.toBytes(state);
    if (bytes.empty()) {
        error_ = QString::fromStdString(writer.errorString());
        return false;
    }
    return saveBytes(path, bytes);
}

bool ListFileSaver::saveBytes(const QString &path, const std::string &bytes, unsigned newFileMode)
{
    error_.clear();
    // Saving over a link replaces the file it leads to, not the link, as long as
    // no other user can have planted or changed the link.
    SaveDestination to;
    // Made absolute without tidying: ".." after a link goes where the system takes it.
    QByteArray absolute = QFile::encodeName(path);
    if (!absolute.startsWith('/'))
        absolute.prepend(QFile::encodeName(QDir::currentPath()) + '/');
    if (!to.resolve(absolute)) {
        error_ = to.errorString();
        return false;
    }

    struct stat old {};
    const bool exists = ::fstatat(to.folder(), to.name().constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    // A file the user may not write is not replaced behind their back.
    if (exists && ::faccessat(to.folder(), to.name().constData(), W_OK, 0) != 0)
        return fail(errno);

    removeLeftovers(to.folder(), to.name());
    TemporaryFile temp(to.folder());
    // The new file keeps the permissions of the one it replaces. It is created with
    // them (less what the umask takes), and given them exactly once it exists;
    // failing that is no reason to lose the save.
    if (!temp.create(to.name(), exists ? (old.st_mode & 0777) : newFileMode))
        return fail(errno);
    if (exists)
        (void)::fchmod(temp.fd(), old.st_mode & 07777);
    if (!temp.writeAll(bytes) || !temp.syncAndClose() || !temp.renameTo(to.name()) || !syncFolder(to.folder()))
        return fail(errno);
    return true;
}

} // namespace corv
