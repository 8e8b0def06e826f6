// Keeps a recovery copy of the list while it has unsaved changes: taken from the
// list on the window's thread (the list file's bytes, a copy of memory), written
// by RecoveryWriter on its own thread no later than a second or two after a
// change, removed once nothing is unsaved or the user gives the changes up.
#pragma once

#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryLock.h"
#include "recovery/RecoverySchedule.h"
#include "recovery/RecoveryWriter.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corv {

class RecoveryKeeper : public QObject, private GuestListObserver, private EditHistoryObserver {
    Q_OBJECT
public:
    struct Hooks {
        // The file the list was opened from or saved to; empty for a new list.
        std::function<QString()> listPath;
        // What a Save would write to the plan file; none while there is no plan file.
        std::function<std::optional<std::string>()> planBytes;
        // A write failed (the reason to show) or, with an empty text, works again.
        std::function<void(const QString &)> showProblem;
    };

    RecoveryKeeper(GuestList &list, RecoveryFolder &folder, Hooks hooks, QObject *parent = nullptr);
    // A change not yet written is written before the program ends.
    ~RecoveryKeeper() override;

    // A copy an earlier run left, now recovered into the list: it stays until
    // this program's own copy of the list is written, then goes.
    void inherit(const QString &file, RecoveryLock lock);
    // The user gave the unsaved changes up (Quit or closing without saving).
    void discard();
    // Something a Save writes changed beside the list (the plan).
    void otherChange();

    // Takes the list for a write now, as the timer does once a write is due
    // (nothing when nothing is unsaved). Public so its cost can be measured.
    void writeNow();

    // Where this program keeps its copy; empty before the first write.
    QString copyFile() const;
    RecoveryWriter &writer() { return writer_; }

signals:
    void copyWritten();
    void copyRemoved();
    // As given to Hooks::showProblem.
    void problemShown(const QString &text);

private:
    void operationDone() override { update(); }
    void historyChanged() override { update(); }
    void update();
    void arm();
    void removeAll();
    void finished(quint64 job, bool ok, const QString &reason);
    void showProblem(const QString &text);
    QStringList inheritedFiles() const;
    static RecoverySchedule::Ms now();

    GuestList &list_;
    RecoveryFolder &folder_;
    Hooks hooks_;
    RecoveryWriter writer_;
    RecoverySchedule schedule_;
    QTimer timer_;
    QString id_;
    RecoveryLock lock_;
    struct Inherited {
        QString file;
        RecoveryLock lock;
    };
    std::vector<Inherited> inherited_;
    bool unsaved_ = false;    // as the list was when last looked at
    bool copyOnDisk_ = false; // a write was asked for since the last removal
    qint64 changedAtMs_ = 0;  // wall-clock time of the last change
    qint64 baseModifiedNs_ = 0;
    quint64 latest_ = 0; // the job whose outcome counts
    bool latestIsWrite_ = false;
    bool problemShown_ = false;
};

} // namespace corv
