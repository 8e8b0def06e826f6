#include "listfile/ListFileSaver.h"

#include "listfile/ListFileWriter.h"

#include <QFile>
#include <QFileInfo>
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
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }

    // A new file beside `target`, created with the permissions a new file gets.
    bool create(const QByteArray &target)
    {
        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray prefix = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.';
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + QByteArrayLiteral(".tmp");
            fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        if (::rename(name_.constData(), target.constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
    QByteArray name_;
};

// Makes the rename itself durable. The new file is complete and in place by
// now, so a failure here cannot be undone and is not reported.
void syncFolder(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
    // Saving over a link replaces the file it points to, not the link.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : QString();
    const QByteArray target = QFile::encodeName(resolved.isEmpty() ? info.absoluteFilePath() : resolved);

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    // A file the user may not write is not replaced behind their back.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    TemporaryFile temp;
    if (!temp.create(target))
        return fail(errno);
    // The new file keeps the permissions of the one it replaces; failing to is no
    // reason to lose the save.
    if (exists)
        (void)::fchmod(temp.fd(), old.st_mode & 07777);
    if (!temp.writeAll(bytes) || !temp.syncAndClose() || !temp.renameTo(target))
        return fail(errno);
    syncFolder(target);
    return true;
}

} // namespace corv
