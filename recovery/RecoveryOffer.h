// At start, and before a list handed to the program is opened: the recovery
// copies an earlier run left behind. A copy that cannot be read is set aside and
// reported; one older than its list file (saved later by another copy of the
// program) is set aside unasked; about each other one the user is asked whether
// to recover it, discard it or decide later.
#pragma once

#include "model/ListState.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryLock.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace corv {

class MessageService;

class RecoveryOffer {
public:
    // What a copy holds, ready to be put in the window.
    struct Recovered {
        QString listPath; // empty: an untitled list
        ListState state;
        std::optional<std::string> planBytes;
        QString file;      // the copy itself, to be removed once the list is kept again
        RecoveryLock lock; // held on the copy while it is being dealt with
    };
    // Puts the recovered list in the window; false when that did not happen (the
    // user kept the list there), and the copy stays where it is.
    using Recover = std::function<bool(Recovered &)>;

    enum class Outcome { NoCopy, Recovered, Discarded, Kept };

    RecoveryOffer(RecoveryFolder &folder, MessageService &messages, QWidget *parent);

    // Looks in the folder (again): reports and sets aside what cannot be read,
    // sets aside the copies older than their lists.
    void look();
    // Asks about the copy of the list at `listPath`, if one was found.
    Outcome offerFor(const QString &listPath, const Recover &recover);
    // Asks about every copy found and not yet asked about, newest first.
    void offerAll(const Recover &recover);

    // The question's text for a copy.
    static QString questionText(const QString &listPath, qint64 changedAtMs);

private:
    struct Left {
        RecoveryFolder::Found found;
        ListState state;
    };
    Outcome ask(Left &left, const Recover &recover);
    void reportUnreadable(const RecoveryFolder::Found &found, const QString &reason);

    RecoveryFolder &folder_;
    MessageService &messages_;
    QWidget *parent_;
    std::vector<Left> left_;
};

} // namespace corv
