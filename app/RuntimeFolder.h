// The private folder the single-instance lock and the hand-off socket live in:
// the session's runtime folder when it is really this user's alone, otherwise a
// folder of the program's own in the user's state folder. Never a folder others
// can write to: whoever could put a lock or a socket there first would be taken
// for the running copy and be handed the user's files.
#pragma once

#include <QString>
#include <QStringList>

namespace corv {

class RuntimeFolder {
public:
    // Chooses the folder from XDG_RUNTIME_DIR, XDG_STATE_HOME and HOME as they
    // are now, creating the program's own folder when it is needed.
    static RuntimeFolder locate();

    // Empty when the folder may hold the lock and the socket: a real folder (not
    // a link), this user's, mode 0700; otherwise why not, for a person to read.
    static QString whyNotPrivate(const QString &folder);

    // False when no private folder could be had: the copy then runs on its own.
    bool usable() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString lockPath() const;
    QString socketPath() const;
    // What the choice had to pass over, for the warning a start prints; empty
    // when the session's runtime folder served.
    QString note() const { return note_; }

private:
    QString path_;
    QString note_;
};

} // namespace corv
