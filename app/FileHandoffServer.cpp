/*
 * Passes a file path from a second start to the running copy over a local socket. On the sending
 * side, handFileToRunningCopy connects, sends one encoded request and waits for the short answer
 * kTaken. On the receiving side, accept checks the peer and readFrom gathers bytes until the
 * decoder has a full request, then answers and emits fileRequested. A connection carries one
 * request, and its partial bytes are kept on the socket object itself.
 */
#include "app/FileHandoffServer.h"

#include "app/OpenRequest.h"
#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace corv {

namespace {

const QByteArray kTaken = QByteArrayLiteral("OK\n");
constexpr int kClientTimeoutMs = 5000;

// The socket is already limited to its owner; this also refuses a peer of another
// user should the file's permissions ever be loosened.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == geteuid();
}

} // namespace

FileHandoffServer::FileHandoffServer(QObject *parent) : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &FileHandoffServer::accept);
}

QString FileHandoffServer::defaultSocketPath()
{
    // Taking the folder from the lock path lets both starts arrive at the same socket.
    const QString lock = SingleInstance::defaultLockPath();
    return QFileInfo(lock).absolutePath() + QStringLiteral("/corvelantine.socket");
}

bool FileHandoffServer::listen(const QString &socketPath)
{
    QLocalServer::removeServer(socketPath);
    return server_->listen(socketPath);
}

QString FileHandoffServer::errorString() const
{
    return server_->errorString();
}

void FileHandoffServer::accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            socket->abort();
            // The disconnected signal is not connected yet, so this socket has to be deleted by
            // hand.
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A peer that never finishes its request is dropped.
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that came in before readyRead was connected raise no further signal, so they are
        // read here.
        readFrom(socket);
    }
}

void FileHandoffServer::readFrom(QLocalSocket *socket)
{
    QByteArray received = socket->property("received").toByteArray();
    // Reads up to one byte past the largest request, 4123 bytes in all, so that an overlong one
    // shows as Invalid without being gathered whole.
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
    // Answered before the signal, because opening the file may take long and the other start is
    // waiting. The answer says that the request was taken, not that the file could be opened.
    socket->write(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    emit fileRequested(QFile::decodeName(QByteArray::fromStdString(d.path)));
}

bool handFileToRunningCopy(const QString &socketPath, const QString &absolutePath, int timeoutMs)
{
    const std::string request = openrequest::encode(QFile::encodeName(absolutePath).toStdString());
    if (request.empty())
        return false;
    // One deadline covers connecting, sending and waiting for the answer together.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running copy may hold the lock a moment before it listens.
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(request.data(), qint64(request.size()));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray answer;
    while (answer.size() < kTaken.size() && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    // The peer hangs up right after answering, so the wait can fail with the last bytes still in
    // the buffer.
    if (answer.size() < kTaken.size())
        answer += socket.readAll();
    return answer == kTaken;
}

} // namespace corv
