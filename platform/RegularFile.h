// Opens a file for reading only when it is a regular file. A FIFO, device, socket
// or folder is refused at once: opening a FIFO to read would wait for a writer,
// on the window's thread, for ever.
#pragma once

#include <QFile>
#include <QString>

namespace corv {

class RegularFile {
public:
    // False, with errorString() set, when `path` cannot be opened or is not a
    // regular file. Links are followed: what is checked is the file they lead to.
    bool open(const QString &path);
    QFile &file() { return file_; }
    // The reason in the words of the system's error messages.
    const QString &errorString() const { return error_; }
    // The path leads to nothing (a file gone, a link to nothing).
    bool missing() const { return missing_; }

private:
    bool fail(int error);
    bool refuseNotRegular();

    QFile file_;
    QString error_;
    bool missing_ = false;
};

} // namespace corv
