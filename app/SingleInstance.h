// Only one copy of the program runs at a time. The lock is an advisory lock the
// system drops when its holder ends, so a copy that crashed does not block the
// next start.
#pragma once

#include <QString>

namespace corv {

class SingleInstance {
public:
    // The lock's folder must be private (RuntimeFolder): anyone who can write
    // there could hold the lock in our place.
    explicit SingleInstance(const QString &lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False only when another copy holds the lock.
    bool tryAcquire();
    // Why no lock could be made at all, after a tryAcquire() that let the copy
    // run without one; empty when it holds the lock.
    QString errorString() const { return error_; }

private:
    QString path_;
    QString error_;
    int fd_ = -1;
};

} // namespace corv
