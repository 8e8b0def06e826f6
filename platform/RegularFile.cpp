#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corv {

bool RegularFile::fail(int error)
{
    missing_ = error == ENOENT || error == ENOTDIR;
    error_ = qt_error_string(error);
    return false;
}

bool RegularFile::refuseNotRegular()
{
    error_ = QStringLiteral("Not a regular file");
    return false;
}

bool RegularFile::open(const QString &path)
{
    file_.close();
    error_.clear();
    missing_ = false;
    const QByteArray name = QFile::encodeName(path);
    // Looking first spares a device the side effects of being opened; only the
    // check of the open descriptor below is safe from the file being swapped.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        return refuseNotRegular();
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? fail(EISDIR) : refuseNotRegular();
    }
    // Reading a regular file never waits; what is left of the flag is of no use.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file_.setFileName(path);
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error_ = file_.errorString();
        return false;
    }
    return true;
}

} // namespace corv
