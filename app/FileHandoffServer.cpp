/*
 * Carries a file path from a second start to the running copy over a local socket, and holds both
 * ends. The sending end blocks: under one deadline it checks the folder and the socket, connects,
 * checks the peer's user, writes one request and waits for the answer. The receiving end runs from
 * the event loop: each accepted socket gathers its bytes until openrequest::decode settles them,
 * then the answer goes out before the path is emitted. Both ends share the folder check, the peer
 * check and the answer's bytes.
 */
#include "app/FileHandoffServer.h"

#include "app/OpenRequest.h"
#include "app/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corv {

namespace {

const QByteArray kTaken = QByteArrayLiteral("OK\n");
constexpr int kClientTimeoutMs = 5000;

// The socket and its folder are already limited to their owner; this also
// refuses a process of another user behind them should either ever be loosened.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    // SO_PEERCRED gives the credentials the kernel recorded for the other end, not anything the
    // peer sent. Whatever fails here counts as another user.
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == geteuid();
}

QString folderRefusal(const QString &socketPath)
{
    const QString folder = QFileInfo(socketPath).absolutePath();
    const QString why = RuntimeFolder::whyNotPrivate(folder);
    return why.isEmpty() ? QString() : QStringLiteral("the folder %1 is not private: %2").arg(folder, why);
}

// Missing is worth another try until the deadline; Refused ends the hand-over at once.
enum class Socket { Ready, Missing, Refused };

// Whether the path is a socket of this user's in a private folder; a missing one
// may still come, from a copy that holds the lock and is about to listen.
Socket checkSocket(const QString &socketPath, QString &why)
{
    // The caller relies on why being empty exactly when the result is Ready.
    why = folderRefusal(socketPath);
    if (!why.isEmpty())
        return Socket::Refused;
    struct stat st {};
    // lstat does not follow a link, so a link at the path fails the socket test below even if it
    // leads to a socket.
    if (::lstat(QFile::encodeName(socketPath).constData(), &st) != 0) {
        // Copied at once, since the string calls that follow may change errno.
        const int error = errno;
        if (error == ENOENT) {
            why = QStringLiteral("nothing listens on %1").arg(socketPath);
            return Socket::Missing;
        }
        why = QStringLiteral("%1: %2").arg(socketPath, QString::fromLocal8Bit(std::strerror(error)));
        return Socket::Refused;
    }
    if (!S_ISSOCK(st.st_mode)) {
        why = QStringLiteral("%1 is not a socket").arg(socketPath);
        return Socket::Refused;
    }
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("%1 belongs to another user (uid %2)").arg(socketPath).arg(st.st_uid);
        return Socket::Refused;
    }
    return Socket::Ready;
}

bool handOver(const QString &socketPath, const QString &absolutePath, int timeoutMs, QString &why)
{
    const std::string request = openrequest::encode(QFile::encodeName(absolutePath).toStdString());
    if (request.empty()) {
        why = QStringLiteral("its path cannot be sent");
        return false;
    }
    // One budget for connecting, writing and reading together: if connecting takes 3000 of 5000
    // ms, 2000 are left for the rest.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running copy may hold the lock a moment before it listens.
    for (;;) {
        if (checkSocket(socketPath, why) == Socket::Refused)
            return false;
        if (why.isEmpty()) {
            socket.connectToServer(socketPath);
            if (socket.waitForConnected(int(deadline.remainingTime())))
                break;
            why = QStringLiteral("the running copy does not answer (%1)").arg(socket.errorString());
            // Back to the unconnected state, so that the next round can connect again.
            socket.abort();
        }
        // Tested after the attempt, so even a timeout of 0 gets one try.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    if (!peerIsThisUser(&socket)) {
        why = QStringLiteral("the process listening on %1 is another user's").arg(socketPath);
        socket.abort();
        return false;
    }
    // Set ahead for both failing returns below.
    why = QStringLiteral("the running copy does not answer");
    socket.write(request.data(), qint64(request.size()));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray answer;
    // The answer may come in pieces, such as "O" and then "K\n".
    while (answer.size() < kTaken.size() && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    // The other end closes right after answering, which can end the wait with bytes still unread.
    if (answer.size() < kTaken.size())
        answer += socket.readAll();
    if (answer != kTaken)
        return false;
    why.clear();
    return true;
}

} // namespace

FileHandoffServer::FileHandoffServer(QObject *parent) : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &FileHandoffServer::accept);
}

bool FileHandoffServer::listen(const QString &socketPath)
{
    // Only in a private folder is whatever sits at the path our own to replace.
    error_ = folderRefusal(socketPath);
    if (!error_.isEmpty())
        return false;
    // A socket file left at the path would make listen() fail with the address in use.
    QLocalServer::removeServer(socketPath);
    if (server_->listen(socketPath))
        return true;
    error_ = server_->errorString();
    return false;
}

QString FileHandoffServer::errorString() const
{
    return error_;
}

void FileHandoffServer::accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A peer that never finishes its request is dropped.
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that came before readyRead was connected raise no signal of their own.
        readFrom(socket);
    }
}

void FileHandoffServer::readFrom(QLocalSocket *socket)
{
    QByteArray received = socket->property("received").toByteArray();
    // Holds at most one byte more than the longest request, enough for decode to see that it is
    // too long. With kMaxRequest at 4122 and 100 bytes kept, this reads up to 4023.
    received += socket->read(qint64(openrequest::kMaxRequest) + 1 - received.size());
    const openrequest::Decoded d = openrequest::decode(std::string_view(received.constData(), size_t(received.size())));
    switch (d.status) {
    case openrequest::Status::Incomplete:
        socket->setProperty("received", received);
        return;
    case openrequest::Status::Invalid:
        socket->abort();
        return;
    case openrequest::Status::Complete:
        break;
    }
    socket->setProperty("received", QByteArray());
    // Answered before the signal, because opening the file may take longer than the sender waits.
    // The answer therefore means that the path was received, not that the file is open.
    socket->write(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    emit fileRequested(QFile::decodeName(QByteArray::fromStdString(d.path)));
}

bool handFileToRunningCopy(const QString &socketPath, const QString &absolutePath, int timeoutMs, QString *why)
{
    QString reason;
    const bool taken = handOver(socketPath, absolutePath, timeoutMs, reason);
    if (why)
        *why = reason;
    return taken;
}

} // namespace corv
