/*
 * Checks, over a real local socket, that a second start of the program hands its file to the copy
 * already running, and that both sides turn another user away. The test process holds the
 * FileHandoffServer and runs its event loop, while SecondStart launches this same binary again
 * with a mode word that main looks for before Qt Test sees the arguments. The child's exit status
 * and stderr tell the sender's side, a spy on fileRequested the receiver's. Folder and socket
 * permissions are themselves under test, so a server has to be listening before a test loosens
 * them.
 */
#include "app/FileHandoffServer.h"
#include "app/OpenRequest.h"
#include "support/AnotherUsersCopy.h"
#include "support/NeedsRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace corv;

namespace {

using corv::test::AnotherUsersCopy;

// Run as a program with these arguments, the test binary is a second start
// handing one file over: exit status 0 when the running copy took it, else 1
// with the reason on stderr.
const char *const kSendMode = "--hand-over";
// The same with none of the second start's checks, as any local program could.
const char *const kRawSendMode = "--raw-hand-over";

// Uses the blocking waits of QLocalSocket, as the process that runs it has no event loop going. A
// failed connection, silence for 5 seconds, an early hang-up and a different answer all end in 1.
int rawHandOver(const QString &socket, const QString &file)
{
    QLocalSocket peer;
    peer.connectToServer(socket);
    if (!peer.waitForConnected(5000))
        return 1;
    peer.write(QByteArray::fromStdString(openrequest::encode(QFile::encodeName(file).toStdString())));
    QByteArray answer;
    // The answer may come in pieces, so reading goes on until the three bytes of "OK\n" are in; a
    // closed connection or a timeout ends the loop with whatever arrived.
    while (answer.size() < 3 && peer.waitForReadyRead(5000))
        answer += peer.readAll();
    return answer == "OK\n" ? 0 : 1;
}

// Starts this binary as a second start, optionally as the unprivileged user.
struct SecondStart {
    QProcess process;
    // Launches the child at once and returns without waiting for it. The binary can be swapped
    // because the unprivileged user may be unable to reach the one that is running.
    explicit SecondStart(const QString &socket, const QString &file, bool asNobody = false,
                         const QString &binary = QCoreApplication::applicationFilePath(), bool raw = false)
    {
        QStringList args{QString::fromLatin1(raw ? kRawSendMode : kSendMode), socket, file};
        if (asNobody) {
            args.prepend(binary);
            args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups"} + args;
            process.start(QStringLiteral("setpriv"), args);
        } else {
            process.start(binary, args);
        }
    }
    // The exit status once it has ended; a server in this process serves meanwhile.
    int result()
    {
        // A child that has already ended emits no further finished signal, and waiting for one
        // would use up the full 30 seconds.
        if (process.state() != QProcess::NotRunning) {
            // Waiting through a spy keeps this thread's event loop turning.
            // QProcess::waitForFinished would block it, and a server living in this thread could
            // not answer the child.
            QSignalSpy finished(&process, &QProcess::finished);
            finished.wait(30000);
        }
        // A child that crashed gives -1, which matches neither the 0 nor the 1 the tests compare
        // with.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

} // namespace

class TestFileHandoff : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and again before each row of a data-driven
    // one.
    void init();
    void aSecondStartHandsItsFileOver();
    void theSocketIsTheUsersOnly();
    void aStaleSocketIsReplaced();
    void nothingListeningMeansNoHandOver();
    void malformedRequestsAreIgnored_data();
    void malformedRequestsAreIgnored();
    void aSilentPeerIsDropped();
    void anotherUserIsRefused();
    void handedOnlyToThisUsersCopy_data();
    void handedOnlyToThisUsersCopy();
    void listensOnlyInAPrivateFolder();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString socket_;
};

void TestFileHandoff::init()
{
    // Replacing the pointer deletes the previous folder with all it holds. The new folder is
    // created with mode 0700, the mode the server asks for before it will listen.
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    socket_ = dir_->filePath(QStringLiteral("corvelantine.socket"));
}

void TestFileHandoff::aSecondStartHandsItsFileOver()
{
    FileHandoffServer server;
    QVERIFY2(server.listen(socket_), qPrintable(server.errorString()));
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);
    // Spaces, quotes and an upper-case ending show that the path arrives exactly as it was sent.
    const QString file = QStringLiteral("/home/ann/Summer party 'final'.LST");
    SecondStart second(socket_, file);
    QVERIFY(requested.wait(20000));
    // Taking the entry out leaves the spy empty, so the next takeFirst yields the second request
    // and not this one again.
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
    // 0077 masks the group and other bits: 0700 leaves 0, while 0755 would leave 0055 and fail.
    // The 0u matches the unsigned type of st_mode, as QCOMPARE wants both sides alike.
    QCOMPARE(st.st_mode & 0077, 0u);
    QCOMPARE(st.st_uid, geteuid());
}

void TestFileHandoff::aStaleSocketIsReplaced()
{
    // A copy that crashed leaves its socket file behind, with nobody listening.
    const QByteArray path = QFile::encodeName(socket_);
    // Plain system calls are used because bind creates the socket file and close leaves it there.
    // With no listen call in between, a connection to it is refused, just as after a crash.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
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
    // No server exists yet and the folder is empty, so there is nothing at the path to connect to.
    QVERIFY(!handFileToRunningCopy(socket_, QStringLiteral("/tmp/a.LST"), 300));
    // A relative path is never sent.
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    QVERIFY(!handFileToRunningCopy(socket_, QStringLiteral("a.LST"), 300));
}

void TestFileHandoff::malformedRequestsAreIgnored_data()
{
    // A well-formed request is the line "CORVELANTINE-OPEN/1", a five-digit byte count, a newline
    // and then that many bytes of an absolute path. Most rows break one of these rules and keep
    // the others: "/tmp/a.LST" really is 10 bytes and "a.LST" really is 5, so a wrong count is not
    // what gets those rows refused.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a bare path") << QByteArray("/tmp/a.LST\n");
    QTest::newRow("another version") << QByteArray("CORVELANTINE-OPEN/2\n00010\n/tmp/a.LST");
    QTest::newRow("relative path") << QByteArray("CORVELANTINE-OPEN/1\n00005\na.LST");
    // Announces 4096 bytes but carries 5001, the slash and 5000 letters.
    QTest::newRow("too long") << QByteArray("CORVELANTINE-OPEN/1\n04096\n/") + QByteArray(5000, 'a');
    QTest::newRow("bytes after the request") << QByteArray("CORVELANTINE-OPEN/1\n00010\n/tmp/a.LSTxx");
    // The explicit length of 11 is needed because the first byte is NUL; without it the array
    // would be empty.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\x01\x02garbage", 11);
}

void TestFileHandoff::malformedRequestsAreIgnored()
{
    QFETCH(QByteArray, bytes);
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);
    QLocalSocket peer;
    // The spy is in place before connecting, so a quick hang-up by the server cannot be missed.
    QSignalSpy dropped(&peer, &QLocalSocket::disconnected);
    peer.connectToServer(socket_);
    QVERIFY(peer.waitForConnected(5000));
    peer.write(bytes);
    // flush returns false when there was nothing left to write, so an already empty buffer counts
    // as success too.
    QVERIFY(peer.flush() || peer.bytesToWrite() == 0);
    QVERIFY(dropped.wait(20000));
    // Bytes received before a hang-up stay readable after it, so an "OK\n" sent just before the
    // drop would show up here.
    QCOMPARE(peer.readAll(), QByteArray());
    // Checked only after the drop, when the server has finished with this peer; earlier, a zero
    // could just mean it had not read the bytes yet.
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
    // Three of the five length digits: nothing is wrong so far, but the request is incomplete. As
    // this side never hangs up, the disconnect has to come from the server.
    peer.write("CORVELANTINE-OPEN/1\n000");
    peer.flush();
    QVERIFY(dropped.wait(30000));
}

void TestFileHandoff::anotherUserIsRefused()
{
    // Loosen every permission another user would meet on the way, so only the
    // server's own check of who is calling stands in the way.
    CORV_SKIP_UNLESS(geteuid() == 0, "taking another user's identity needs root");
    // The copy lies in the temporary folder because the build folder may be closed to the
    // unprivileged user.
    const QString binary = dir_->filePath(QStringLiteral("second-start"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), binary));
    QVERIFY(QFile::setPermissions(binary, QFile::permissions(binary) | QFileDevice::ExeOther | QFileDevice::ReadOther));
    FileHandoffServer server;
    QVERIFY(server.listen(socket_));
    // Gives the folder mode 0711, so others can pass through it but not list it. This has to
    // follow listen, which refuses a folder that is not private.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // Connecting to a Unix socket on Linux takes write permission on its file.
    QCOMPARE(::chmod(QFile::encodeName(socket_).constData(), 0777), 0);
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);

    // Raw mode matters here: the normal second start would itself turn down the loosened folder
    // and never put the server to the test.
    SecondStart stranger(socket_, QStringLiteral("/tmp/strangers.LST"), true, binary, true);
    QCOMPARE(stranger.result(), 1);
    QCOMPARE(requested.size(), 0);

    // The same program as the owner gets through: the refusal was about the user.
    QVERIFY(
        QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // This one runs with the normal checks, which is why the folder went back to 0700 first.
    SecondStart owner(socket_, QStringLiteral("/tmp/owners.LST"), false, binary);
    QVERIFY(requested.wait(20000));
    QCOMPARE(requested.takeFirst().at(0).toString(), QStringLiteral("/tmp/owners.LST"));
    QCOMPARE(owner.result(), 0);
}

void TestFileHandoff::handedOnlyToThisUsersCopy_data()
{
    // Each case has the socket path lead somewhere another user has a hand in;
    // %1 in the reason is the socket path, %2 its folder.
    QTest::addColumn<QString>("setup");
    // The exact line expected on the child's stderr, without its newline.
    QTest::addColumn<QString>("reason");
    QTest::newRow("another user's process behind our socket") << "other process"
                                                              << "the process listening on %1 is another user's";
    QTest::newRow("socket file of another user") << "other socket"
                                                 << "%1 belongs to another user (uid 65534)";
    QTest::newRow("folder of another user") << "other folder"
                                            << "the folder %2 is not private: it belongs to another user (uid 65534)";
    QTest::newRow("folder others can read") << "mode 0755"
                                            << "the folder %2 is not private: its mode is 0755, not 0700";
    QTest::newRow("folder reached through a link") << "link"
                                                   << "the folder %2 is not private: it is a symbolic link";
    QTest::newRow("not a socket") << "file"
                                  << "%1 is not a socket";
}

void TestFileHandoff::handedOnlyToThisUsersCopy()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    // The names of the setups carry meaning: those beginning with "other" change owners or run a
    // process as someone else, which takes root.
    const bool needsAnotherUser = setup.startsWith(QLatin1String("other"));
    CORV_SKIP_UNLESS(!needsAnotherUser || AnotherUsersCopy::canRun(), "taking another user's identity needs root");
    // Turns the outer folder's 0700 into 0701, so that another user's process can reach a folder
    // inside it. The socket under test lies one level deeper, in a folder that starts out as 0700.
    QVERIFY(QFile::setPermissions(dir_->path(), QFile::permissions(dir_->path()) | QFileDevice::ExeOther));
    const QString mine = dir_->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkdir(mine));
    QVERIFY(QFile::setPermissions(mine, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QString socket = mine + QStringLiteral("/corvelantine.socket");
    // Keeps naming the real file in "mine", even when the link case later points socket through
    // the link.
    const QByteArray socketName = QFile::encodeName(socket);

    // Our own copy listens unless another user's process takes its place.
    FileHandoffServer server;
    QSignalSpy requested(&server, &FileHandoffServer::fileRequested);
    std::unique_ptr<AnotherUsersCopy> decoy;
    if (setup == "other process") {
        // Served by nobody, moved into our private folder and made ours: only the
        // process behind it tells it apart.
        const QString open = dir_->filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        // World-writable with the sticky bit, like /tmp, so the unprivileged helper can create its
        // own entry there.
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 01777), 0);
        decoy = std::make_unique<AnotherUsersCopy>(QStringLiteral(CORV_DECOY_HELPER), dir_->path(),
                                                   QStringList{open + QStringLiteral("/nobodys")});
        QVERIFY2(decoy->error().isEmpty(), qPrintable(decoy->error()));
        // A rename keeps the same socket, so connections to the new path still reach the other
        // user's process.
        QCOMPARE(::rename(QFile::encodeName(open + QStringLiteral("/nobodys/corvelantine.socket")).constData(),
                          socketName.constData()),
                 0);
        QCOMPARE(::lchown(socketName.constData(), geteuid(), getegid()), 0);
    } else if (setup == "file") {
        QFile file(socket);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Listening comes before the changes below, since the server would refuse to start in a
        // folder already spoiled by them.
        QVERIFY2(server.listen(socket), qPrintable(server.errorString()));
    }
    if (setup == "other socket")
        QCOMPARE(::lchown(socketName.constData(), 65534, 65534), 0);
    if (setup == "other folder")
        QCOMPARE(::chown(QFile::encodeName(mine).constData(), 65534, 65534), 0);
    if (setup == "mode 0755")
        QCOMPARE(::chmod(QFile::encodeName(mine).constData(), 0755), 0);
    QString folder = mine;
    if (setup == "link") {
        folder = dir_->filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(mine, folder));
        socket = folder + QStringLiteral("/corvelantine.socket");
    }

    SecondStart refused(socket, QStringLiteral("/tmp/party.LST"));
    QCOMPARE(refused.result(), 1);
    // The markers are replaced by name because QString::arg fills the lowest one present: in a row
    // holding only %2, the first argument, the socket path, would land where the folder belongs.
    QCOMPARE(QString::fromLocal8Bit(refused.process.readAllStandardError()),
             reason.replace(QStringLiteral("%1"), socket).replace(QStringLiteral("%2"), folder) + QLatin1Char('\n'));
    if (decoy) {
        // It saw a caller leave without a word.
        QVERIFY(decoy->waitForEvent(0));
        QCOMPARE(decoy->events(), QStringList{"closed"});
    }
    QCOMPARE(requested.size(), 0);

    // As it was, the same copy takes the file.
    if (setup == "other socket")
        QCOMPARE(::lchown(socketName.constData(), geteuid(), getegid()), 0);
    if (setup == "other folder")
        QCOMPARE(::chown(QFile::encodeName(mine).constData(), geteuid(), getegid()), 0);
    // The remaining setups have no damage to undo on a server of ours: two never started one, and
    // the link left the real folder as it was.
    if (setup == "other socket" || setup == "other folder" || setup == "mode 0755") {
        QCOMPARE(::chmod(QFile::encodeName(mine).constData(), 0700), 0);
        // The server has not been restarted, so its success shows that the changed owner or mode
        // alone caused the refusal.
        SecondStart second(mine + QStringLiteral("/corvelantine.socket"), QStringLiteral("/tmp/party.LST"));
        QVERIFY(requested.wait(20000));
        QCOMPARE(second.result(), 0);
    }
}

void TestFileHandoff::listensOnlyInAPrivateFolder()
{
    // What sits at the path in a folder others can reach is not ours to replace.
    QCOMPARE(::chmod(QFile::encodeName(dir_->path()).constData(), 0755), 0);
    // An ordinary file stands in the way, and the test later looks for it again.
    QFile planted(socket_);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    FileHandoffServer server;
    QVERIFY(!server.listen(socket_));
    QCOMPARE(server.errorString(),
             QString("the folder %1 is not private: its mode is 0755, not 0700").arg(dir_->path()));
    // isFile is false for a socket, so this shows the file was neither removed nor replaced by
    // one.
    QVERIFY(QFileInfo(socket_).isFile());
}

int main(int argc, char *argv[])
{
    // Four arguments are the program, the mode word, the socket and the file. Qt Test would take
    // the mode word for an option of its own, so both modes return before qExec.
    if (argc == 4 && std::strcmp(argv[1], kSendMode) == 0) {
        QCoreApplication app(argc, argv);
        QString why;
        if (handFileToRunningCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), 5000, &why))
            return 0;
        // Written in the local 8-bit encoding, the one the parent test decodes stderr with.
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    if (argc == 4 && std::strcmp(argv[1], kRawSendMode) == 0) {
        QCoreApplication app(argc, argv);
        return rawHandOver(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestFileHandoff test;
    // qExec returns the number of failed tests, so 0 means that they passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_filehandoff.moc"
