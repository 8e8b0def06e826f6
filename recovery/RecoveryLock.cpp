/*
 * Holds an exclusive flock() on a file for as long as its descriptor stays open, so the lock ends
 * with the process even after a crash, while the file itself may remain.
 */
#include "recovery/RecoveryLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corv {

RecoveryLock::RecoveryLock(RecoveryLock &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_))
{}

RecoveryLock &RecoveryLock::operator=(RecoveryLock &&other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool RecoveryLock::tryLock(const QString &path)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a link, O_NONBLOCK keeps the open from waiting on a pipe, and O_CLOEXEC
    // keeps a started program from inheriting the descriptor and with it the lock.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    int locked = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
    }
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void RecoveryLock::removeAndRelease()
{
    if (fd_ >= 0)
        ::unlink(QFile::encodeName(path_).constData());
    release();
}

void RecoveryLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace corv
