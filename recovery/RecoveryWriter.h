// Writes recovery copies on a thread of its own, through the checked saver, so
// the window never waits for the disk. One job waits at most: a newer one takes
// its place, and a removal takes the place of a write not yet begun.
#pragma once

#include "recovery/RecoveryCopy.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace corv {

class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    explicit RecoveryWriter(QObject *parent = nullptr);
    // Finishes the job begun and the one waiting, then ends the thread.
    ~RecoveryWriter() override;

    // Writes the copy to `target`; once it is there, removes the files of
    // `thenRemove`. Returns the job's number, as the signals give it.
    quint64 write(const QString &target, recovery::RecoveryCopy copy, const QStringList &thenRemove = {});
    // Removes the files, after the write in progress if there is one.
    quint64 remove(const QStringList &files);
    // Waits until nothing is waiting or in progress (for the end of the program and tests).
    void waitUntilIdle();

    // Room for the next copy's list bytes, made and touched on the writer's thread
    // so that filling it costs the window's thread no allocation: the bytes of the
    // copy written last, or room for `bytes` asked for with prepareRoom. May be
    // empty (nothing ready yet).
    std::string takeRoom();
    void prepareRoom(size_t bytes);

signals:
    // Queued to the thread the writer lives in, for every job in the order given.
    void written(quint64 job);
    void writeFailed(quint64 job, const QString &reason);

private:
    struct Job {
        quint64 serial = 0;
        QString target; // empty: only remove
        recovery::RecoveryCopy copy;
        QStringList remove;
    };
    void run();
    quint64 submit(Job job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> waiting_;
    std::string room_;
    size_t roomWanted_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    quint64 serial_ = 0;
    std::thread thread_;
};

} // namespace corv
