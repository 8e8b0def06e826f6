// Another local user's stand-in for a running copy (tests/helpers/DecoyHelper.cpp)
// run as nobody: it holds the lock and listens on the socket in each folder given,
// and tells what it was handed. Taking another user's identity needs root, as in
// CI; check canRun() first.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace corv::test {

class AnotherUsersCopy {
public:
    static bool canRun() { return ::geteuid() == 0; }
    static uid_t uid()
    {
        const passwd *entry = ::getpwnam("nobody");
        return entry ? entry->pw_uid : uid_t(65534);
    }

    // helper: the built decoy_helper; reachable: a folder nobody can reach, where a
    // copy of it is put (a build folder under /root is closed to nobody).
    AnotherUsersCopy(const QString &helper, const QString &reachable, const QStringList &folders)
    {
        const QString program = reachable + QStringLiteral("/decoy_helper");
        QFile::remove(program);
        if (!QFile::copy(helper, program) ||
            !QFile::setPermissions(program, QFile::permissions(program) | QFile::ReadOther | QFile::ExeOther)) {
            error_ = QStringLiteral("cannot copy %1 to %2").arg(helper, program);
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LD_PRELOAD"));
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral("setpriv"),
                       QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} + folders);
        while (!output_.contains(QStringLiteral("ready\n")) && process_.waitForReadyRead(30000))
            output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        if (!output_.contains(QStringLiteral("ready\n")))
            error_ = QStringLiteral("the decoy did not come up: %1%2")
                         .arg(output_, QString::fromLocal8Bit(process_.readAllStandardError()));
    }
    ~AnotherUsersCopy()
    {
        process_.kill();
        process_.waitForFinished();
    }
    AnotherUsersCopy(const AnotherUsersCopy &) = delete;
    AnotherUsersCopy &operator=(const AnotherUsersCopy &) = delete;

    // Empty once it holds its locks and listens.
    QString error() const { return error_; }

    // What it printed after "ready": "got PATH" for each file handed to it,
    // "closed" for a peer that left without handing one.
    QStringList events()
    {
        output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        QStringList lines = output_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeAll(QStringLiteral("ready"));
        return lines;
    }

    // Waits until it has told of one more connection than it had before.
    bool waitForEvent(qsizetype seen, int timeoutMs = 20000)
    {
        while (events().size() <= seen)
            if (!process_.waitForReadyRead(timeoutMs))
                return false;
        return true;
    }

private:
    QProcess process_;
    QString output_;
    QString error_;
};

} // namespace corv::test
