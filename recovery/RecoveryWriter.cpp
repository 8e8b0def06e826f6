/*
 * Runs file writes and deletions on one background thread, fed through a single waiting slot under
 * mutex_. submit() numbers a job and wakes run(), which works without the mutex and posts the
 * outcome to the thread this object lives in. The same thread prepares memory for the next copy:
 * prepareRoom() asks for it, takeRoom() hands it out, and each finished job gives its buffer back.
 */
#include "recovery/RecoveryWriter.h"

#include "listfile/ListFileSaver.h"

#include <QFile>
#include <QMetaObject>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace corv {

// The thread starts in this initializer list, so the members run() uses must be declared before
// thread_.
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
        // A newer job replaces one not yet begun, whose outcome is then never reported. Each job
        // must therefore name every file that still has to go.
        waiting_ = std::move(job);
    }
    wake_.notify_all();
    return serial;
}

namespace {

// What a list grows by between two writes without asking for new room.
constexpr size_t kRoomToGrow = 64 * 1024;

// Empty, with room for `bytes` whose pages are already in memory.
void makeRoom(std::string &s, size_t bytes)
{
    if (s.capacity() < bytes) {
        std::string fresh;
        // Touching the pages here spares the thread that later fills the buffer the page faults.
        fresh.resize(bytes); // writes every page once
        s = std::move(fresh);
    }
    s.clear();
}

} // namespace

std::string RecoveryWriter::takeRoom()
{
    std::lock_guard lock(mutex_);
    return std::move(room_);
}

void RecoveryWriter::prepareRoom(size_t bytes)
{
    {
        std::lock_guard lock(mutex_);
        if (room_.capacity() >= bytes + kRoomToGrow)
            return;
        // For a list of 100000 bytes this asks for 165536, so small growth needs no new request.
        roomWanted_ = bytes + kRoomToGrow;
    }
    wake_.notify_all();
}

void RecoveryWriter::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    // Room still wanted does not count as work. The last outcome has been posted by the time this
    // returns, but not necessarily delivered.
    idle_.wait(lock, [this] { return !busy_ && !waiting_; });
}

void RecoveryWriter::run()
{
    // A background writer: woken with a copy, it must not take the processor
    // from the window's thread that woke it (batch threads do not preempt on
    // wake-up), and it yields to everything else that runs.
    sched_param batch{};
    (void)::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
    (void)::setpriority(PRIO_PROCESS, pid_t(::gettid()), 10);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_ || roomWanted_; });
            if (roomWanted_ && !waiting_) {
                const size_t wanted = std::exchange(roomWanted_, 0);
                std::string room = std::move(room_);
                busy_ = true;
                lock.unlock();
                makeRoom(room, wanted);
                lock.lock();
                if (room.capacity() > room_.capacity())
                    room_ = std::move(room);
                busy_ = false;
                idle_.notify_all();
                continue;
            }
            // Reached only when stopping with no job waiting, so a job submitted before
            // destruction is still carried out.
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
        // Deletion follows a successful save only; a job without a target counts as successful and
        // just deletes.
        if (ok)
            for (const QString &file : job.remove)
                ::unlink(QFile::encodeName(file).constData());
        // The list's bytes make the room for the next copy's.
        std::string room = std::move(job.copy.listBytes);
        makeRoom(room, room.size() + kRoomToGrow);
        {
            std::lock_guard lock(mutex_);
            // The larger buffer is kept, so a removal, which carries no list bytes, does not
            // shrink the room already prepared.
            if (room.capacity() > room_.capacity())
                room_ = std::move(room);
        }
        const quint64 serial = job.serial;
        // Posted before busy_ is cleared, so an idle writer has no outcome left to post.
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
