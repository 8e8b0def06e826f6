// The folder the recovery copies live in ($XDG_STATE_HOME/corvelantine, by default
// ~/.local/state/corvelantine): made private to the user and checked before any
// copy is written to it or read from it, and the copies found in it.
//
// A running copy of the program keeps its recovery copy as `<id>.recovery` and
// holds `<id>.lock` while it runs, so several copies never write over each other's
// and none offers a copy another still keeps. A copy set aside is renamed to
// `<id>.recovery.older` (its list was saved after it) or `<id>.recovery.unreadable`.
#pragma once

#include "recovery/RecoveryCopy.h"
#include "recovery/RecoveryLock.h"

#include <QString>

#include <vector>

namespace corv {

class RecoveryFolder {
public:
    explicit RecoveryFolder(QString path = defaultPath());

    static QString defaultPath();
    const QString &path() const { return path_; }

    // Makes the folder (mode 0700) or checks the one there: a folder, not a link,
    // the user's own, its mode narrowed to 0700. False with errorString() set.
    bool prepare();
    const QString &errorString() const { return error_; }

    QString copyPath(const QString &id) const;
    QString lockPath(const QString &id) const;
    // A name no other copy of the program picks.
    static QString newId();

    struct Found {
        QString id;
        QString file;
        RecoveryLock lock; // held until the copy is dealt with
        recovery::ReadStatus status = recovery::ReadStatus::NotACopy;
        QString openError; // set when the file could not be read at all
        recovery::RecoveryCopy copy;
        bool readable() const { return openError.isEmpty() && status == recovery::ReadStatus::Ok; }
    };
    // Every copy that no running copy of the program keeps, read, newest first.
    // Leftovers of a write cut short (temporary files, locks without a copy) that
    // nothing holds are removed on the way.
    std::vector<Found> findLeftCopies();

    // Renames a copy out of the way, kept for a person to look at, to
    // `<file>.<why>` (a number added when that name is taken). The new path, or
    // empty when it could not be renamed.
    static QString setAside(const QString &file, const QString &why);

private:
    QString path_;
    QString error_;
};

} // namespace corv
