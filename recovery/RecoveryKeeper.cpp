/*
 * Turns change notices from the list and its edit history into timed writes of a recovery copy,
 * and into the copy's removal once nothing is unsaved. Notices lead to update(), which records the
 * change and arms a single-shot timer; the timer runs writeNow(), which gathers the bytes on this
 * thread and hands them to the writer. The outcome comes back to finished() under a job number,
 * and only the one matching latest_ counts. Copies recovered from an earlier run stay locked in
 * inherited_ until a job succeeds.
 */
#include "recovery/RecoveryKeeper.h"

#include "listfile/ListFileFormat.h"
#include "listfile/ListFileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <sys/stat.h>

namespace corv {

namespace {

// The list file's modification time now, in nanoseconds; 0 when there is none.
qint64 modifiedNs(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

RecoveryKeeper::RecoveryKeeper(GuestList &list, RecoveryFolder &folder, Hooks hooks, QObject *parent)
    : QObject(parent), list_(list), folder_(folder), hooks_(std::move(hooks))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&writer_, &RecoveryWriter::written, this, [this](quint64 job) { finished(job, true, {}); });
    connect(&writer_, &RecoveryWriter::writeFailed, this,
            [this](quint64 job, const QString &reason) { finished(job, false, reason); });
    list_.addObserver(this);
    if (list_.history())
        list_.history()->addObserver(this);
    update();
}

RecoveryKeeper::~RecoveryKeeper()
{
    if (list_.history())
        list_.history()->removeObserver(this);
    list_.removeObserver(this);
    // The observers are gone by now, so no notice can start another write. due() has a value when
    // a change or a failed write still awaits its turn.
    if (unsaved_ && schedule_.due())
        writeNow();
    // Blocks without running this thread's event loop, so finished() does not hear of the last
    // job; the checks below look at the disk instead.
    writer_.waitUntilIdle();
    // The copies the writer removed leave their locks behind otherwise.
    for (Inherited &i : inherited_) {
        if (QFileInfo::exists(i.file))
            i.lock.release();
        else
            i.lock.removeAndRelease();
    }
    // When the copy is still on disk its lock file stays too, and the lock itself ends with lock_.
    if (lock_.held() && !QFileInfo::exists(folder_.copyPath(id_)))
        lock_.removeAndRelease();
}

RecoverySchedule::Ms RecoveryKeeper::now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString RecoveryKeeper::copyFile() const
{
    return id_.isEmpty() ? QString() : folder_.copyPath(id_);
}

void RecoveryKeeper::inherit(const QString &file, RecoveryLock lock)
{
    inherited_.push_back({file, std::move(lock)});
    update();
}

void RecoveryKeeper::otherChange()
{
    update();
}

void RecoveryKeeper::update()
{
    if (!list_.dataChanged()) {
        // Ready before the first change, so that change's write allocates nothing here.
        const ListState &s = list_.state();
        writer_.prepareRoom(listfile::kRecordsOffset + listfile::kGuestRecordSize * s.guests.size() +
                            listfile::kReserveRecordSize * kMaxReserves + listfile::kMealRecordSize * kMaxMeals);
        if (unsaved_ || copyOnDisk_ || !inherited_.empty())
            removeAll();
        unsaved_ = false;
        return;
    }
    // Read only at the first change after a saved state: a later reading could pick up a save made
    // by another program and hide it from the comparison done when the copy is offered.
    if (!unsaved_)
        baseModifiedNs_ = modifiedNs(hooks_.listPath ? hooks_.listPath() : QString());
    unsaved_ = true;
    changedAtMs_ = QDateTime::currentMSecsSinceEpoch();
    schedule_.changed(now());
    // A timer already running is set for an earlier unwritten change, and this one joins that
    // write.
    if (!timer_.isActive())
        arm();
}

void RecoveryKeeper::discard()
{
    unsaved_ = false;
    removeAll();
}

void RecoveryKeeper::removeAll()
{
    // The removal becomes the latest job, so the outcome of a write still under way is ignored,
    // and the writer's one thread deletes that write's file after finishing it. id_ and the lock
    // stay for the next write.
    schedule_.clean();
    timer_.stop();
    QStringList files = inheritedFiles();
    if (!id_.isEmpty())
        files.prepend(folder_.copyPath(id_));
    copyOnDisk_ = false;
    latest_ = writer_.remove(files);
    latestIsWrite_ = false;
}

QStringList RecoveryKeeper::inheritedFiles() const
{
    QStringList files;
    for (const Inherited &i : inherited_)
        files << i.file;
    return files;
}

void RecoveryKeeper::arm()
{
    const std::optional<RecoverySchedule::Ms> due = schedule_.due();
    if (!due) {
        timer_.stop();
        return;
    }
    // With a write taken at 9600 and a change at 10000, due() gives 10600 and the timer runs for
    // 600 ms; a time already past becomes 0.
    timer_.start(int(std::max<RecoverySchedule::Ms>(0, *due - now())));
}

void RecoveryKeeper::writeNow()
{
    if (!list_.dataChanged())
        return;
    QString problem;
    // Tried again with a new id until a lock is held. id_ is set only along with its lock, so no
    // copy is written under a name that is not locked.
    if (!lock_.held()) {
        if (!folder_.prepare())
            problem = folder_.errorString();
        else {
            const QString id = RecoveryFolder::newId();
            if (lock_.tryLock(folder_.lockPath(id)))
                id_ = id;
            else
                problem = QStringLiteral("cannot lock '%1'").arg(folder_.lockPath(id));
        }
    }
    recovery::RecoveryCopy copy;
    if (problem.isEmpty()) {
        ListFileWriter writer;
        copy.listBytes = writer_.takeRoom();
        if (!writer.toBytes(list_.state(), copy.listBytes))
            problem = QString::fromStdString(writer.errorString());
    }
    if (!problem.isEmpty()) {
        // No job was submitted, so latest_ is set to 0 to let this direct call through the check
        // in finished(), which schedules the retry.
        schedule_.taken(now());
        latest_ = 0;
        finished(0, false, problem);
        return;
    }
    copy.listPath = QFile::encodeName(hooks_.listPath ? hooks_.listPath() : QString()).toStdString();
    copy.changedAtMs = changedAtMs_;
    copy.baseModifiedNs = baseModifiedNs_;
    if (hooks_.planBytes)
        copy.planBytes = hooks_.planBytes();
    schedule_.taken(now());
    copyOnDisk_ = true;
    // The writer deletes the inherited files only after the new copy is saved, so a failed write
    // leaves them in place.
    latest_ = writer_.write(folder_.copyPath(id_), std::move(copy), inheritedFiles());
    latestIsWrite_ = true;
    // Nothing is due after taken(), so this stops a timer left pending by a direct call.
    arm();
}

void RecoveryKeeper::showProblem(const QString &text)
{
    if (hooks_.showProblem)
        hooks_.showProblem(text);
    emit problemShown(text);
}

void RecoveryKeeper::finished(quint64 job, bool ok, const QString &reason)
{
    if (job != latest_)
        return; // a newer job follows; its outcome is the one that counts
    if (!ok) {
        schedule_.failed(now());
        if (!timer_.isActive())
            arm();
        // Shown once for a run of failures; the retries stay quiet until a write succeeds.
        if (!problemShown_)
            showProblem(QStringLiteral("Cannot keep a recovery copy of the changes: %1. Trying again.").arg(reason));
        problemShown_ = true;
        return;
    }
    for (Inherited &i : inherited_)
        i.lock.removeAndRelease();
    inherited_.clear();
    if (!latestIsWrite_) {
        emit copyRemoved();
        return;
    }
    // Only a copy written shows that the trouble is over.
    if (problemShown_)
        showProblem(QString());
    problemShown_ = false;
    emit copyWritten();
}

} // namespace corv
