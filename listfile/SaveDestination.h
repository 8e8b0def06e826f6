// Where a save writes: finds the folder and name a path leads to, following links
// as opening the path would, except a link another user could have planted or can
// change. The folder is held open, so it cannot be swapped for another while the
// save goes on.
#pragma once

#include <QByteArray>
#include <QString>

namespace corv {

class SaveDestination {
public:
    SaveDestination() = default;
    ~SaveDestination();
    SaveDestination(const SaveDestination &) = delete;
    SaveDestination &operator=(const SaveDestination &) = delete;

    // `absolutePath` as the user named it. False, with errorString() set, when a
    // folder on the way is missing or closed, or a link is refused: one another
    // user (not root) owns, or one in a folder another user owns or may write to,
    // unless the folder's sticky bit keeps them from our own links.
    bool resolve(const QByteArray &absolutePath);

    // The folder (a path-only descriptor, usable with the *at calls) and the name
    // of the file in it, which may not exist yet.
    int folder() const { return folder_; }
    const QByteArray &name() const { return name_; }
    const QString &errorString() const { return error_; }

private:
    bool fail(int error);
    bool refuse(const QString &why, const QByteArray &link);
    bool linkTrusted(int folder, const QByteArray &name, const QByteArray &shown);
    void setFolder(int fd);

    int folder_ = -1;
    QByteArray name_;
    QString error_;
};

} // namespace corv
