#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corv {

SingleInstance::SingleInstance(const QString &lockPath) : path_(lockPath) {}

SingleInstance::~SingleInstance()
{
    // The file stays: removing it would let a third copy lock a new file while a
    // second still waits on the old one.
    if (fd_ >= 0)
        ::close(fd_);
}

bool SingleInstance::tryAcquire()
{
    if (fd_ >= 0)
        return true;
    // Never follows a link planted at the path; a lock that cannot be made at all
    // (an unwritable folder, something else in its place) must not keep the
    // program from starting.
    const QByteArray path = QFile::encodeName(path_);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = QStringLiteral("it is not a plain file");
        ::close(fd);
        return true;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        error_ = QString::fromLocal8Bit(std::strerror(error));
        return true;
    }
    fd_ = fd;
    error_.clear();
    // Who holds it, for a person looking, in the layout QLockFile reads: process,
    // program, host. Nothing depends on these bytes reaching the disk.
    if (st.st_uid == ::geteuid()) {
        const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n' +
                                 QCoreApplication::applicationName().toUtf8() + '\n' +
                                 QSysInfo::machineHostName().toUtf8() + '\n';
        const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) > 0;
        Q_UNUSED(noted); // the lock holds without its note
    }
    return true;
}

} // namespace corv
