#include "app/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

namespace corv {

namespace {

const QString kLockName = QStringLiteral("corvelantine.lock");
const QString kSocketName = QStringLiteral("corvelantine.socket");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The user's home from the environment, else from the password database.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.startsWith(QLatin1Char('/')))
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return QFile::decodeName(found->pw_dir);
    return {};
}

// One folder a machine: a lock on a home shared over the network would be seen
// by every machine, and the socket behind it answers on one only.
QString hostPart()
{
    QString part;
    for (const QChar c : QSysInfo::machineHostName().left(64)) {
        const bool plain = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') ||
                                                 c == QLatin1Char('.') || c == QLatin1Char('_'));
        part += plain ? c : QLatin1Char('_');
    }
    return part.isEmpty() ? QStringLiteral("localhost") : part;
}

// The missing folders of an absolute path, each made 0700 as the base directory
// rules ask; whatever fails shows in the check that follows.
void makeFolders(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (qsizetype i = 1; i <= name.size(); ++i)
        if (i == name.size() || name.at(i) == '/')
            ::mkdir(name.left(i).constData(), 0700);
}

// The program's own folder, made under a loose umask or opened up by hand, is set
// back to 0700; a folder of anyone else, or a link, is never touched.
void tighten(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0700)
        ::fchmod(fd, 0700);
    ::close(fd);
}

// Why a folder cannot hold the lock and the socket, or empty.
QString unusable(const QString &folder)
{
    const QString why = RuntimeFolder::whyNotPrivate(folder);
    if (!why.isEmpty())
        return why;
    if (size_t(QFile::encodeName(folder + QLatin1Char('/') + kSocketName).size()) >= sizeof(sockaddr_un{}.sun_path))
        return QStringLiteral("its path is too long for a local socket");
    return {};
}

} // namespace

QString RuntimeFolder::whyNotPrivate(const QString &folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return systemError(errno);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user (uid %1)").arg(st.st_uid);
    if ((st.st_mode & 07777) != 0700)
        return QStringLiteral("its mode is %1, not 0700").arg(uint(st.st_mode & 07777), 4, 8, QLatin1Char('0'));
    return {};
}

RuntimeFolder RuntimeFolder::locate()
{
    RuntimeFolder chosen;
    QString passedOver;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Cleaned first: a trailing slash would make the link check follow the link.
    const QString cleaned = QDir::cleanPath(runtime);
    if (runtime.isEmpty()) {
        passedOver = QStringLiteral("XDG_RUNTIME_DIR is not set");
    } else if (!runtime.startsWith(QLatin1Char('/'))) {
        passedOver = QStringLiteral("XDG_RUNTIME_DIR %1 is not used: it is not an absolute path").arg(runtime);
    } else if (const QString why = unusable(cleaned); !why.isEmpty()) {
        passedOver = QStringLiteral("XDG_RUNTIME_DIR %1 is not used: %2").arg(runtime, why);
    } else {
        chosen.path_ = cleaned;
        return chosen;
    }

    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.startsWith(QLatin1Char('/'))) {
        const QString home = homeFolder();
        if (home.isEmpty()) {
            chosen.note_ = passedOver + QStringLiteral(", and there is no home folder to keep a folder of its own in: "
                                                       "this copy runs on its own, and a second start opens its file "
                                                       "in a window of its own");
            return chosen;
        }
        state = home + QStringLiteral("/.local/state");
    }
    const QString own = QDir::cleanPath(state + QStringLiteral("/corvelantine/runtime-") + hostPart());
    makeFolders(own);
    tighten(own);
    if (const QString why = unusable(own); !why.isEmpty()) {
        chosen.note_ = QStringLiteral("%1, and %2 cannot be used either: %3; this copy runs on its own, and a second "
                                      "start opens its file in a window of its own")
                           .arg(passedOver, own, why);
        return chosen;
    }
    chosen.path_ = own;
    chosen.note_ = QStringLiteral("%1; the lock and the hand-off socket are kept in %2").arg(passedOver, own);
    return chosen;
}

QString RuntimeFolder::lockPath() const
{
    return path_.isEmpty() ? QString() : path_ + QLatin1Char('/') + kLockName;
}

QString RuntimeFolder::socketPath() const
{
    return path_.isEmpty() ? QString() : path_ + QLatin1Char('/') + kSocketName;
}

} // namespace corv
