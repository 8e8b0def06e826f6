// The running copy's end of the hand-over: a local socket in the user's private
// runtime folder (RuntimeFolder) on which a second start sends the file it was
// given. Both ends make sure the other is the same user.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace corv {

class FileHandoffServer : public QObject {
    Q_OBJECT
public:
    explicit FileHandoffServer(QObject *parent = nullptr);

    // Takes the socket path over, replacing a socket left by a copy that crashed:
    // call it only while holding the single-instance lock. Refused when the
    // socket's folder is not private.
    bool listen(const QString &socketPath);
    QString errorString() const;

signals:
    // A well-formed request from the same user: open this absolute path.
    void fileRequested(const QString &path);

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    QLocalServer *server_;
    QString error_;
};

// The second start's end: hands the file to the running copy and waits until it
// has taken it. Only a socket of this user's in a private folder, served by a
// process of this user's, is handed anything. False, with why in *why, when no
// such copy took the file.
bool handFileToRunningCopy(const QString &socketPath, const QString &absolutePath, int timeoutMs = 5000,
                           QString *why = nullptr);

} // namespace corv
