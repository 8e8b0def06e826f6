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
    return lock_.isLocked() || lock_.tryLock(0);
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
