// Only one copy of the program runs at a time. The lock names its owner's process,
// so a lock left behind by a copy that crashed does not block the next start.
#pragma once

#include <QLockFile>
#include <QString>

namespace corv {

class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());
    // False only when another copy holds the lock.
    bool tryAcquire();
    static QString defaultLockPath();

private:
    QLockFile lock_;
};

} // namespace corv
