#include "listfile/ListFileSaver.h"

#include "listfile/ListFileWriter.h"
#include "listfile/SaveDestination.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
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
    QByteArray name_;
};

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

bool ListFileSaver::saveBytes(const QString &path, const std::string &bytes)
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

    TemporaryFile temp(to.folder());
    // The new file keeps the permissions of the one it replaces. It is created with
    // them (less what the umask takes), and given them exactly once it exists;
    // failing that is no reason to lose the save.
    if (!temp.create(to.name(), exists ? (old.st_mode & 0777) : 0666))
        return fail(errno);
    if (exists)
        (void)::fchmod(temp.fd(), old.st_mode & 07777);
    if (!temp.writeAll(bytes) || !temp.syncAndClose() || !temp.renameTo(to.name()) || !syncFolder(to.folder()))
        return fail(errno);
    return true;
}

} // namespace corv
