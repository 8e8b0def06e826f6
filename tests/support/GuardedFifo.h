// A FIFO for tests of code that must never open one to read: opening it would wait
// for a writer, for ever. A watcher on a thread of its own looks for a reader; as
// soon as one has the FIFO open (or sits waiting in its open), the watcher opens
// the writing end and closes it again, so the reader gets an empty file instead of
// hanging the suite, and readerSeen() tells the test.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace corv::test {

class GuardedFifo {
public:
    explicit GuardedFifo(const QString &path) : name_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(name_.constData(), 0600) == 0;
        if (made_)
            watcher_ = std::thread([this] { watch(); });
    }
    ~GuardedFifo()
    {
        if (!made_)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    GuardedFifo(const GuardedFifo &) = delete;
    GuardedFifo &operator=(const GuardedFifo &) = delete;

    bool made() const { return made_; }
    // Someone opened the FIFO to read (and was let go).
    bool readerSeen() const { return readerSeen_; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            // Without a reader this fails with ENXIO at once; with one it succeeds.
            const int fd = ::open(name_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerSeen_ = true;
                ::close(fd);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
        }
    }

    QByteArray name_;
    bool made_ = false;
    std::atomic<bool> readerSeen_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace corv::test
