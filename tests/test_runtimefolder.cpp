// Where the single-instance lock and the hand-off socket live when the session's
// runtime folder is missing or not private: with another user's lock and socket
// waiting in every shared place, a start never takes them for a running copy,
// and one copy still takes the files of the next start.
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "support/AnotherUsersCopy.h"
#include "support/ModalAnswer.h"
#include "support/NeedsRoot.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corv;
using corv::test::AnotherUsersCopy;
using corv::test::ScriptedMessages;

namespace {

// small.LST shows 3 guests and mixed.LST shows 6, so the count in a window tells which of the two
// files it has open.
const QString kSmall = QStringLiteral(CORV_TEST_DATA "/listfile/small.LST");
const QString kMixed = QStringLiteral(CORV_TEST_DATA "/listfile/mixed.LST");

// The count comes back padded to four characters, as in "   3", so expected values need their
// leading spaces. The window must own a label named totgest, because the lookup's result is used
// directly.
QString guestsShown(WFORM *w)
{
    return w->findChild<QLabel *>(QStringLiteral("totgest"))->text();
}

// The changed flag is cleared before close(), so the window closes over a list that counts as
// unchanged.
void closeQuietly(Program &program)
{
    program.list().setDataChanged(false);
    program.mainWindow()->close();
}

// QFile::copy() does not overwrite, so an existing target is removed first. It also carries over
// the source's permissions; setting owner read and write keeps the copy writable when the test
// data is read-only.
bool copyTo(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// chmod() applies the mode as given, without the umask that trims a mode at creation. It can also
// set the sticky bit, which QFile's permission flags lack.
bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A folder's mode and entries, to show it was left as it was.
QString described(const QString &path)
{
    struct stat st {};
    // lstat() reports a symbolic link itself, while the QDir below lists what the link points to.
    // An empty path, as from an unset variable, fails here and gives "missing".
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    // A 0700 folder holding one lock file gives "700 corvelantine.lock". Sockets are listed
    // because of QDir::System, and the mask 07777 keeps the sticky bit in the result.
    return QString::number(st.st_mode & 07777, 8) + QLatin1Char(' ') +
           QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(' ');
}

// Uses the effective user, and gives an empty string when that user has no passwd entry. The tests
// append it to "runtime-" to name a folder in the shared place.
QString userName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// The text is escaped so that dots in paths match literally. There is no end anchor, so whatever
// follows the given text is accepted.
QRegularExpression startingWith(const QString &text)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(text));
}

} // namespace

// Each data row gets its own folder tree from init(), and the tests steer a start through
// environment variables, which both the Program objects in this process and a child process see.
// XDG_RUNTIME_DIR is left to the test functions to set or unset.
class TestRuntimeFolder : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void neverHandedToAnotherUser_data();
    void neverHandedToAnotherUser();
    void withoutAPrivateFolderEachCopyRunsAlone_data();
    void withoutAPrivateFolderEachCopyRunsAlone();
    void aFailedHandOverIsSaid_data();
    void aFailedHandOverIsSaid();
    void theOwnFolderIsKeptPrivate();

private:
    QString at(const QString &name) const { return dir_->filePath(name); }
    // A start of the real program, waited for to its end.
    void secondStart(QProcess &second, const QString &file);

    // Replaced in init(); resetting it removes the previous row's tree.
    std::unique_ptr<QTemporaryDir> dir_;
    QString shared_;
};

void TestRuntimeFolder::init()
{
    // Everything a start looks at lives here: the shared temporary folder (open to
    // all, sticky, as /tmp), the home, the settings and the lists.
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    // QTemporaryDir makes its folder 0700. The other user must be able to pass through it to reach
    // the shared folder inside.
    QVERIFY(setMode(dir_->path(), 0755));
    shared_ = at(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared_));
    // Set after mkdir() because the umask would trim the mode. The sticky bit lets every user add
    // entries but not remove those of others.
    QVERIFY(setMode(shared_, 01777));
    QVERIFY(QDir().mkdir(at(QStringLiteral("home"))));
    QVERIFY(QDir().mkdir(at(QStringLiteral("lists"))));
    qputenv("TMPDIR", QFile::encodeName(shared_));
    qputenv("HOME", QFile::encodeName(at(QStringLiteral("home"))));
    // With this unset, the state folder falls back to .local/state under HOME, where the expected
    // notes place it. It also undoes the value that withoutAPrivateFolderEachCopyRunsAlone() sets.
    qunsetenv("XDG_STATE_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(at(QStringLiteral("config"))));
    QVERIFY(copyTo(kSmall, at(QStringLiteral("lists/first.LST"))));
    QVERIFY(copyTo(kMixed, at(QStringLiteral("lists/other.LST"))));
}

void TestRuntimeFolder::cleanup()
{
    // A failed check returns from a test before its closeQuietly() calls, so windows still showing
    // are closed here.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (w->isVisible())
            w->close();
    // The next init() creates its new folder before the old one is deleted. If TMPDIR still named
    // the old shared folder, the new tree would be made inside it and deleted along with it.
    qunsetenv("TMPDIR");
}

// A failed check in here returns from this helper only, and the calling test goes on. The exit
// code is left for the caller to compare.
void TestRuntimeFolder::secondStart(QProcess &second, const QString &file)
{
    // Read at the time of the call, so the child gets the TMPDIR, HOME and XDG values set by the
    // running test.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    // The spy exists before the start so that the signal cannot be missed. Its wait() keeps this
    // process's event loop turning, which the running copy needs to answer the child; a blocking
    // wait would stall both.
    QSignalSpy finished(&second, &QProcess::finished);
    second.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), {file});
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
}

void TestRuntimeFolder::neverHandedToAnotherUser_data()
{
    // How XDG_RUNTIME_DIR is, and why it is passed over (%1: its value). Another
    // user has a lock and a socket of their own waiting in it where they can, and
    // in the shared temporary folder.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("passedOver");
    QTest::newRow("unset") << "unset"
                           << "XDG_RUNTIME_DIR is not set";
    QTest::newRow("another user's folder") << "another user's"
                                           << "XDG_RUNTIME_DIR %1 is not used: it belongs to another user (uid %2)";
    QTest::newRow("mode 0755, opened to others before") << "mode 0755"
                                                        << "XDG_RUNTIME_DIR %1 is not used: its mode is 0755, not 0700";
    QTest::newRow("a link to another user's folder") << "link"
                                                     << "XDG_RUNTIME_DIR %1 is not used: it is a symbolic link";
    QTest::newRow("not a folder") << "file"
                                  << "XDG_RUNTIME_DIR %1 is not used: it is not a folder";
}

void TestRuntimeFolder::neverHandedToAnotherUser()
{
    QFETCH(QString, runtime);
    QFETCH(QString, passedOver);
    // Without root the row is reported as skipped, not passed.
    CORV_SKIP_UNLESS(AnotherUsersCopy::canRun(), "taking another user's identity needs root");
    const QString folder = at(QStringLiteral("runtime"));
    // Where the other user plants a copy of theirs: the shared folder and the
    // runtime folder the toolkit would make there, and the runtime folder if they
    // can write to it.
    QStringList planted{shared_, shared_ + QStringLiteral("/runtime-") + userName()};
    if (runtime == "unset") {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtime == "another user's") {
        // The folder does not exist yet at this point; it is named here and handed to the decoy
        // through planted.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared_ + QStringLiteral("/theirs")));
        planted << shared_ + QStringLiteral("/theirs");
    } else if (runtime == "mode 0755") {
        QVERIFY(QDir().mkdir(folder));
        // Open to all for now, so that the other user can write into it. It is narrowed to 0755
        // once the decoy is in place, before any start looks at it.
        QVERIFY(setMode(folder, 0777));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        planted << folder;
    } else if (runtime == "link") {
        // The target need not exist yet, since a symbolic link may point to nothing when it is
        // made.
        QVERIFY(QFile::link(shared_ + QStringLiteral("/theirs"), folder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        planted << shared_ + QStringLiteral("/theirs");
    } else {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    AnotherUsersCopy decoy(QStringLiteral(CORV_DECOY_HELPER), dir_->path(), planted);
    QVERIFY2(decoy.error().isEmpty(), qPrintable(decoy.error()));
    if (runtime == "mode 0755")
        QVERIFY(setMode(folder, 0755));
    // Both descriptions are taken after the decoy has planted its files, so those count as the
    // state to be preserved. For the unset row this is "missing" before and after.
    const QString runtimeBefore = described(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QString sharedBefore = described(shared_);
    passedOver.replace(QStringLiteral("%1"), qEnvironmentVariable("XDG_RUNTIME_DIR"))
        .replace(QStringLiteral("%2"), QString::number(AnotherUsersCopy::uid()));
    const QString note = QStringLiteral("corvelantine: ") + passedOver +
                         QStringLiteral("; the lock and the hand-off socket are kept in ") +
                         at(QStringLiteral("home/.local/state/corvelantine/runtime-"));

    // The first start is the running copy and opens its own file.
    ScriptedMessages messages(services_);
    // Armed before start(), because the About box is modal and has to be answered while start() is
    // still running.
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    // This both silences the warning and requires it: QTest fails the test if an announced message
    // does not appear.
    QTest::ignoreMessage(QtWarningMsg, startingWith(note));
    Program first(services_);
    QVERIFY(first.start(at(QStringLiteral("lists/first.LST"))));
    WFORM *w = first.mainWindow();
    QCOMPARE(guestsShown(w), QString("   3"));
    QVERIFY(messages.asked().isEmpty());

    // The next start hands its file to that copy, saying where the two met.
    QProcess second;
    secondStart(second, at(QStringLiteral("lists/other.LST")));
    QCOMPARE(second.exitCode(), 0);
    // The child's warning goes to its own standard error, out of reach of ignoreMessage(). The
    // multiline option lets the note begin at any line, so other output may precede it.
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(said.contains(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(note),
                                              QRegularExpression::MultilineOption)),
             qPrintable(said));
    // The child can exit before this window has loaded the file, so the count is polled. Going
    // from 3 to 6 shows that the running copy took over other.LST.
    QTRY_COMPARE(guestsShown(w), QString("   6"));

    // The other user's copy was never asked, and their folders are as they were.
    QCOMPARE(decoy.events(), QStringList());
    QCOMPARE(described(qEnvironmentVariable("XDG_RUNTIME_DIR")), runtimeBefore);
    // An unchanged listing also shows that the starts left no lock or socket of their own in the
    // shared folder.
    QCOMPARE(described(shared_), sharedBefore);
    closeQuietly(first);
}

void TestRuntimeFolder::withoutAPrivateFolderEachCopyRunsAlone_data()
{
    // The program's own folder cannot be had either (%1: the state folder).
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("why");
    QTest::newRow("state folder is a file") << "file"
                                            << "Not a directory";
    QTest::newRow("path too long for a socket") << "long"
                                                << "its path is too long for a local socket";
}

void TestRuntimeFolder::withoutAPrivateFolderEachCopyRunsAlone()
{
    QFETCH(QString, state);
    QFETCH(QString, why);
    CORV_SKIP_UNLESS(AnotherUsersCopy::canRun(), "taking another user's identity needs root");
    qunsetenv("XDG_RUNTIME_DIR");
    // In the "file" row the state folder's path is a plain file, so no folder can be made below
    // it. In the "long" row, 100 characters make a valid folder name, but with
    // "/corvelantine/runtime-" (22) and "/corvelantine.socket" (20) the path passes the 108 bytes
    // Linux allows for a socket address.
    const QString stateFolder = at(state == "file" ? QStringLiteral("state") : QString(100, QLatin1Char('s')));
    if (state == "file") {
        QFile file(stateFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder));
    AnotherUsersCopy decoy(QStringLiteral(CORV_DECOY_HELPER), dir_->path(),
                           {shared_, shared_ + QStringLiteral("/runtime-") + userName()});
    QVERIFY2(decoy.error().isEmpty(), qPrintable(decoy.error()));
    // Anchored at both ends, so the whole message must match; \S+ stands for the rest of the
    // folder's name.
    const QRegularExpression note(
        QStringLiteral("^corvelantine: XDG_RUNTIME_DIR is not set, and ") +
        QRegularExpression::escape(stateFolder + QStringLiteral("/corvelantine/runtime-")) +
        QStringLiteral("\\S+ cannot be used either: ") + QRegularExpression::escape(why) +
        QStringLiteral("; this copy runs on its own, and a second start opens its file in a window of its own$"));

    // Each start opens its own file in a window of its own.
    ScriptedMessages messages(services_);
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    QTest::ignoreMessage(QtWarningMsg, note);
    Program first(services_);
    QVERIFY(first.start(at(QStringLiteral("lists/first.LST"))));
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    // One ignoreMessage() call covers one message, so the second start needs its own, as it needs
    // its own answer to the dialog.
    QTest::ignoreMessage(QtWarningMsg, note);
    Program second(services_);
    QVERIFY(second.start(at(QStringLiteral("lists/other.LST"))));
    // Checked after both starts: the first window still has 3 guests, so the second file did not
    // land in it.
    QCOMPARE(guestsShown(first.mainWindow()), QString("   3"));
    QCOMPARE(guestsShown(second.mainWindow()), QString("   6"));
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(decoy.events(), QStringList());
    closeQuietly(second);
    closeQuietly(first);
}

void TestRuntimeFolder::aFailedHandOverIsSaid_data()
{
    // What stands in the private runtime folder; what the running copy says at
    // its start (%1: the folder); whether the next start then runs on its own,
    // and if not what it shows.
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("firstSays");
    QTest::addColumn<bool>("secondRuns");
    QTest::addColumn<QString>("secondShows");
    // The lock can still be taken here, so the second start finds a running copy but has no socket
    // to reach it by.
    QTest::newRow("a folder where the socket goes")
        << "socket"
        << "corvelantine: files cannot be handed to this copy: " << false
        << "Corvelantine Is Already Running\nCannot Hand Over  'other.LST'\n %1/corvelantine.socket is not a socket";
    QTest::newRow("a folder where the lock goes")
        << "lock"
        << "corvelantine: no lock can be made at %1/corvelantine.lock (Is a directory): this copy runs on its own, "
           "and a second start opens its file in a window of its own"
        << true << "";
    QTest::newRow("a copy that holds the lock and does not listen")
        << "silent copy"
        << "" << false
        << "Corvelantine Is Already Running\nCannot Hand Over  'other.LST'\n nothing listens on "
           "%1/corvelantine.socket";
}

void TestRuntimeFolder::aFailedHandOverIsSaid()
{
    QFETCH(QString, inTheWay);
    QFETCH(QString, firstSays);
    QFETCH(bool, secondRuns);
    QFETCH(QString, secondShows);
    const QString runtime = at(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(setMode(runtime, 0700));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The column's value doubles as the file ending: "socket" puts a folder at
    // corvelantine.socket, "lock" one at corvelantine.lock.
    if (inTheWay != "silent copy")
        QVERIFY(QDir().mkdir(runtime + QStringLiteral("/corvelantine.") + inTheWay));

    ScriptedMessages messages(services_);
    std::unique_ptr<Program> first;
    std::unique_ptr<SingleInstance> silent;
    if (inTheWay == "silent copy") {
        // Holds the lock from inside the test without a Program behind it, so nothing ever opens
        // the socket. It must live until the second start has been checked.
        silent = std::make_unique<SingleInstance>(runtime + QStringLiteral("/corvelantine.lock"));
        QVERIFY(silent->tryAcquire());
    } else {
        corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
        // The replacement works on a copy, because replace() changes the string in place and
        // firstSays is used again for the second start.
        QTest::ignoreMessage(QtWarningMsg, startingWith(QString(firstSays).replace(QStringLiteral("%1"), runtime)));
        first = std::make_unique<Program>(services_);
        QVERIFY(first->start(at(QStringLiteral("lists/first.LST"))));
        // It listens while the About box is up at the latest.
        QCOMPARE(guestsShown(first->mainWindow()), QString("   3"));
    }

    const QString other = at(QStringLiteral("lists/other.LST"));
    Program second(services_);
    if (secondRuns) {
        corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
        QTest::ignoreMessage(QtWarningMsg, startingWith(QString(firstSays).replace(QStringLiteral("%1"), runtime)));
        QVERIFY(second.start(other));
        QCOMPARE(guestsShown(second.mainWindow()), QString("   6"));
        QVERIFY(messages.asked().isEmpty());
        closeQuietly(second);
    } else {
        secondShows.replace(QStringLiteral("%1"), runtime);
        // The box's third line, without its leading space, is the reason the warning repeats: "
        // nothing listens on ..." becomes "nothing listens on ...". The warning names the file by
        // its full path, the box by its name alone.
        const QString reason = secondShows.section(QLatin1Char('\n'), 2).mid(1);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("corvelantine: %1 could not be handed to the "
                                                                     "running copy: %2")
                                                          .arg(other, reason)));
        // A failed hand-over ends the second start: no window, exit code 1 and exactly one message
        // box with an OK button.
        QVERIFY(!second.start(other));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(!second.mainWindow());
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.asked()[0].text, secondShows);
        QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    }
    if (first) {
        QCOMPARE(guestsShown(first->mainWindow()), QString("   3"));
        closeQuietly(*first);
    }
}

void TestRuntimeFolder::theOwnFolderIsKeptPrivate()
{
    // The program's own folder, made 0700 at the first start and opened up
    // later, is closed again by the next start, which still meets the first.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString parent = at(QStringLiteral("home/.local/state/corvelantine"));
    const QRegularExpression note(
        startingWith(QStringLiteral("corvelantine: XDG_RUNTIME_DIR is not set; the lock and the hand-off socket are "
                                    "kept in ") +
                     parent + QStringLiteral("/runtime-")));
    ScriptedMessages messages(services_);
    {
        // The block ends the first Program before the folder is inspected, so what remains is what
        // a finished run leaves behind.
        corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
        QTest::ignoreMessage(QtWarningMsg, note);
        Program once(services_);
        QVERIFY(once.start());
        closeQuietly(once);
    }
    // The end of the folder's name is not assumed but read from disk, which requires exactly one
    // entry under the parent.
    const QStringList made = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    const QString own = parent + QLatin1Char('/') + made[0];
    // After a normal end the lock file stays and the socket is gone.
    QCOMPARE(described(own), QString("700 corvelantine.lock"));
    QVERIFY(setMode(own, 0755));

    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    QTest::ignoreMessage(QtWarningMsg, note);
    Program first(services_);
    QVERIFY(first.start(at(QStringLiteral("lists/first.LST"))));
    // Taken while the copy runs: the mode is back from 755 to 700, and the socket now stands
    // beside the lock.
    QCOMPARE(described(own), QString("700 corvelantine.lock corvelantine.socket"));
    QProcess second;
    secondStart(second, at(QStringLiteral("lists/other.LST")));
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(guestsShown(first.mainWindow()), QString("   6"));
    QVERIFY(messages.asked().isEmpty());
    closeQuietly(first);
}

// The windows need the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestRuntimeFolder)
#include "test_runtimefolder.moc"
