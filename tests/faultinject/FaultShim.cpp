// Loaded with LD_PRELOAD, makes file writes fail on purpose, as a full or failing
// disk does, for files in one folder only. Inert unless CORV_FAULT_DIR is set.
//
//   CORV_FAULT_DIR=/abs/folder   the folder whose files are affected (canonical path)
//   CORV_FAULT_WRITE_AT=N        a write fails once the file offset reaches N bytes;
//                                a write that straddles N is cut short at N
//   CORV_FAULT_WRITE_ERRNO=EIO   the write's error (ENOSPC unless given)
//   CORV_FAULT_SYNC=1            fsync and fdatasync fail with EIO
//   CORV_FAULT_FOLDER_SYNC=1     fsync of the folder itself fails with EIO
//   CORV_FAULT_RENAME=1          renaming onto a file in the folder fails with EIO
//   CORV_FAULT_CLOSE=1           close closes but reports EIO, as NFS can
//
// The settings are read at every call, so a test can change them between saves.
// Whatever the settings, the shim records the permissions every file created in
// the folder had from its creation on (corv_fault_shim_created_modes).
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

const char *setting(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool inFaultDir(std::string_view path)
{
    const char *dir = setting("CORV_FAULT_DIR");
    if (!dir)
        return false;
    const std::string_view d(dir);
    return path.size() > d.size() && path.substr(0, d.size()) == d && path[d.size()] == '/';
}

// The path a descriptor was opened with; empty when unknown.
std::string pathOf(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

bool fdInFaultDir(int fd)
{
    return setting("CORV_FAULT_DIR") && inFaultDir(pathOf(fd));
}

bool fdIsFaultDir(int fd)
{
    const char *dir = setting("CORV_FAULT_DIR");
    return dir && pathOf(fd) == dir;
}

// A name as an *at call sees it, made absolute.
std::string pathAt(int dirFd, const char *name)
{
    if (!name || name[0] == '/' || dirFd == AT_FDCWD)
        return name ? std::string(name) : std::string();
    return pathOf(dirFd) + '/' + name;
}

unsigned createdModes = 0;

void noteCreated(const std::string &path, int flags, mode_t mode)
{
    if ((flags & O_CREAT) == 0 || !inFaultDir(path))
        return;
    const mode_t mask = umask(0);
    umask(mask);
    createdModes |= unsigned(mode & ~mask & 07777);
}

bool flag(const char *name)
{
    const char *v = setting(name);
    return v && std::strcmp(v, "0") != 0;
}

int writeErrno()
{
    const char *v = setting("CORV_FAULT_WRITE_ERRNO");
    return v && std::strcmp(v, "EIO") == 0 ? EIO : ENOSPC;
}

} // namespace

extern "C" {

// Lets a test check that the shim is really loaded.
int corv_fault_shim_loaded()
{
    return 1;
}

// The permission bits any file created in the folder had at its creation, taken
// together; reading them starts a new record.
unsigned corv_fault_shim_created_modes()
{
    const unsigned modes = createdModes;
    createdModes = 0;
    return modes;
}

int open(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, unsigned));
        va_end(args);
    }
    noteCreated(pathAt(AT_FDCWD, path), flags, mode);
    return next(path, flags, mode);
}

int openat(int dirFd, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, unsigned));
        va_end(args);
    }
    noteCreated(pathAt(dirFd, path), flags, mode);
    return next(dirFd, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, unsigned));
        va_end(args);
    }
    noteCreated(pathAt(AT_FDCWD, path), flags, mode);
    return next(path, flags, mode);
}

int openat64(int dirFd, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, unsigned));
        va_end(args);
    }
    noteCreated(pathAt(dirFd, path), flags, mode);
    return next(dirFd, path, flags, mode);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    const char *at = setting("CORV_FAULT_WRITE_AT");
    if (at && count > 0 && fdInFaultDir(fd)) {
        const off_t limit = off_t(std::strtoll(at, nullptr, 10));
        const off_t offset = lseek(fd, 0, SEEK_CUR);
        if (offset >= limit) {
            errno = writeErrno();
            return -1;
        }
        if (offset + off_t(count) > limit)
            count = size_t(limit - offset);
    }
    return next(fd, buf, count);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    if ((flag("CORV_FAULT_SYNC") && fdInFaultDir(fd)) || (flag("CORV_FAULT_FOLDER_SYNC") && fdIsFaultDir(fd))) {
        errno = EIO;
        return -1;
    }
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    if (flag("CORV_FAULT_SYNC") && fdInFaultDir(fd)) {
        errno = EIO;
        return -1;
    }
    return next(fd);
}

int close(int fd)
{
    static const auto next = real<int (*)(int)>("close");
    const bool fail = flag("CORV_FAULT_CLOSE") && fdInFaultDir(fd);
    const int result = next(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    if (flag("CORV_FAULT_RENAME") && inFaultDir(to)) {
        errno = EIO;
        return -1;
    }
    return next(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    if (flag("CORV_FAULT_RENAME") && inFaultDir(pathAt(toDir, to))) {
        errno = EIO;
        return -1;
    }
    return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    if (flag("CORV_FAULT_RENAME") && inFaultDir(pathAt(toDir, to))) {
        errno = EIO;
        return -1;
    }
    return next(fromDir, from, toDir, to, flags);
}

} // extern "C"
