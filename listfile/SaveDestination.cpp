#include "listfile/SaveDestination.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corv {

namespace {

constexpr int kMaxLinks = 40; // as the kernel allows in one path

bool userOrRoot(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// A group only the user is in: the folders of a user private group are group
// writable and still only theirs.
bool privateGroup(gid_t gid, uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd *user = nullptr;
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &user) != 0 || !user)
        return false;
    const std::string name = user->pw_name;
    group gr{};
    group *g = nullptr;
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &g) != 0 || !g || name != g->gr_name)
        return false;
    for (char **member = g->gr_mem; member && *member; ++member)
        if (name != *member)
            return false;
    return true;
}

int openRoot()
{
    return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

SaveDestination::~SaveDestination()
{
    setFolder(-1);
}

void SaveDestination::setFolder(int fd)
{
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = fd;
}

bool SaveDestination::fail(int error)
{
    setFolder(-1);
    error_ = qt_error_string(error);
    return false;
}

bool SaveDestination::refuse(const QString &why, const QByteArray &link)
{
    setFolder(-1);
    error_ = QStringLiteral("'%1' is %2; a save does not follow it").arg(QFile::decodeName(link), why);
    return false;
}

// Like the kernel's protected_symlinks, and more: a link in a folder others can
// write to could be swapped for another after it was checked, so only the sticky
// bit (with a folder owner we trust) makes it safe.
bool SaveDestination::linkTrusted(int folder, const QByteArray &name, const QByteArray &shown)
{
    struct stat link {};
    struct stat dir {};
    if (::fstatat(folder, name.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(folder, &dir) != 0)
        return fail(errno);
    if (!userOrRoot(link.st_uid))
        return refuse(QStringLiteral("a link another user owns"), shown);
    const bool othersWrite =
        (dir.st_mode & S_IWOTH) != 0 || ((dir.st_mode & S_IWGRP) != 0 && !privateGroup(dir.st_gid, ::geteuid()));
    if (!userOrRoot(dir.st_uid) || (othersWrite && (dir.st_mode & S_ISVTX) == 0))
        return refuse(QStringLiteral("a link in a folder other users can change"), shown);
    return true;
}

bool SaveDestination::resolve(const QByteArray &absolutePath)
{
    error_.clear();
    name_.clear();
    // The parts still to walk, the next one last.
    std::vector<QByteArray> rest;
    auto pushParts = [&rest](const QByteArray &path) {
        const QList<QByteArray> parts = path.split('/');
        for (auto part = parts.crbegin(); part != parts.crend(); ++part)
            if (!part->isEmpty() && *part != ".")
                rest.push_back(*part);
    };
    pushParts(absolutePath);
    setFolder(openRoot());
    if (folder_ < 0)
        return fail(errno);
    QByteArray walked; // the folder reached, for messages; empty at the root
    int links = 0;
    while (!rest.empty()) {
        const QByteArray part = rest.back();
        rest.pop_back();
        const bool last = rest.empty();
        if (part == "..") {
            const int parent = ::openat(folder_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (parent < 0)
                return fail(errno);
            setFolder(parent);
            walked.truncate(qMax(qsizetype(0), walked.lastIndexOf('/')));
            continue;
        }
        struct stat st {};
        const bool exists = ::fstatat(folder_, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && !(errno == ENOENT && last))
            return fail(errno);
        if (!exists || (last && !S_ISLNK(st.st_mode))) {
            // A new file, or an existing one (or something else, which the save refuses).
            name_ = part;
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks)
                return fail(ELOOP);
            if (!linkTrusted(folder_, part, walked + '/' + part))
                return false;
            QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 4095) + 1, Qt::Uninitialized);
            const ssize_t n = ::readlinkat(folder_, part.constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return fail(errno);
            if (n >= target.size())
                return fail(ENAMETOOLONG); // grew since it was looked at
            target.truncate(qsizetype(n));
            if (target.startsWith('/')) {
                setFolder(openRoot());
                if (folder_ < 0)
                    return fail(errno);
                walked.clear();
            }
            pushParts(target);
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
        const int next = ::openat(folder_, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return fail(errno);
        struct stat opened {};
        const bool folderStill = ::fstat(next, &opened) == 0 && S_ISDIR(opened.st_mode);
        setFolder(next);
        if (!folderStill)
            return fail(ENOTDIR); // swapped for a link since it was looked at
        walked += '/' + part;
    }
    // The path names a folder: the root, through "..", or by a link to one.
    return fail(EISDIR);
}

} // namespace corv
