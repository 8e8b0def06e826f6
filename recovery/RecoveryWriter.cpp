#include "recovery/RecoveryWriter.h"

#include "listfile/ListFileSaver.h"

#include <QFile>
#include <QMetaObject>

#include <unistd.h>

namespace corv {

RecoveryWriter::RecoveryWriter(QObject *parent) : QObject(parent), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

quint64 RecoveryWriter::write(const QString &target, recovery::RecoveryCopy copy, const QStringList &thenRemove)
{
    Job job;
    job.target = target;
    job.copy = std::move(copy);
    job.remove = thenRemove;
    return submit(std::move(job));
}

quint64 RecoveryWriter::remove(const QStringList &files)
{
    Job job;
    job.remove = files;
    return submit(std::move(job));
}

quint64 RecoveryWriter::submit(Job job)
{
    quint64 serial;
    {
        std::lock_guard lock(mutex_);
        serial = job.serial = ++serial_;
        waiting_ = std::move(job);
    }
    wake_.notify_all();
    return serial;
}

void RecoveryWriter::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !waiting_; });
}

void RecoveryWriter::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (!waiting_)
                return;
            job = std::move(*waiting_);
            waiting_.reset();
            busy_ = true;
        }
        bool ok = true;
        QString reason;
        if (!job.target.isEmpty()) {
            ListFileSaver saver;
            ok = saver.saveBytes(job.target, recovery::encode(job.copy), 0600);
            reason = saver.errorString();
        }
        if (ok)
            for (const QString &file : job.remove)
                ::unlink(QFile::encodeName(file).constData());
        const quint64 serial = job.serial;
        QMetaObject::invokeMethod(
            this,
            [this, serial, ok, reason] {
                if (ok)
                    emit written(serial);
                else
                    emit writeFailed(serial, reason);
            },
            Qt::QueuedConnection);
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

} // namespace corv
