// Files that are not regular files (a FIFO above all, which would block a reader
// until someone writes to it) reaching the program every way a file can: the
// Open dialog, the recent lists, the command line, a second start and Import.
// Each is refused at once with the usual message and the list stays as it was.
#include "app/Program.h"
#include "listfile/FileCommands.h"
#include "listfile/RecentLists.h"
#include "model/GuestList.h"
#include "support/GuardedFifo.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

// Two table-driven tests offer the program paths that are not regular files and check the message,
// the list and the path itself afterwards. fifoInEveryPath runs a whole Program and varies the
// route by which a FIFO arrives, while openRefusesWhatIsNotAFile calls FileCommands::open()
// directly and varies the kind of file. Both answer messages and file dialogs through scripts
// attached to services_, which must be in place before the action that uses them. init() and
// cleanup() run around each row, so folders, settings and windows do not carry over.
class TestNonRegularFiles : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void fifoInEveryPath_data();
    void fifoInEveryPath();
    void openRefusesWhatIsNotAFile_data();
    void openRefusesWhatIsNotAFile();

private:
    // Replaced by init() for each row, which also removes the previous row's folder and its
    // contents.
    std::unique_ptr<QTemporaryDir> dir_;
    // The folder for the test's own files, inside dir_ and gone together with it.
    QString files_;
};

void TestNonRegularFiles::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const QString runtime = dir_->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // The XDG rules want the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The environment is set before a Program exists, and the second process inherits it, so both
    // starts look in the same runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // One test adds to the recent lists and the other expects them empty, so each row gets its own
    // config folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
    files_ = dir_->filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkpath(files_));
}

void TestNonRegularFiles::cleanup()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (w->isVisible())
            w->close();
    // Waiting runs the event loop, which lets widgets due for deferred deletion go. Hidden windows
    // count too: the list must be empty, not merely without visible entries.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestNonRegularFiles::fifoInEveryPath_data()
{
    // Either the object name of a menu action, which the test looks up and triggers, or one of the
    // two words it handles itself, "command line" and "hand-off".
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString refusedList = QStringLiteral("Cannot Open  'piped.LST'\n Not a regular file");
    QTest::newRow("File Open") << "mnuOpen"
                               << "piped.LST" << refusedList;
    QTest::newRow("recent list") << "mnuRecent1"
                                 << "piped.LST" << refusedList;
    QTest::newRow("command line") << "command line"
                                  << "piped.LST" << refusedList;
    QTest::newRow("second start hands it over") << "hand-off"
                                                << "piped.LST" << refusedList;
    // Import words its refusal differently, without the doubled space and the space after the line
    // break. Messages are compared exactly, so the spacing counts.
    QTest::newRow("Import Guests") << "mnuImport"
                                   << "piped.csv" << QStringLiteral("Cannot Import 'piped.csv'\nNot a regular file");
}

void TestNonRegularFiles::fifoInEveryPath()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString fifo = files_ + QLatin1Char('/') + name;
    corv::test::GuardedFifo guard(fifo);
    QVERIFY(guard.made());
    // Stored before the Program is made, so that the path is already in the list when the program
    // sets up its recent entries.
    if (how == "mnuRecent1")
        RecentLists().add(fifo); // a list once opened, since replaced by a FIFO

    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    // Queued for the routes that ask for a file; the command line and the hand-off pass the path
    // as an argument instead.
    dialog.script({fifo});
    corv::test::whenModal<QDialog>([](QDialog *about) { about->accept(); });
    Program program(services_);
    QVERIFY(program.start(how == "command line" ? fifo : QString()));
    WFORM *w = program.mainWindow();
    // On the command line the path arrives with start(), so that row expects an empty list. The
    // others get one entry as a marker. Adding it marks the list as changed, and the flag is
    // cleared because opening over a change asks a question first, which would make two messages
    // instead of one.
    if (how != "command line") {
        program.list().addReserve("Kept Name");
        program.list().setDataChanged(false);
    }

    QProcess second;
    if (how == "hand-off") {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        // The spy exists before the process starts, so the signal cannot be missed. Its wait()
        // keeps this process's event loop running, letting the first program take the path while
        // the second is still alive.
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), {fifo});
        QVERIFY(finished.wait(30000));
        // Handing the path over counts as success for the second process; the refusal is expected
        // here, in the first.
        QCOMPARE(second.exitCode(), 0);
    } else if (how != "command line") {
        QAction *item = w->findChild<QAction *>(how);
        QVERIFY(item);
        item->trigger();
    }

    // Retried because a handed-over path may be dealt with only after the second process has
    // ended.
    QTRY_COMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, message);
    QCOMPARE(messages.asked()[0].title, QStringLiteral("ERROR"));
    QCOMPARE(messages.asked()[0].icon, MsgIcon::Stop);
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    if (how == "command line") {
        QCOMPARE(program.list().reserveCount(), 0);
    } else {
        QCOMPARE(program.list().reserveCount(), 1);
    }
    QVERIFY(!program.list().dataChanged());
    QVERIFY2(!guard.readerSeen(), "the FIFO was opened to be read");
    // The FIFO is still there and still a FIFO: nothing wrote over it either.
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    program.mainWindow()->close();
}

void TestNonRegularFiles::openRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The reason begins with a space because it is joined straight onto the line break of the
    // message.
    const QString notAFile = QStringLiteral(" Not a regular file");
    QTest::newRow("FIFO") << "fifo" << notAFile;
    QTest::newRow("link to a FIFO") << "link to fifo" << notAFile;
    // Reached through a link, since making a device node takes special rights.
    QTest::newRow("character device") << "link to /dev/zero" << notAFile;
    QTest::newRow("socket") << "socket" << notAFile;
    QTest::newRow("folder") << "folder" << QStringLiteral(" Is a directory");
    QTest::newRow("link to nothing") << "dangling link" << QStringLiteral(" No such file or directory");
}

void TestNonRegularFiles::openRefusesWhatIsNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = files_ + QStringLiteral("/dinner.LST");
    const QString fifoPath = files_ + QStringLiteral("/piped");
    std::unique_ptr<corv::test::GuardedFifo> fifo;
    if (kind == "fifo" || kind == "link to fifo") {
        // For "fifo" the FIFO sits at the opened path itself; for "link to fifo" it sits at piped,
        // and dinner.LST becomes a link to it.
        fifo = std::make_unique<corv::test::GuardedFifo>(kind == "fifo" ? path : fifoPath);
        QVERIFY(fifo->made());
    }
    if (kind == "link to fifo")
        QVERIFY(QFile::link(fifoPath, path));
    else if (kind == "link to /dev/zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == "dangling link")
        QVERIFY(QFile::link(files_ + QStringLiteral("/nowhere.LST"), path));
    else if (kind == "folder")
        QVERIFY(QDir(files_).mkdir(QStringLiteral("dinner.LST")));
    // Stays -1 for the other kinds, which skips the close further down.
    const int sock = kind == "socket" ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // sun_path is a fixed array, and the strict comparison leaves room for the final zero that
        // address{} provides. With 108 bytes, as on Linux, a path may have at most 107.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        // Binding is what creates the socket's node at path; nothing needs to listen on it.
        QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    }

    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    list.addReserve("Kept Name");
    RecentLists recent;
    FileCommands commands(list, services_, nullptr);
    commands.setRecentLists(&recent);
    // The added entry leaves the list changed, so open() first asks about saving. No lets it go on
    // to the file dialog, and the refusal is then the second message, asked()[1].
    messages.script({MsgAnswer::No});
    files.script({path});
    commands.open();
    // Closing the descriptor does not remove the node, so lstat() still finds it below.
    if (sock >= 0)
        ::close(sock);

    QCOMPARE(messages.asked().size(), 2);
    QCOMPARE(messages.asked()[1].text, QStringLiteral("Cannot Open  'dinner.LST'\n") + reason);
    QCOMPARE(messages.asked()[1].title, QStringLiteral("ERROR"));
    QCOMPARE(list.reserveCount(), 1);
    // Answering No must not clear the changed flag when nothing was loaded in the end: the entry
    // is still there and still unsaved.
    QVERIFY(list.dataChanged());
    QCOMPARE(recent.paths(), QStringList{});
    if (fifo)
        QVERIFY2(!fifo->readerSeen(), "the FIFO was opened to be read");
    // What was refused is left as it was.
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    // lstat() looks at the link and not at its target, so the rows with "link" in their kind, even
    // the dangling one, must still show a link and the others must not.
    QCOMPARE(S_ISLNK(st.st_mode), kind.contains("link"));
}

QTEST_MAIN(TestNonRegularFiles)
#include "test_nonregularfiles.moc"
