// The running copy's end of the hand-over: a local socket in the user's runtime
// folder on which a second start sends the file it was given.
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
    // call it only while holding the single-instance lock.
    bool listen(const QString &socketPath);
    QString errorString() const;

    static QString defaultSocketPath();

signals:
    // A well-formed request from the same user: open this absolute path.
    void fileRequested(const QString &path);

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    QLocalServer *server_;
};

// The second start's end: hands the file to the running copy and waits until it
// has taken it. False when no running copy answered.
bool handFileToRunningCopy(const QString &socketPath, const QString &absolutePath, int timeoutMs = 5000);

} // namespace corv
