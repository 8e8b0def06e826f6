// Only one copy of the program runs at a time. The lock is an advisory lock the
// system drops when its holder ends, so a copy that crashed does not block the
// next start.
#pragma once

#include <QString>

namespace corv {

class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False only when another copy holds the lock.
    bool tryAcquire();
    static QString defaultLockPath();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace corv
