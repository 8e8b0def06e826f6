// Unsaved changes kept as a recovery copy in the state folder and offered again
// at the next start: when the copy is written and removed, what a failed write
// shows, the question at start-up in each of its forms, copies that cannot be
// read or are older than their list, and the leftovers a cut-short save leaves.
#include "app/FileHandoffServer.h"
#include "app/Program.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "plan/PlanContent.h"
#include "plan/PlanFile.h"
#include "plan/PlanTable.h"
#include "plan/TablePlan.h"
#include "recovery/RecoveryCopy.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryLock.h"
#include "support/ModalAnswer.h"
#include "support/NeedsRoot.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

// The data tables keep answers as QVariants, both single and in a QList, and QFETCH takes them out
// again by type, so the type has to be known to the meta-object system.
Q_DECLARE_METATYPE(corv::MsgAnswer)

namespace {

// Both fixtures are read in place or copied by list() into the test's own folder; a test that
// saves must work on such a copy, or it would change the fixture for every later run.
const QString kSmall = QStringLiteral(CORV_TEST_DATA "/listfile/small.LST");
const QString kMixed = QStringLiteral(CORV_TEST_DATA "/listfile/mixed.LST");

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so a comparison
// of two results does not prove that either file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first, so shorter bytes leave no tail of an earlier file. True means that every byte
// was accepted for writing.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Lists are compared through the bytes the writer makes of them: two states count as equal when
// they would be saved alike, and a difference the file format does not carry goes unnoticed.
std::string bytesOf(const ListState &state)
{
    ListFileWriter writer;
    return writer.toBytes(state);
}

// Ends the whole test run when the file cannot be read: QVERIFY returns without a value, so it
// cannot be used in a function that returns a state.
ListState stateOf(const QString &listFile)
{
    const QByteArray bytes = readAll(listFile);
    ListFileReader reader;
    if (!reader.read(std::string_view(bytes.constData(), size_t(bytes.size()))))
        qFatal("cannot read %s", qPrintable(listFile));
    return reader.takeState();
}

// The line under the lists that tells of a failed write, if it shows.
QLabel *problemLine(WFORM *w)
{
    // isVisible is true only when the window around the label shows too, so the result is null for
    // a missing label, a hidden label and a hidden window alike.
    auto *line = w->findChild<QLabel *>(QStringLiteral("recoveryProblem"));
    return line && line->isVisible() ? line : nullptr;
}

QString guestsShown(WFORM *w)
{
    // The text comes back with its padding, as in "   4", so expected values have to carry the
    // leading spaces. The label must exist, as the pointer is used unchecked.
    return w->findChild<QLabel *>(QStringLiteral("totgest"))->text();
}

// Expected questions name a local clock time, so the moment is built from local time as well;
// 14:05 then stays 14:05 in whatever time zone the test runs.
qint64 localMs(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime).toMSecsSinceEpoch();
}

// A copy of `state` as a run that ended without saving leaves it: it knows the
// list file as it is now.
recovery::RecoveryCopy copyOf(const ListState &state, const QString &listPath, qint64 changedAtMs)
{
    recovery::RecoveryCopy c;
    c.listPath = QFile::encodeName(listPath).toStdString();
    struct stat st {};
    // Nanoseconds since the epoch: 5 s and 20 ns give 5000000020. The cast comes before the
    // multiplication so that it is done in 64 bits. An untitled list, or a path that cannot be
    // examined, keeps the field's default value.
    if (!listPath.isEmpty() && ::stat(c.listPath.c_str(), &st) == 0)
        c.baseModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    c.changedAtMs = changedAtMs;
    c.listBytes = bytesOf(state);
    return c;
}

// Starts from the small list and adds one guest and one reserve, so the result differs from
// small.LST and a test can tell recovered changes from the list on disk. questionAtStart expects
// the window to show 4 guests for it.
ListState recoveredState()
{
    ListState s = stateOf(kSmall);
    GuestList list;
    list.replaceAll(std::move(s));
    list.addGuest("Recovered Guest", -1, 7);
    list.addReserve("Recovered Reserve");
    return list.state();
}

} // namespace

// Runs the real program against a temporary state folder and judges it by the files found there.
// init() builds the folders and points the environment at them, the test scripts its answers on
// the shared services_, and only then is a Program made, because questions can come during
// start(). Changes go in through program.list() or program.plan(); the copy follows later from the
// event loop, so the checks poll with QTRY and then decode the file. Most tests end by clearing
// the changed flag, so that the window closes with nothing left to ask about.
class TestRecovery : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void copyFollowsTheUnsavedChanges();
    void copyGoesWhenNothingIsUnsaved_data();
    void copyGoesWhenNothingIsUnsaved();
    void lastChangeIsKeptAtTheEnd();
    void failedWriteShowsOnceAndIsRetried_data();
    void failedWriteShowsOnceAndIsRetried();
    void stateFolderIsChecked_data();
    void stateFolderIsChecked();
    void questionAtStart_data();
    void questionAtStart();
    void handedListIsAskedAboutFirst();
    void unreadableCopiesAreSetAside_data();
    void unreadableCopiesAreSetAside();
    void copyOlderThanItsList_data();
    void copyOlderThanItsList();
    void copyOfARunningCopyIsLeftAlone();
    void saveRemovesLeftoverTemporaryFiles();
    void planIsKeptWithTheList();

private:
    // Starts the program with the About box accepted; `file` as on the command line.
    bool start(Program &program, const QString &file = QString());
    // Has to match the path the program derives from XDG_STATE_HOME, which init() sets to the
    // "state" folder; a different name here would make each check look into an empty place.
    QString stateDir() const { return dir_->filePath(QStringLiteral("state/corvelantine")); }
    QStringList copies() const;
    recovery::ReadResult readCopy(const QString &file) const;
    void leaveCopy(const QString &id, const recovery::RecoveryCopy &copy);
    QString list(const QString &name, const QString &fixture = kSmall);

    // Made anew for each test by init(). Replacing it deletes the folder of the test before, with
    // all lists and copies in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before every test and every data row, so no row sees the copies, lists or settings of
// another.
void TestRecovery::init()
{
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    const QString runtime = dir_->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // The runtime folder is expected to be private to its user, while mkpath leaves its mode to
    // the umask, so the mode is set outright.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The variables are set before a Program exists, which keeps it away from the real folders of
    // whoever runs the tests. A process started by a test inherits them and so meets the first
    // program in the same runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("state"))));
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("lists"))));
    // The expected questions write dates the British way, 02/01/2027 for 2 January; without a
    // fixed locale they would depend on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// Runs after a failed test too, so it undoes what a test that returned early could not undo
// itself.
void TestRecovery::cleanup()
{
    // A test that stopped while its disk was "full" would otherwise pass the fault on to the tests
    // after it.
    qunsetenv("CORV_FAULT_DIR");
    // The list is taken before the loop, since closing a window may change the set of top-level
    // windows while it is being walked.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (w->isVisible())
            w->close();
    // A folder made unusable on purpose is made removable again.
    QFile::remove(stateDir());
    // QFile::remove takes away a plain file or a link, without touching the link's target, and
    // fails on a real folder. An ordinary state folder therefore stays, for QTemporaryDir to
    // delete.
    QFile::remove(dir_->filePath(QStringLiteral("state")));
}

bool TestRecovery::start(Program &program, const QString &file)
{
    // Has to be arranged before start(), which does not come back while a modal dialog is waiting.
    // A test that wants to look at something while the dialog is open calls program.start() itself
    // with its own handler.
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    return program.start(file);
}

QStringList TestRecovery::copies() const
{
    // Matches the ending exactly, so locks and copies set aside as ".recovery.older" or
    // ".recovery.unreadable" are not counted. A folder that does not exist yet gives an empty
    // list, which lets tests poll before the first write.
    return QDir(stateDir()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

recovery::ReadResult TestRecovery::readCopy(const QString &file) const
{
    // With an empty name the path is the folder itself, which cannot be opened as a file. decode()
    // then gets empty input and does not report a good copy, so a polling check simply tries
    // again.
    const QByteArray bytes = readAll(QDir(stateDir()).filePath(file));
    return recovery::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Writes the copy without a lock beside it, the way a run that has ended leaves it. A failed
// QVERIFY returns from this helper only: the test is marked as failed, but its caller goes on.
void TestRecovery::leaveCopy(const QString &id, const recovery::RecoveryCopy &copy)
{
    QVERIFY(QDir().mkpath(stateDir()));
    QVERIFY(writeFile(stateDir() + QLatin1Char('/') + id + QStringLiteral(".recovery"),
                      QByteArray::fromStdString(recovery::encode(copy))));
}

QString TestRecovery::list(const QString &name, const QString &fixture)
{
    const QString path = dir_->filePath(QStringLiteral("lists/") + name);
    // QFile::copy refuses to overwrite, so an earlier file of that name goes first. The
    // permissions are set because the copy takes over those of the fixture, which may be
    // read-only.
    QFile::remove(path);
    if (!QFile::copy(fixture, path) || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

// Follows one copy through its life: none for a freshly opened list, one after the first change,
// the same one after more changes, none once nothing is unsaved. The permission mask 0x0077 is in
// Qt's hexadecimal flags, where the last two digits stand for group and others, so a folder of
// mode 0700 gives 0.
void TestRecovery::copyFollowsTheUnsavedChanges()
{
    const QString party = list(QStringLiteral("party.LST"));
    const QByteArray onDisk = readAll(party);
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    Program program(services_);
    QVERIFY(start(program, party));
    QVERIFY(copies().isEmpty());

    // Taken before the change, so the time stored in the copy must lie between this moment and the
    // check.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    program.list().addGuest("Kowalski Jan", 0, 3);
    QTRY_COMPARE(copies().size(), 1);
    recovery::ReadResult r = readCopy(copies()[0]);
    QCOMPARE(r.status, recovery::ReadStatus::Ok);
    QVERIFY(r.copy.listBytes == bytesOf(program.list().state()));
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(r.copy.listPath)), party);
    QVERIFY(r.copy.changedAtMs >= before && r.copy.changedAtMs <= QDateTime::currentMSecsSinceEpoch());
    // Only the list was changed, so the copy carries no plan; planIsKeptWithTheList covers the
    // other case.
    QVERIFY(!r.copy.planBytes);
    // The folder is the user's alone, and so is the copy.
    QCOMPARE(QFileInfo(stateDir()).permissions() & 0x0077, QFileDevice::Permissions());

    // Further changes reach the same copy.
    program.list().removeReserve(0);
    program.list().setListHeading("Summer Party");
    const std::string latest = bytesOf(program.list().state());
    // value(0) gives an empty name when no copy is there at that moment, where [0] would stop the
    // program. The loop has to survive that, as the file may be replaced while it polls.
    QTRY_VERIFY(readCopy(copies().value(0)).copy.listBytes == latest);
    QCOMPARE(copies().size(), 1);
    // The list file itself is never touched by the copy.
    QCOMPARE(readAll(party), onDisk);

    // Clearing the flag without saving is enough to have the copy removed: it exists only as long
    // as there are unsaved changes.
    program.list().setDataChanged(false);
    QTRY_VERIFY(copies().isEmpty());
    program.mainWindow()->close();
}

void TestRecovery::copyGoesWhenNothingIsUnsaved_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<bool>("copyStays");
    QTest::newRow("saved") << "save" << QList<MsgAnswer>{} << false;
    QTest::newRow("New, not saving first") << "new" << QList<MsgAnswer>{MsgAnswer::No} << false;
    QTest::newRow("New cancelled") << "new" << QList<MsgAnswer>{MsgAnswer::Cancel} << true;
    QTest::newRow("another list opened, not saving first") << "open" << QList<MsgAnswer>{MsgAnswer::No} << false;
    QTest::newRow("Open cancelled") << "open" << QList<MsgAnswer>{MsgAnswer::Cancel} << true;
    QTest::newRow("undone to the saved list") << "undo" << QList<MsgAnswer>{} << false;
    QTest::newRow("Quit, not saving") << "quit" << QList<MsgAnswer>{MsgAnswer::No} << false;
    QTest::newRow("window closed, not saving") << "close" << QList<MsgAnswer>{MsgAnswer::No} << false;
    // No path is scripted for the file dialog in this row, so the Save asked for by Yes does not
    // go through and the changes stay unsaved.
    QTest::newRow("Quit, the save dialog cancelled") << "quit" << QList<MsgAnswer>{MsgAnswer::Yes} << true;
}

void TestRecovery::copyGoesWhenNothingIsUnsaved()
{
    QFETCH(QString, action);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(bool, copyStays);
    const QString party = list(QStringLiteral("party.LST"));
    const QString other = list(QStringLiteral("other.LST"), kMixed);
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    {
        // The inner block ends the program before the last check, which looks for locks as well
        // and so can only hold once the program has let go of its files.
        Program program(services_);
        QVERIFY(start(program, party));
        program.list().addReserve("Late Name");
        QTRY_COMPARE(copies().size(), 1);
        const QString copy = copies()[0];
        // Set up before the action, since the copy can be removed while the action is still
        // running and a later spy would miss the signal.
        QSignalSpy removed(program.recovery(), &RecoveryKeeper::copyRemoved);

        // trigger() runs the whole action before it returns, questions included, so the answers
        // have to be in place first.
        messages.script(answers);
        WFORM *w = program.mainWindow();
        auto trigger = [w](const char *name) { w->findChild<QAction *>(QString::fromLatin1(name))->trigger(); };
        if (action == "save") {
            dialog.script({party});
            trigger("mnuSave");
            QVERIFY(!program.list().dataChanged());
        } else if (action == "new") {
            trigger("mnuNew");
        } else if (action == "open") {
            dialog.script({other});
            trigger("mnuOpen");
        } else if (action == "undo") {
            w->undo();
            QVERIFY(!program.list().dataChanged());
        } else if (action == "quit") {
            trigger("mnuExit");
        } else if (action == "close") {
            w->close();
        }
        if (copyStays) {
            // Whatever the writer had to do is done, and the copy is still the last state.
            program.recovery()->writer().waitUntilIdle();
            // Delivers signals that were queued while the writer worked, so a removal they lead to
            // would show in the checks that follow.
            QCoreApplication::processEvents();
            QCOMPARE(copies(), QStringList{copy});
            QVERIFY(readCopy(copy).copy.listBytes == bytesOf(program.list().state()));
            program.list().setDataChanged(false);
            w->close();
            return;
        }
        // wait() notices only a signal that arrives after it was called; a removal already
        // recorded before that is accepted by the second half.
        QVERIFY(removed.wait(5000) || !removed.isEmpty());
        QCOMPARE(copies(), QStringList());
        w->close();
    }
    // Nor is a lock left behind once the program ends.
    QCOMPARE(QDir(stateDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestRecovery::lastChangeIsKeptAtTheEnd()
{
    // The program ended without Quit (the session went away): a change not yet
    // written is written before the end.
    const QString party = list(QStringLiteral("party.LST"));
    ScriptedMessages messages(services_);
    // Lives outside the block, because it is compared with the copy after the program and its list
    // are gone.
    std::string latest;
    {
        Program program(services_);
        QVERIFY(start(program, party));
        program.list().addReserve("First");
        QTRY_COMPARE(copies().size(), 1);
        program.list().addReserve("Second"); // within the second: not written yet
        latest = bytesOf(program.list().state());
    }
    // Checked without polling: the write has to be finished when the Program's destructor returns,
    // as nothing runs afterwards that could complete it.
    QCOMPARE(copies().size(), 1);
    QVERIFY(readCopy(copies()[0]).copy.listBytes == latest);
    // Nobody holds its lock now: the next start offers it.
    RecoveryLock lock;
    // chopped(9) cuts off ".recovery", which is nine characters long, so "copy-1-left.recovery"
    // leads to "copy-1-left.lock".
    QVERIFY(lock.tryLock(stateDir() + QLatin1Char('/') + copies()[0].chopped(9) + QStringLiteral(".lock")));
}

void TestRecovery::failedWriteShowsOnceAndIsRetried_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file where the folder should be")
        << "file"
        << "Cannot keep a recovery copy of the changes: '%1' is not a folder. Trying again.";
    QTest::newRow("disk full") << "full"
                               << "Cannot keep a recovery copy of the changes: No space left on device. Trying again.";
}

void TestRecovery::failedWriteShowsOnceAndIsRetried()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // Only the message about the folder has a %1. For the other row arg() returns the text
    // unchanged and merely logs a warning.
    message = message.arg(stateDir());
    const QString party = list(QStringLiteral("party.LST"));
    if (fault == "file") {
        // Only the parent folder is made, so that a plain file can take the name the state folder
        // should have.
        QVERIFY(QDir().mkpath(QFileInfo(stateDir()).path()));
        QVERIFY(writeFile(stateDir(), "in the way"));
    } else {
        QVERIFY(QDir().mkpath(stateDir()));
        // A preloaded library is listed in the memory map of the process. Without this check a
        // missing shim would show up only as a puzzling timeout, because the write would succeed.
        QVERIFY2(QFile::exists(QStringLiteral("/proc/self/maps")) &&
                     readAll(QStringLiteral("/proc/self/maps")).contains("corv_fault_shim"),
                 "the fault shim is not preloaded");
        // canonicalFilePath gives an empty string for a path that does not exist, which is why the
        // folder is made above before its name is passed on.
        qputenv("CORV_FAULT_DIR", QFile::encodeName(QFileInfo(stateDir()).canonicalFilePath()));
        qputenv("CORV_FAULT_WRITE_AT", "0");
    }
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    Program program(services_);
    QVERIFY(start(program, party));
    WFORM *w = program.mainWindow();
    // Measured before the first change, so it is the height without the problem line; it is
    // compared once with the line showing and once after it has gone.
    const int heightBefore = w->height();
    // The two spies count different things: failures grows with each failed try, while shown grows
    // only when the text under the lists changes.
    QSignalSpy failures(&program.recovery()->writer(), &RecoveryWriter::writeFailed);
    QSignalSpy shown(program.recovery(), &RecoveryKeeper::problemShown);
    program.list().addReserve("Late Name");
    QTRY_VERIFY(problemLine(w));
    QCOMPARE(problemLine(w)->text(), message);
    // The lists keep their place: the window grew by the line.
    QCOMPARE(w->height(), heightBefore + w->statusBar()->height());
    // Work goes on: more changes, and a Save, which does not wait for the copy.
    program.list().addReserve("Later Name");
    dialog.script({party});
    w->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(!program.list().dataChanged());
    QVERIFY(messages.asked().isEmpty());
    // The Save left nothing unsaved, so a new change is needed before there is anything to copy
    // again, and with it a reason for another try.
    program.list().addReserve("Latest Name");
    // Tried again a while later, and failing again, without a second message.
    if (fault == "full")
        QTRY_VERIFY_WITH_TIMEOUT(failures.size() >= 2, 15000);

    // The way is clear again: the next try writes the copy and the line goes.
    if (fault == "file")
        QVERIFY(QFile::remove(stateDir()));
    else
        qunsetenv("CORV_FAULT_DIR");
    program.list().addReserve("Even Later Name");
    // The next try comes only after a pause, so the check gets 15 seconds in place of the 5 that
    // QTRY allows by default.
    QTRY_VERIFY_WITH_TIMEOUT(copies().size() == 1, 15000);
    QTRY_VERIFY(!problemLine(w));
    QCOMPARE(w->height(), heightBefore);
    QVERIFY(readCopy(copies()[0]).copy.listBytes == bytesOf(program.list().state()));
    // Shown once, not at every try.
    QStringList texts;
    for (const QList<QVariant> &signal : shown)
        texts << signal.value(0).toString();
    // Two signals in all: the message when the line appears, and an empty text when it goes away.
    // A message repeated at each try would make the list longer.
    QCOMPARE(texts, (QStringList{message, QString()}));
    program.list().setDataChanged(false);
    w->close();
}

void TestRecovery::stateFolderIsChecked_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<bool>("used");
    QTest::newRow("missing: made") << "missing" << true;
    QTest::newRow("open to others: narrowed") << "0755" << true;
    QTest::newRow("a link to another folder") << "link" << false;
    QTest::newRow("another user's") << "other user" << false;
}

void TestRecovery::stateFolderIsChecked()
{
    QFETCH(QString, setUp);
    QFETCH(bool, used);
    const QString elsewhere = dir_->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // Makes the parent only. In the "missing" row the state folder itself is left for the program
    // to create.
    QVERIFY(QDir().mkpath(QFileInfo(stateDir()).path()));
    if (setUp == "0755") {
        QVERIFY(QDir().mkpath(stateDir()));
        // The mode is set outright, since the one mkpath gives depends on the umask and might
        // already be narrow enough to prove nothing.
        QVERIFY(::chmod(QFile::encodeName(stateDir()).constData(), 0755) == 0);
    } else if (setUp == "link") {
        QVERIFY(QFile::link(elsewhere, stateDir()));
    } else if (setUp == "other user") {
        QVERIFY(QDir().mkpath(stateDir()));
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        // Only root may give a folder away, so for other users this row is skipped and not failed.
        CORV_SKIP_UNLESS(::geteuid() == 0, "giving a folder to another user needs root");
        QVERIFY(::chown(QFile::encodeName(stateDir()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    }
    ScriptedMessages messages(services_);
    Program program(services_);
    QVERIFY(start(program, list(QStringLiteral("party.LST"))));
    program.list().addReserve("Late Name");
    WFORM *w = program.mainWindow();
    if (used) {
        QTRY_COMPARE(copies().size(), 1);
        // lstat looks at the entry itself and not at what a link leads to, so a link in place of
        // the folder could not pass for it.
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(stateDir()).constData(), &st) == 0);
        // The mask drops the file type but keeps the special bits, so the mode must be exactly
        // 0700. The cast gives both sides the same type, as QCOMPARE requires.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QVERIFY(!problemLine(w));
    } else {
        QTRY_VERIFY(problemLine(w));
        // Only the start of the text is compared, as the rest gives the reason, which may differ
        // between the two rows.
        QVERIFY(problemLine(w)->text().startsWith("Cannot keep a recovery copy of the changes: '" + stateDir()));
        // Nothing may have been written through the link into the folder it leads to.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    program.list().setDataChanged(false);
    program.mainWindow()->close();
}

// The rows pair the answer with the list named on the command line. Recover puts the copy in the
// window even when another list was named; after Discard or Cancel the named list is shown, or an
// empty one. The copy left behind outlasts Cancel alone.
void TestRecovery::questionAtStart_data()
{
    QTest::addColumn<QString>("belongsTo");   // the list the copy belongs to: "party" or "" (untitled)
    QTest::addColumn<QString>("commandLine"); // "", "party" or "other"
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("shown"); // what the window holds: "recovered", "party", "other", "empty"
    QTest::addColumn<bool>("copyStays");
    QTest::newRow("recovered") << "party"
                               << "" << MsgAnswer::Recover << "recovered" << false;
    QTest::newRow("discarded") << "party"
                               << "" << MsgAnswer::Discard << "empty" << false;
    QTest::newRow("decided later") << "party"
                                   << "" << MsgAnswer::Cancel << "empty" << true;
    QTest::newRow("untitled, recovered") << ""
                                         << "" << MsgAnswer::Recover << "recovered" << false;
    QTest::newRow("untitled, decided later") << ""
                                             << "" << MsgAnswer::Cancel << "empty" << true;
    QTest::newRow("the same list named, recovered") << "party"
                                                    << "party" << MsgAnswer::Recover << "recovered" << false;
    QTest::newRow("the same list named, discarded") << "party"
                                                    << "party" << MsgAnswer::Discard << "party" << false;
    QTest::newRow("the same list named, decided later") << "party"
                                                        << "party" << MsgAnswer::Cancel << "party" << true;
    QTest::newRow("another list named, recovered") << "party"
                                                   << "other" << MsgAnswer::Recover << "recovered" << false;
    QTest::newRow("another list named, decided later") << "party"
                                                       << "other" << MsgAnswer::Cancel << "other" << true;
}

void TestRecovery::questionAtStart()
{
    QFETCH(QString, belongsTo);
    QFETCH(QString, commandLine);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, shown);
    QFETCH(bool, copyStays);
    const QString party = list(QStringLiteral("party.LST"));
    const QString other = list(QStringLiteral("other.LST"), kMixed);
    const QByteArray partyOnDisk = readAll(party);
    const ListState recovered = recoveredState();
    const QString listPath = belongsTo.isEmpty() ? QString() : party;
    leaveCopy(QStringLiteral("copy-1-left"), copyOf(recovered, listPath, localMs(2027, 1, 2, 14, 5)));
    // Kept to show that "decided later" leaves the file as it was, byte for byte, and not merely a
    // file of the same name.
    const QByteArray copyBytes = readAll(stateDir() + QStringLiteral("/copy-1-left.recovery"));

    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    messages.script({answer});
    // Records the order of events: when the dialog opens, no question may have been asked yet.
    // start() accepts the dialog without looking, so this test brings its own handler.
    bool aboutFirst = false;
    corv::test::whenModal<QDialog>([&](QDialog *d) {
        aboutFirst = messages.asked().isEmpty();
        d->accept();
    });
    Program program(services_);
    QVERIFY(program.start(commandLine.isEmpty() ? QString() : commandLine == "party" ? party : other));
    QVERIFY(aboutFirst);
    QCOMPARE(messages.asked().size(), 1);
    const test::AskedMessage &q = messages.asked()[0];
    QCOMPARE(q.text, QStringLiteral("Unsaved changes to '%1' from 02/01/2027 14:05 were found. Recover them?")
                         .arg(belongsTo.isEmpty() ? QStringLiteral("untitled") : QStringLiteral("party.LST")));
    QCOMPARE(q.title, QString());
    QCOMPARE(q.buttons, MsgButtons::RecoverDiscardCancel);
    QCOMPARE(q.icon, MsgIcon::Question);

    WFORM *w = program.mainWindow();
    if (shown == "recovered") {
        QVERIFY(bytesOf(program.list().state()) == bytesOf(recovered));
        QVERIFY(program.list().dataChanged());
        QCOMPARE(guestsShown(w), QString("   4"));
        // Save offers the list the changes belong to, and asks first where.
        w->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
        // An untitled copy has no path that Save could offer, so the name is checked only for a
        // copy that belongs to a list.
        if (!listPath.isEmpty())
            QCOMPARE(dialog.requests().last().initialName, listPath);
        // Until saved, the changes are kept in this program's own copy.
        QTRY_VERIFY(copies().size() == 1 && copies()[0] != QStringLiteral("copy-1-left.recovery"));
        QVERIFY(readCopy(copies()[0]).copy.listBytes == bytesOf(recovered));
    } else {
        QVERIFY(!program.list().dataChanged());
        // For "empty" the ListState{} only fills the last branch and is never compared; the check
        // below counts the guests in that case.
        const ListState expected = shown == "party" ? stateOf(party) : shown == "other" ? stateOf(other) : ListState{};
        if (shown == "empty")
            QCOMPARE(program.list().guestCount(), 0);
        else
            QVERIFY(bytesOf(program.list().state()) == bytesOf(expected));
        QCOMPARE(copies(), copyStays ? QStringList{"copy-1-left.recovery"} : QStringList{});
        if (copyStays)
            QCOMPARE(readAll(stateDir() + QStringLiteral("/copy-1-left.recovery")), copyBytes);
    }
    // No other message: no open error, no second question.
    QCOMPARE(messages.asked().size(), 1);
    // Holds for each row: recovering fills the window, and the list file changes only through a
    // Save that goes through.
    QCOMPARE(readAll(party), partyOnDisk);
    program.list().setDataChanged(false);
    w->close();
}

void TestRecovery::handedListIsAskedAboutFirst()
{
    const QString party = list(QStringLiteral("party.LST"));
    ScriptedMessages messages(services_);
    Program program(services_);
    QVERIFY(start(program));
    QVERIFY(messages.asked().isEmpty());
    // A copy of the same list, left meanwhile (decided later at an earlier start).
    const ListState recovered = recoveredState();
    // Left after the first program has started, so its own start had nothing to ask and the
    // question can only come from the list handed over.
    leaveCopy(QStringLiteral("copy-2-left"), copyOf(recovered, party, localMs(2027, 1, 2, 9, 30)));
    messages.script({MsgAnswer::Recover});

    QProcess second;
    // The name is passed without a folder, so it has to be resolved against the second process's
    // working directory for the running program to open the right file.
    second.setWorkingDirectory(QFileInfo(party).path());
    QSignalSpy finished(&second, &QProcess::finished);
    second.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), {QStringLiteral("party.LST")});
    // Waits with the event loop running, which this process needs to take the list from the second
    // one. QProcess::waitForFinished would block it.
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text,
             QString("Unsaved changes to 'party.LST' from 02/01/2027 09:30 were found. Recover them?"));
    QTRY_VERIFY(bytesOf(program.list().state()) == bytesOf(recovered));
    QVERIFY(program.list().dataChanged());
    program.list().setDataChanged(false);
    program.mainWindow()->close();
}

void TestRecovery::unreadableCopiesAreSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const std::string good = recovery::encode(copyOf(recoveredState(), QString(), localMs(2027, 1, 2, 14, 5)));
    std::string damaged = good;
    // Flips a single bit and keeps the length, so the copy must be reported as damaged and not as
    // cut short. The encoded copy has to be longer than 200 bytes for this.
    damaged[200] ^= 0x01;
    recovery::RecoveryCopy notAList = copyOf(recoveredState(), QString(), 0);
    // The changed list bytes are encoded afresh, so the copy around them is sound and the fault is
    // found only when the list inside is read.
    notAList.listBytes = "Corvelantine  v1.00 but nothing after it";
    QTest::newRow("cut") << QByteArray::fromStdString(good.substr(0, good.size() / 2)) << "it is cut short";
    QTest::newRow("damaged") << QByteArray::fromStdString(damaged) << "it is damaged";
    QTest::newRow("newer") << QByteArray("CORVELANTINE-RECOVERY/7\nwhat a later version writes")
                           << "it was made by a newer version of Corvelantine";
    QTest::newRow("not a copy") << QByteArray("holiday photos") << "it is not a recovery copy";
    QTest::newRow("empty") << QByteArray() << "it is cut short";
    QTest::newRow("no list in it") << QByteArray::fromStdString(recovery::encode(notAList))
                                   << "the list in it cannot be read";
    // Never opened for reading: a pipe would keep the start waiting.
    QTest::newRow("a named pipe") << QByteArray("<fifo>") << "it is not a regular file";
}

void TestRecovery::unreadableCopiesAreSetAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(stateDir()));
    const QString bad = stateDir() + QStringLiteral("/copy-3-bad.recovery");
    // "<fifo>" is a marker from the data table and not file content: it asks for a pipe in place
    // of a file.
    if (bytes == "<fifo>")
        QVERIFY(::mkfifo(QFile::encodeName(bad).constData(), 0600) == 0);
    else
        QVERIFY(writeFile(bad, bytes));
    // A good copy beside it is still offered after the report.
    leaveCopy(QStringLiteral("copy-4-good"), copyOf(recoveredState(), QString(), localMs(2027, 1, 1, 8, 0)));

    ScriptedMessages messages(services_);
    // Answers are used in the order of the messages: Ok for the report on the bad copy, then
    // Cancel for the question about the good one, which therefore stays.
    messages.script({MsgAnswer::Ok, MsgAnswer::Cancel});
    Program program(services_);
    QVERIFY(start(program));
    QVERIFY(program.mainWindow()->isVisible());
    QCOMPARE(messages.asked().size(), 2);
    // Both values go into one arg() call, so a percent sign in the first could not be taken for a
    // place marker when the second is filled in.
    QCOMPARE(messages.asked()[0].text, QStringLiteral("A recovery copy of unsaved changes cannot be read: %1.\n"
                                                      "It is kept as '%2.unreadable'.")
                                           .arg(reason, bad));
    QCOMPARE(messages.asked()[0].title, QString("ERROR"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    QVERIFY(messages.asked()[1].text.startsWith("Unsaved changes to 'untitled' from 01/01/2027 08:00"));
    // Kept as it was for a person to look at, and not reported again.
    if (bytes == "<fifo>")
        QVERIFY(QFileInfo(bad + QStringLiteral(".unreadable")).exists());
    else
        QCOMPARE(readAll(bad + QStringLiteral(".unreadable")), bytes);
    // The bad copy no longer ends in ".recovery" once it is set aside, so the next start does not
    // come across it again.
    QCOMPARE(copies(), QStringList{"copy-4-good.recovery"});
    QVERIFY(!program.list().dataChanged());
    program.mainWindow()->close();
}

void TestRecovery::copyOlderThanItsList_data()
{
    QTest::addColumn<int>("copyAgeS");       // how much older than the list file's last change
    QTest::addColumn<bool>("baseIsTheFile"); // the copy knows the file as it is now
    QTest::addColumn<bool>("offered");
    // The age counts backwards from the file's last change: 3600 puts the copy an hour before it,
    // -3600 an hour after it.
    QTest::newRow("saved later by another copy") << 3600 << false << false;
    QTest::newRow("saved later, copy newer") << -3600 << false << true;
    QTest::newRow("unchanged since the copy's list was opened") << 3600 << true << true;
}

// A copy is set aside only when both signs agree: the list file is not the one the copy started
// from, and it was changed after the copy. With the same file, or with a newer copy, the question
// is asked.
void TestRecovery::copyOlderThanItsList()
{
    QFETCH(int, copyAgeS);
    QFETCH(bool, baseIsTheFile);
    QFETCH(bool, offered);
    const QString party = list(QStringLiteral("party.LST"));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(party).constData(), &st) == 0);
    // Milliseconds, to match changedAtMs: 5 s and 20000000 ns give 5020.
    const qint64 fileMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    recovery::RecoveryCopy c = copyOf(recoveredState(), party, fileMs - qint64(copyAgeS) * 1000);
    // 12345 ns lies just after the start of 1970, which a file made a moment ago cannot have, so
    // the copy appears to know an earlier state of the list.
    c.baseModifiedNs = baseIsTheFile ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 12345;
    leaveCopy(QStringLiteral("copy-5-old"), c);
    const QByteArray copyBytes = readAll(stateDir() + QStringLiteral("/copy-5-old.recovery"));

    ScriptedMessages messages(services_);
    // Cancel leaves an offered copy in place, so the folder still shows it after the start. In the
    // row without a question the answer stays unused.
    messages.script({MsgAnswer::Cancel});
    Program program(services_);
    QVERIFY(start(program));
    if (offered) {
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(copies(), QStringList{"copy-5-old.recovery"});
    } else {
        QVERIFY(messages.asked().isEmpty());
        QCOMPARE(copies(), QStringList());
        // Being passed over does not lose the changes: the bytes are kept whole under the ".older"
        // name.
        QCOMPARE(readAll(stateDir() + QStringLiteral("/copy-5-old.recovery.older")), copyBytes);
    }
    program.mainWindow()->close();
}

void TestRecovery::copyOfARunningCopyIsLeftAlone()
{
    // Another copy of the program (started where the single-instance lock is not
    // shared) keeps its copy and holds its lock.
    leaveCopy(QStringLiteral("copy-6-running"), copyOf(recoveredState(), QString(), localMs(2027, 1, 2, 14, 5)));
    // The test itself plays the other running program. The lock is declared outside the block, so
    // it is held for the whole life of the first Program.
    RecoveryLock held;
    QVERIFY(held.tryLock(stateDir() + QStringLiteral("/copy-6-running.lock")));
    ScriptedMessages messages(services_);
    {
        Program program(services_);
        QVERIFY(start(program));
        QVERIFY(messages.asked().isEmpty());
        // Its own changes go to a copy of its own.
        program.list().addReserve("Mine");
        // Two copies: the one under the held lock and the program's own. Clearing the flag must
        // then remove only its own.
        QTRY_COMPARE(copies().size(), 2);
        program.list().setDataChanged(false);
        QTRY_COMPARE(copies(), QStringList{"copy-6-running.recovery"});
        program.mainWindow()->close();
    }
    // With the lock free, the same copy looks like one left by an ended run, and the next start
    // has to ask about it.
    held.release();
    Program again(services_);
    messages.script({MsgAnswer::Cancel});
    QVERIFY(start(again));
    QCOMPARE(messages.asked().size(), 1);
    again.mainWindow()->close();
}

void TestRecovery::saveRemovesLeftoverTemporaryFiles()
{
    const QString party = list(QStringLiteral("party.LST"));
    const QString folder = QFileInfo(party).path() + QLatin1Char('/');
    const QString elsewhere = dir_->filePath(QStringLiteral("precious"));
    QVERIFY(writeFile(elsewhere, "not ours to remove"));
    // What a cut-short save leaves: a dot, the list's name, a dot, a part of small letters and
    // digits, and ".tmp". The second name shows that a single character is enough for that part.
    const QStringList leftovers{".party.LST.k3j9x2.tmp", ".party.LST.0.tmp"};
    // Each name misses the rule in one way: a link, another user's file, one locked by a running
    // save, capitals, an empty middle part, no leading dot, another list's name, and something
    // after ".tmp".
    const QStringList kept{".party.LST.link1.tmp",  ".party.LST.others.tmp", ".party.LST.busy.tmp",
                           ".party.LST.UPPER.tmp",  ".party.LST..tmp",       "party.LST.k3j9x2.tmp",
                           ".other.LST.k3j9x2.tmp", ".party.LST.k3j9x2.tmp~"};
    // The link is left out here and made separately, since writeFile would put a plain file under
    // its name.
    for (const QString &name : leftovers + kept)
        if (name != ".party.LST.link1.tmp")
            QVERIFY(writeFile(folder + name, "half a list"));
    QVERIFY(QFile::link(elsewhere, folder + ".party.LST.link1.tmp"));
    // A save of the same list in progress elsewhere holds its file locked.
    const int busy = ::open(QFile::encodeName(folder + ".party.LST.busy.tmp").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(busy >= 0);
    // The lock belongs to this open descriptor and lasts until it is closed, so the close has to
    // come after the Save.
    QVERIFY(::flock(busy, LOCK_EX) == 0);
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        QVERIFY(::chown(QFile::encodeName(folder + ".party.LST.others.tmp").constData(), nobody->pw_uid,
                        nobody->pw_gid) == 0);
    } else {
        // Owned by the same user, the file would be an ordinary leftover and be removed by the
        // Save. It is taken away beforehand, and the check at the end allows for its absence.
        QFile::remove(folder + ".party.LST.others.tmp"); // only root can give a file away
    }

    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    Program program(services_);
    QVERIFY(start(program, party));
    program.list().addReserve("Late Name");
    dialog.script({party});
    program.mainWindow()->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(!program.list().dataChanged());
    ::close(busy);
    for (const QString &name : leftovers)
        QVERIFY2(!QFileInfo::exists(folder + name), qPrintable(name));
    // exists() follows a link to its target, so isSymLink is asked as well to accept the link for
    // its own sake.
    for (const QString &name : kept)
        QVERIFY2(QFileInfo(folder + name).exists() || QFileInfo(folder + name).isSymLink() ||
                     name == ".party.LST.others.tmp",
                 qPrintable(name));
    // Removing leftovers must not reach through the link to the file it leads to.
    QCOMPARE(readAll(elsewhere), QByteArray("not ours to remove"));
    QVERIFY(bytesOf(stateOf(party)) == bytesOf(program.list().state()));
    program.mainWindow()->close();
}

// Takes a plan through both ways of keeping it: from the first program into the copy, from the
// copy into a second program, and from there by Save into the plan file. The same table is looked
// for at each stage.
void TestRecovery::planIsKeptWithTheList()
{
    const QString party = list(QStringLiteral("party.LST"));
    ScriptedMessages messages(services_);
    PlanTable table;
    table.number = 4;
    table.name = "Top Table";
    table.shape = TableShape::Rectangle;
    table.seats = 12;
    table.x = 250;
    table.y = 700;
    {
        Program program(services_);
        QVERIFY(start(program, party));
        // A change of the plan alone is an unsaved change a Save would write.
        QVERIFY(program.plan().addTable(table));
        QTRY_COMPARE(copies().size(), 1);
        QTRY_VERIFY(readCopy(copies()[0]).copy.planBytes.has_value());
        PlanContent content;
        PlanFile reader;
        // The optional is opened only after the check above has found a plan in the copy; taking
        // the value out of an empty one would be undefined.
        QVERIFY(reader.read(QByteArray::fromStdString(*readCopy(copies()[0]).copy.planBytes), content));
        // Counts tables equal to the one added, so the plan must hold it once, neither lost nor
        // doubled.
        QVERIFY(std::count(content.tables.begin(), content.tables.end(), table) == 1);
        QVERIFY(bytesOf(stateOf(party)) == bytesOf(program.list().state()));
    } // ended without a word, as when killed after the copy was written
    messages.script({MsgAnswer::Recover});
    ScriptedFileDialog dialog(services_);
    // Made after the block has ended the first program, whose lock would otherwise keep its copy
    // from being offered.
    Program again(services_);
    QVERIFY(start(again));
    QCOMPARE(messages.asked().size(), 1);
    QVERIFY(again.plan().placed(4));
    QCOMPARE(again.plan().table(4), table);
    QVERIFY(again.list().dataChanged());
    // Saving writes both again, and the plan file holds what the copy held.
    dialog.script({party});
    again.mainWindow()->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(!again.list().dataChanged());
    PlanContent saved;
    PlanFile reader;
    // The plan lies in a file of its own, whose path is worked out from that of the list, so a
    // Save under another name would move both.
    QVERIFY(reader.read(readAll(PlanFile::pathFor(party)), saved));
    QVERIFY(std::count(saved.tables.begin(), saved.tables.end(), table) == 1);
    // Polled, because the copy is removed some time after the Save and not as part of it.
    QTRY_VERIFY(copies().isEmpty());
    again.mainWindow()->close();
}

// Makes an application object before the tests run, which the windows and the event loop need. The
// generated code is included below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
