/*
 * Tests the handing over of a file name from a second start of a program to the copy already
 * running, through a Unix domain socket and with a real child process as the second start. One
 * binary plays both parts: main() either hands a file over or runs the tests, depending on its
 * arguments. Tests open a server on the path init() prepared and judge it by its signal, the
 * child's exit status or a dropped connection. Waiting on a spy runs the event loop, which the
 * server and the test's own peer sockets need to make progress.
 */
#include "app/FileHandoffServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace corv;

namespace {

// Run as a program with these arguments, the test binary is a second start
// handing one file over: exit status 0 when the running copy took it.
const char *const kSendMode = "--hand-over";

// Starts this binary as a second start, optionally as the unprivileged user.
struct SecondStart {
    QProcess process;
    // The child starts here and is not waited for, so the caller can go on to run the event loop
    // while it connects.
    explicit SecondStart(const QString &socket, const QString &file, bool asNobody = false,
                         const QString &binary = QCoreApplication::applicationFilePath())
    {
        QStringList args{QString::fromLatin1(kSendMode), socket, file};
        if (asNobody) {
            args.prepend(binary);
            // setpriv wants its options first and then the program, hence options, binary, mode,
            // socket, file. Clearing the groups keeps the child from holding on to root's
            // supplementary groups.
            args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups"} + args;
            process.start(QStringLiteral("setpriv"), args);
        } else {
            process.start(binary, args);
        }
    }
    // The exit status once it has ended, waiting on the process itself.
    int result()
    {
        // This wait blocks without running the test's event loop, so tests that expect a hand-over
        // wait for the server's signal first.
        if (process.state() != QProcess::NotRunning)
            process.waitForFinished(30000);
        // A crash gives -1, which cannot be mistaken for the 1 of a refused hand-over.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

} // namespace

class TestFileHandoff : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aSecondStartHandsItsFileOver();
    void theSocketIsTheUsersOnly();
    void aStaleSocketIsReplaced();
    void nothingListeningMeansNoHandOver();
    void malformedRequestsAreIgnored_data();
    void malformedRequestsAreIgnored();
    void aSilentPeerIsDropped();
    void anotherUserIsRefused();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString socket_;
};

// Runs before each test function and each data row. Replacing dir_ deletes the previous directory,
// so no socket file carries over.
void TestFileHandoff::init()
{
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    socket_ = dir_->filePath(QStringLiteral("corvelantine.socket"));
}

void TestFileHandoff::aSecondStartHandsItsFileOver()
{
    FileHandoffServer server;
    QVERIFY2(server.listen(socket_), qPrintable(server.errorString()));
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);
    // The blanks and quotes must arrive unchanged. QProcess passes the name as one argument with
    // no shell between, and the file need not exist because just its name is compared.
    const QString file = QStringLiteral("/home/ann/Summer party 'final'.LST");
    SecondStart second(socket_, file);
    QVERIFY(requested.wait(20000));
    // Taking the entry out empties the spy, so the next request is again at index 0.
    QCOMPARE(requested.takeFirst().at(0).toString(), file);
    QCOMPARE(second.result(), 0);

    // The server keeps serving after the first request.
    SecondStart third(socket_, QStringLiteral("/tmp/b.LST"));
    QVERIFY(requested.wait(20000));
    QCOMPARE(requested.takeFirst().at(0).toString(), QStringLiteral("/tmp/b.LST"));
    QCOMPARE(third.result(), 0);
}

void TestFileHandoff::theSocketIsTheUsersOnly()
{
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(socket_).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // The mask covers the group and other bits: mode 0600 or 0700 passes, 0660 fails.
    QCOMPARE(st.st_mode & 0077, 0u);
    QCOMPARE(st.st_uid, geteuid());
}

void TestFileHandoff::aStaleSocketIsReplaced()
{
    // A copy that crashed leaves its socket file behind, with nobody listening.
    const QByteArray path = QFile::encodeName(socket_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr starts zeroed, so the copied path ends in a zero byte although none is copied.
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // bind() creates the file and close() leaves it there. As listen() was not called on it,
    // connecting to it would be refused.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    QVERIFY(QFile::exists(socket_));

    FileHandoffServer server;
    QVERIFY2(server.listen(socket_), qPrintable(server.errorString()));
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);
    SecondStart second(socket_, QStringLiteral("/tmp/after-crash.LST"));
    QVERIFY(requested.wait(20000));
    QCOMPARE(requested.takeFirst().at(0).toString(), QStringLiteral("/tmp/after-crash.LST"));
    QCOMPARE(second.result(), 0);
}

void TestFileHandoff::nothingListeningMeansNoHandOver()
{
    QVERIFY(!handFileToRunningCopy(socket_, QStringLiteral("/tmp/a.LST"), 300));
    // A relative path is never sent.
    FileHandoffServer server;
    // With a server listening, a missing listener cannot be the reason for the second failure.
    QVERIFY(server.listen(socket_));
    QVERIFY(!handFileToRunningCopy(socket_, QStringLiteral("a.LST"), 300));
}

void TestFileHandoff::malformedRequestsAreIgnored_data()
{
    // The rows vary a request made of a version line, a five-digit byte count, a newline and the
    // path. "/tmp/a.LST" is 10 bytes, hence 00010.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a bare path") << QByteArray("/tmp/a.LST\n");
    QTest::newRow("another version") << QByteArray("CORVELANTINE-OPEN/2\n00010\n/tmp/a.LST");
    QTest::newRow("relative path") << QByteArray("CORVELANTINE-OPEN/1\n00005\na.LST");
    // The count says 4096 while 5001 bytes follow.
    QTest::newRow("too long") << QByteArray("CORVELANTINE-OPEN/1\n04096\n/") + QByteArray(5000, 'a');
    QTest::newRow("bytes after the request") << QByteArray("CORVELANTINE-OPEN/1\n00010\n/tmp/a.LSTxx");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\x01\x02garbage", 11);
}

void TestFileHandoff::malformedRequestsAreIgnored()
{
    QFETCH(QByteArray, bytes);
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);
    QLocalSocket peer;
    QSignalSpy dropped(&peer, &QLocalSocket::disconnected);
    peer.connectToServer(socket_);
    QVERIFY(peer.waitForConnected(5000));
    peer.write(bytes);
    // flush() returns false when nothing is left to write, so an empty buffer counts as sent too.
    QVERIFY(peer.flush() || peer.bytesToWrite() == 0);
    QVERIFY(dropped.wait(20000));
    QCOMPARE(peer.readAll(), QByteArray());
    QCOMPARE(requested.size(), 0);

    // The next well-formed request still gets through.
    SecondStart second(socket_, QStringLiteral("/tmp/good.LST"));
    QVERIFY(requested.wait(20000));
    QCOMPARE(requested.takeFirst().at(0).toString(), QStringLiteral("/tmp/good.LST"));
}

void TestFileHandoff::aSilentPeerIsDropped()
{
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    QLocalSocket peer;
    QSignalSpy dropped(&peer, &QLocalSocket::disconnected);
    peer.connectToServer(socket_);
    QVERIFY(peer.waitForConnected(5000));
    // The request stops after three of the five count digits. Nothing in it is wrong yet, so the
    // server has to give up waiting by itself.
    peer.write("CORVELANTINE-OPEN/1\n000");
    peer.flush();
    QVERIFY(dropped.wait(30000));
}

void TestFileHandoff::anotherUserIsRefused()
{
    // Loosen every permission another user would meet on the way, so only the
    // server's own check of who is calling stands in the way.
    if (geteuid() != 0)
        QSKIP("taking another user's identity needs root (CI runs as root)");
    // This is mode 0711: others can pass through the directory but not list it.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // The copy lies in the opened directory, as the build directory may be closed to the other
    // user.
    const QString binary = dir_->filePath(QStringLiteral("second-start"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), binary));
    QVERIFY(QFile::setPermissions(binary, QFile::permissions(binary) | QFileDevice::ExeOther | QFileDevice::ReadOther));
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    // The socket file exists only after listen(), so its mode is loosened here.
    QCOMPARE(::chmod(QFile::encodeName(socket_).constData(), 0777), 0);
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);

    SecondStart stranger(socket_, QStringLiteral("/tmp/strangers.LST"), true, binary);
    QCOMPARE(stranger.result(), 1);
    QCOMPARE(requested.size(), 0);

    // The same program as the owner gets through: the refusal was about the user.
    SecondStart owner(socket_, QStringLiteral("/tmp/owners.LST"), false, binary);
    QVERIFY(requested.wait(20000));
    // The first request recorded must be the owner's; one from the stranger that came through late
    // would stand here instead.
    QCOMPARE(requested.takeFirst().at(0).toString(), QStringLiteral("/tmp/owners.LST"));
    QCOMPARE(owner.result(), 0);
}

int main(int argc, char *argv[])
{
    // This check comes before qExec(), which would otherwise read the hand-over arguments as test
    // options.
    if (argc == 4 && std::strcmp(argv[1], kSendMode) == 0) {
        QCoreApplication app(argc, argv);
        return handFileToRunningCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), 5000) ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    TestFileHandoff test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_filehandoff.moc"
