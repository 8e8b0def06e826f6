// Another user's stand-in for a running copy, for the tests that plant one:
// decoy_helper FOLDER... makes each folder if it is missing, holds the lock and
// listens on the socket in it, both open to everyone, and answers every request
// as a running copy that took the file does. Prints "ready" once all is in
// place, then for each connection "got PATH" for a request, or "closed" when the
// peer left without sending one. Runs until it is ended; exits 1 when something
// could not be planted, 2 on wrong use.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kHeader = sizeof "CORVELANTINE-OPEN/1\n00000\n" - 1;

bool complete(const std::string &got)
{
    return got.size() >= kHeader &&
           got.size() >= kHeader + std::strtoul(got.substr(kHeader - 6, 5).c_str(), nullptr, 10);
}

int fail(const std::string &what)
{
    std::fprintf(stderr, "decoy_helper: %s: %s\n", what.c_str(), std::strerror(errno));
    return 1;
}

void serve(int listener)
{
    const int peer = ::accept(listener, nullptr, nullptr);
    if (peer < 0)
        return;
    std::string got;
    char buffer[8192];
    pollfd wait{peer, POLLIN, 0};
    while (!complete(got) && ::poll(&wait, 1, 10000) > 0) {
        const ssize_t n = ::read(peer, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
    }
    if (got.empty()) {
        std::puts("closed");
    } else {
        std::printf("got %s\n", complete(got) ? got.substr(kHeader).c_str() : got.c_str());
        const ssize_t written = ::write(peer, "OK\n", 3);
        (void)written;
    }
    std::fflush(stdout);
    ::close(peer);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<pollfd> listeners;
    for (int i = 1; i < argc; ++i) {
        const std::string folder = argv[i];
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(folder);
        const std::string lock = folder + "/corvelantine.lock";
        const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (held < 0 || ::fchmod(held, 0666) != 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0)
            return fail(lock);
        const std::string path = folder + "/corvelantine.socket";
        ::unlink(path.c_str());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return fail(path);
        std::memcpy(address.sun_path, path.c_str(), path.size());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::chmod(path.c_str(), 0777) != 0 || ::listen(listener, 8) != 0)
            return fail(path);
        listeners.push_back({listener, POLLIN, 0});
    }
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        if (::poll(listeners.data(), listeners.size(), -1) < 0 && errno != EINTR)
            return fail("poll");
        for (pollfd &listener : listeners)
            if (listener.revents & POLLIN)
                serve(listener.fd);
    }
}
