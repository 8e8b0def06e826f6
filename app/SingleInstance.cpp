#include "app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace corv {

SingleInstance::SingleInstance(const QString &lockPath) : lock_(lockPath)
{
    // Never stale by age: only a lock whose owner is gone is taken over.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire()
{
    if (lock_.isLocked() || lock_.tryLock(0))
        return true;
    // Only a lock held by a live copy means "already running". A lock that cannot
    // be made at all (an unwritable folder) must not keep the program from starting.
    return lock_.error() != QLockFile::LockFailedError;
}

QString SingleInstance::defaultLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QStringLiteral("/corvelantine.lock");
}

} // namespace corv
