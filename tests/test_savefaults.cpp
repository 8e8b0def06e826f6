// File ▸ Save when the disk fails under it: writes cut short at every offset,
// failing syncs, renames and closes (through the LD_PRELOAD fault shim), a
// file-size limit, and folders and files the user may not write.
#include "listfile/FileCommands.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "support/SampleLists.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

namespace {

// The four reasons are compared word for word with the part of the error message after its line
// break, so a change in wording fails the tests that use them.
const QString kNoSpace = QStringLiteral("No space left on device");
const QString kIoError = QStringLiteral("Input/output error");
const QString kTooLarge = QStringLiteral("File too large");
const QString kDenied = QStringLiteral("Permission denied");

// Both armFaults() and cleanup() unset exactly these names. A setting used by a test but left out
// of this list would stay armed for the rows that follow.
const char *const kFaultSettings[] = {"CORV_FAULT_DIR",  "CORV_FAULT_WRITE_AT",    "CORV_FAULT_WRITE_ERRNO",
                                      "CORV_FAULT_SYNC", "CORV_FAULT_FOLDER_SYNC", "CORV_FAULT_RENAME",
                                      "CORV_FAULT_CLOSE"};

// A file that is missing and one that is empty both give an empty array. Callers that must tell
// them apart also look at entries() or QFile::exists().
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A check that fails in here returns from this helper only; the calling test runs on, already
// marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Runs the writer without touching the disk, which gives the tests the exact bytes that a
// successful save of this state has to leave in the file.
QByteArray bytesOf(const ListState &state)
{
    const std::string s = ListFileWriter().toBytes(state);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Relies on fillSampleList() giving the same list for the same count, in another process too:
// asAnOrdinaryUser() compares a file saved by the helper with sampleBytes(40).
QByteArray sampleBytes(int guests)
{
    GuestList list;
    corv::test::fillSampleList(list, guests);
    return bytesOf(list.state());
}

// For /tmp/x/dinner.LST and kIoError this gives "Cannot Save '/tmp/x/dinner.LST'", a line break,
// then "Input/output error".
QString saveError(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot Save '") + QDir::toNativeSeparators(path) + QStringLiteral("'\n") + reason;
}

// Hidden entries are included so that a temporary file left behind shows up even if its name
// starts with a dot.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Byte offsets at which the write of a file of `size` bytes is made to fail: a
// fine step through it, every offset around each 4 KiB boundary (Qt and stdio
// buffers are multiples of it), and every offset of the last 16 KiB's edges.
std::set<qint64> sweepOffsets(qint64 size, qint64 step)
{
    // The ranges below overlap and may run past both ends of the file; the set drops the
    // duplicates, and the last loop drops what lies outside 0 to size - 1.
    std::set<qint64> at;
    for (qint64 n = 0; n < size; n += step)
        at.insert(n);
    // For a size of 10,000 the boundaries are 0, 4096 and 8192, the last adding 8168 to 8216.
    // Around 0 the offsets -24 to -1 are filtered out later.
    for (qint64 b = 0; b <= size; b += 4096) {
        for (qint64 n = b - 24; n <= b + 24; ++n)
            at.insert(n);
    }
    // For a size of 10,000 the first edge is -6384, so its whole range is dropped later; the
    // second is 9936 and adds 9872 to 10,000, of which 10,000 itself is dropped.
    for (qint64 edge : {size - 16384, size - 64})
        for (qint64 n = edge - 64; n <= edge + 64; ++n)
            at.insert(n);
    for (qint64 n = size - 64; n < size; ++n)
        at.insert(n);
    // The offset equal to size is left out because the whole file fits before it: that save
    // succeeds, and writeFailsAtEveryOffset() tries it separately after its loop.
    std::set<qint64> inRange;
    for (qint64 n : at) {
        if (n >= 0 && n < size)
            inRange.insert(n);
    }
    return inRange;
}

} // namespace

// Tests how a save behaves when the system refuses part of it. The in-process tests put scripted
// messages and a scripted file dialog on the shared services_, fill a list, arm faults through
// environment variables and call save(). They then compare the message, the list's changed flag,
// the file's bytes and the folder's entries. The size-limit and permission tests run a helper
// program instead and read its output and exit code. Qt Test calls init() and cleanup() around
// each data row, so a row starts with an empty folder and no faults armed.
class TestSaveFaults : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writeFailsAtEveryOffset_data();
    void writeFailsAtEveryOffset();
    void syncRenameOrCloseFails_data();
    void syncRenameOrCloseFails();
    void folderSyncFails();
    void newFileNeverMoreOpenThanItsMode_data();
    void newFileNeverMoreOpenThanItsMode();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void asAnOrdinaryUser_data();
    void asAnOrdinaryUser();

private:
    QString path(const QString &name) const { return dir_ + QLatin1Char('/') + name; }
    void armFaults(std::initializer_list<std::pair<const char *, QByteArray>> settings);

    std::unique_ptr<QTemporaryDir> temp_;
    QString dir_; // canonical, as the shim sees it
};

// When this check fails, Qt Test runs none of the test functions, so a missing shim shows as one
// clear message and not as a series of saves that unexpectedly succeed.
void TestSaveFaults::initTestCase()
{
    QVERIFY2(dlsym(RTLD_DEFAULT, "corv_fault_shim_loaded"),
             "the fault shim is not loaded: run this test through ctest, which preloads it");
}

// The canonical path has symbolic links resolved. The same string goes into CORV_FAULT_DIR, the
// scripted answers and the expected messages, so these agree on one spelling.
void TestSaveFaults::init()
{
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    dir_ = QFileInfo(temp_->path()).canonicalFilePath();
}

void TestSaveFaults::cleanup()
{
    // The faults go first, so that removing the temporary folder below runs without them.
    for (const char *name : kFaultSettings)
        qunsetenv(name);
    // A cursor still overridden here means that a save, failed or not, returned without restoring
    // it.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    temp_.reset();
}

// Replaces the earlier settings and does not add to them: whatever is not passed in is off. An
// empty list still names the folder, which is how newFileNeverMoreOpenThanItsMode() uses it.
void TestSaveFaults::armFaults(std::initializer_list<std::pair<const char *, QByteArray>> settings)
{
    for (const char *name : kFaultSettings)
        qunsetenv(name);
    qputenv("CORV_FAULT_DIR", dir_.toLocal8Bit());
    for (const auto &[name, value] : settings)
        qputenv(name, value);
}

void TestSaveFaults::writeFailsAtEveryOffset_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("step"); // 1: every offset
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("3 guests, every offset, over an older file") << 3 << 1 << true;
    QTest::newRow("100 guests, every offset, no file before") << 100 << 1 << false;
    // With a step of 61 the plain pass tries 0, 61, 122 and so on; sweepOffsets() still adds each
    // offset close to the 4 KiB boundaries and near the end.
    QTest::newRow("3,000 guests, fine step, over an older file") << 3000 << 61 << true;
}

// One list and one FileCommands go through all the failures and then the final good save, which
// shows that no failed attempt leaves anything behind to spoil a later one.
void TestSaveFaults::writeFailsAtEveryOffset()
{
    QFETCH(int, guests);
    QFETCH(int, step);
    QFETCH(bool, oldFile);
    const QString target = path("dinner.LST");
    // The old file holds one guest and the new list more, so any overwriting of the old file
    // changes its bytes.
    const QByteArray oldBytes = sampleBytes(1);
    if (oldFile)
        writeFile(target, oldBytes);
    const QStringList before = entries(dir_);

    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    corv::test::fillSampleList(list, guests);
    const QByteArray newBytes = bytesOf(list.state());
    FileCommands commands(list, services_, nullptr);
    const QString expected = saveError(target, kNoSpace);

    const std::set<qint64> offsets = sweepOffsets(newBytes.size(), step);
    int held = 0;
    for (qint64 n : offsets) {
        armFaults({{"CORV_FAULT_WRITE_AT", QByteArray::number(n)}});
        messages.clear();
        files.script({target});
        commands.save();
        const bool reported = messages.asked().size() == 1 && messages.asked().first().title == "ERROR" &&
                              messages.asked().first().text == expected;
        // Checked by hand, not with QCOMPARE, so that the failure text can name the offset.
        // Comparing the entries catches leftover temporary files and, where there was no old file,
        // an empty target that readFile() would not reveal.
        if (!reported || !list.dataChanged() || readFile(target) != (oldFile ? oldBytes : QByteArray()) ||
            entries(dir_) != before) {
            QFAIL(qPrintable(
                QStringLiteral("a write failing at byte %1 of %2: %3; files now %4")
                    .arg(n)
                    .arg(newBytes.size())
                    .arg(messages.asked().isEmpty() ? QStringLiteral("no message") : messages.asked().first().text,
                         entries(dir_).join(", "))));
        }
        ++held;
    }
    qInfo("%lld-byte list: the write failed at %d offsets, every one reported and the old file kept at %d",
          qint64(newBytes.size()), int(offsets.size()), held);

    // With room for exactly the whole file, the save succeeds.
    armFaults({{"CORV_FAULT_WRITE_AT", QByteArray::number(newBytes.size())}});
    messages.clear();
    files.script({target});
    commands.save();
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!list.dataChanged());
    QCOMPARE(readFile(target), newBytes);
    QCOMPARE(entries(dir_), QStringList{"dinner.LST"});
}

void TestSaveFaults::syncRenameOrCloseFails_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("reason");
    // Two passes over three faults give six rows; the suffix keeps their names distinct. addRow()
    // takes a printf-style format, newRow() a plain name.
    for (bool old : {true, false}) {
        const char *over = old ? "over an older file" : "no file before";
        QTest::addRow("sync fails, %s", over) << QByteArray("CORV_FAULT_SYNC") << QByteArray("1") << old << kIoError;
        QTest::addRow("rename fails, %s", over)
            << QByteArray("CORV_FAULT_RENAME") << QByteArray("1") << old << kIoError;
        QTest::addRow("close fails, %s", over) << QByteArray("CORV_FAULT_CLOSE") << QByteArray("1") << old << kIoError;
    }
    QTest::newRow("write fails with EIO, not ENOSPC")
        << QByteArray("CORV_FAULT_WRITE_ERRNO") << QByteArray("EIO") << true << kIoError;
}

void TestSaveFaults::syncRenameOrCloseFails()
{
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, value);
    QFETCH(bool, oldFile);
    QFETCH(QString, reason);
    const QString target = path("dinner.LST");
    const QByteArray oldBytes = sampleBytes(1);
    if (oldFile)
        writeFile(target, oldBytes);
    const QStringList before = entries(dir_);

    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    corv::test::fillSampleList(list, 200);
    FileCommands commands(list, services_, nullptr);
    // The error number alone makes no write fail, so an offset goes with it. It has to lie inside
    // the file written for 200 guests, or the save would succeed.
    if (setting == "CORV_FAULT_WRITE_ERRNO")
        armFaults({{setting.constData(), value}, {"CORV_FAULT_WRITE_AT", "12000"}});
    else
        armFaults({{setting.constData(), value}});
    files.script({target});
    commands.save();

    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked().first().title, QStringLiteral("ERROR"));
    QCOMPARE(messages.asked().first().icon, MsgIcon::Stop);
    QCOMPARE(messages.asked().first().text, saveError(target, reason));
    QVERIFY(list.dataChanged());
    // Existence is checked apart from the content because readFile() returns the same for a
    // missing file as for an empty one.
    QCOMPARE(QFile::exists(target), oldFile);
    if (oldFile)
        QCOMPARE(readFile(target), oldBytes);
    QCOMPARE(entries(dir_), before);

    // Once the disk behaves again, the same command saves.
    for (const char *name : kFaultSettings)
        qunsetenv(name);
    files.script({target});
    commands.save();
    // The messages were not cleared after the failed save, so a count still at one means that the
    // second save added none.
    QCOMPARE(messages.asked().size(), 1);
    QVERIFY(!list.dataChanged());
    QCOMPARE(readFile(target), bytesOf(list.state()));
    QCOMPARE(entries(dir_), QStringList{"dinner.LST"});
}

// The rename is in place but may not last a crash: the save is not counted as done.
void TestSaveFaults::folderSyncFails()
{
    const QString target = path("dinner.LST");
    writeFile(target, sampleBytes(1));
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    corv::test::fillSampleList(list, 20);
    FileCommands commands(list, services_, nullptr);
    armFaults({{"CORV_FAULT_FOLDER_SYNC", "1"}});
    files.script({target});
    commands.save();

    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked().first().title, QStringLiteral("ERROR"));
    QCOMPARE(messages.asked().first().text, saveError(target, kIoError));
    // The list stays marked as changed although the new file already stands under its final name,
    // so the bytes of the target are not compared here.
    QVERIFY(list.dataChanged());
    QCOMPARE(entries(dir_), QStringList{"dinner.LST"});
}

// The temporary file is created no more open than the file it becomes, so nobody
// the saved file keeps out can open it (and read on) while it is written.
void TestSaveFaults::newFileNeverMoreOpenThanItsMode_data()
{
    // The modes are octal. An existing file keeps its mode whatever the umask, as the 0664 row
    // with umask 077 shows; a new one gets 0666 less the umask, so 022 gives 0644 and 077 gives
    // 0600.
    QTest::addColumn<int>("oldMode"); // -1: no file before
    QTest::addColumn<int>("mask");    // the umask
    QTest::addColumn<int>("finalMode");
    QTest::newRow("private file, usual umask") << 0600 << 022 << 0600;
    QTest::newRow("group-readable file") << 0640 << 022 << 0640;
    QTest::newRow("file all may read") << 0644 << 022 << 0644;
    QTest::newRow("private file, no umask") << 0600 << 0 << 0600;
    QTest::newRow("group-writable file, umask takes more") << 0664 << 077 << 0664;
    QTest::newRow("new file, usual umask") << -1 << 022 << 0644;
    QTest::newRow("new file, private umask") << -1 << 077 << 0600;
}

void TestSaveFaults::newFileNeverMoreOpenThanItsMode()
{
    QFETCH(int, oldMode);
    QFETCH(int, mask);
    QFETCH(int, finalMode);
    // The shim is preloaded, not linked, so its function has to be looked up by name at run time.
    const auto createdModes = reinterpret_cast<unsigned (*)()>(dlsym(RTLD_DEFAULT, "corv_fault_shim_created_modes"));
    QVERIFY(createdModes);
    const QString target = path("dinner.LST");
    if (oldMode >= 0) {
        writeFile(target, sampleBytes(1));
        // Set explicitly, since the mode writeFile() leaves depends on the umask the test was
        // started with.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);
    }
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    corv::test::fillSampleList(list, 20);
    FileCommands commands(list, services_, nullptr);
    armFaults({});
    // The result is dropped on purpose: modes recorded before this point are not to count towards
    // the value read after the save.
    createdModes();
    // The umask belongs to the whole process, so it is changed just around the save and put back
    // before any check can leave the function.
    const mode_t before = ::umask(mode_t(mask));
    files.script({target});
    commands.save();
    ::umask(before);
    const unsigned created = createdModes();

    QVERIFY(messages.asked().isEmpty());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), finalMode);
    // Zero would pass the next check without proving anything, so it is ruled out first.
    QVERIFY2(created != 0, "no file was seen created in the folder");
    // Fails on any permission bit that the final mode lacks: 0600 against a final 0640 leaves 0
    // and passes, while 0644 against 0600 leaves 044 and fails.
    QVERIFY2((created & ~unsigned(finalMode)) == 0, qPrintable(QStringLiteral("created with mode %1, more open than %2")
                                                                   .arg(created, 4, 8, QLatin1Char('0'))
                                                                   .arg(finalMode, 4, 8, QLatin1Char('0'))));
    QCOMPARE(readFile(target), bytesOf(list.state()));
}

void TestSaveFaults::fileSizeLimit_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<qint64>("limit");
    // The limits are worked out from the real size, so they keep their distance from the end if
    // the file format or the sample list changes.
    const qint64 large = sampleBytes(3000).size();
    QTest::newRow("small list, nothing may be written") << 3 << qint64(0);
    QTest::newRow("small list, 4,000 bytes") << 3 << qint64(4000);
    QTest::newRow("small list, one byte short") << 3 << qint64(sampleBytes(3).size() - 1);
    QTest::newRow("3,000 guests, 16 KiB before the end") << 3000 << large - 16384;
    QTest::newRow("3,000 guests, 16 KiB less one byte before the end") << 3000 << large - 16383;
    QTest::newRow("3,000 guests, one byte short") << 3000 << large - 1;
}

void TestSaveFaults::fileSizeLimit()
{
    QFETCH(int, guests);
    QFETCH(qint64, limit);
    const QString target = path("dinner.LST");
    const QByteArray oldBytes = sampleBytes(1);
    writeFile(target, oldBytes);

    // The limit holds only in the helper's process, so the test's own files are free of it.
    QProcess helper;
    helper.start(QStringLiteral("prlimit"), {QStringLiteral("--fsize=%1").arg(limit), QStringLiteral(CORV_SAVE_HELPER),
                                             target, QString::number(guests)});
    QVERIFY(helper.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(helper.readAllStandardOutput());
    // Writing past the limit raises SIGXFSZ, which by default kills the process. A normal exit
    // shows that the helper outlives it and gets to report the error.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QVERIFY2(helper.exitCode() == 1, qPrintable(out + helper.readAllStandardError()));
    // The whole output is compared, so a second message would fail the test as well.
    QCOMPARE(out, QStringLiteral("ERROR: ") + saveError(target, kTooLarge) + QLatin1Char('\n'));
    QCOMPARE(readFile(target), oldBytes);
    QCOMPARE(entries(dir_), QStringList{"dinner.LST"});
}

void TestSaveFaults::asAnOrdinaryUser_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("saved");
    QTest::newRow("read-only folder") << "readonly folder" << false;
    // Renaming over a file needs write permission on its folder only, so the system would let this
    // file be replaced; the save itself has to respect the read-only mode.
    QTest::newRow("read-only file in a writable folder") << "readonly file" << false;
    QTest::newRow("writable file keeps its permissions") << "writable" << true;
}

void TestSaveFaults::asAnOrdinaryUser()
{
    QFETCH(QString, setup);
    QFETCH(bool, saved);
    // Root ignores permissions, so as root the helper runs as nobody.
    const bool root = geteuid() == 0;
    const QString folder = path("lists");
    QVERIFY(QDir(dir_).mkdir("lists"));
    const QString target = folder + "/dinner.LST";
    const QByteArray oldBytes = sampleBytes(1);
    writeFile(target, oldBytes);

    // QTemporaryDir creates its folder for the owner alone. Without read and search permission for
    // others, nobody could reach the list or the helper copied below.
    QVERIFY(QFile::setPermissions(dir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther));
    // In the read-only folder the file itself stays writable for its owner, so the refusal can
    // come only from the folder.
    const mode_t fileMode = setup == "readonly file" ? 0444 : setup == "readonly folder" ? 0644 : 0640;
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), fileMode), 0);
    // The user owns the file; the folder too, unless it is the read-only one.
    if (root) {
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
        if (setup != "readonly folder")
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    // Comes after the file is created, which a folder of mode 0555 would refuse to an ordinary
    // user. It is opened again after the helper has run, or that user could not remove its content
    // during cleanup.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), setup == "readonly folder" ? 0555 : 0755), 0);

    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // root's, which nobody may not use
    // Here the permissions alone have to make the save fail, so the helper runs without the shim.
    env.remove(QStringLiteral("LD_PRELOAD"));
    helper.setProcessEnvironment(env);
    // A copy the other user can reach, wherever the build folder lies (a clone
    // under /root is closed to nobody).
    const QString program = path("save_helper");
    // The copy sits beside the lists folder, not in it, so it does not appear in entries(folder)
    // below.
    QVERIFY(QFile::copy(QStringLiteral(CORV_SAVE_HELPER), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther));
    QStringList command{program, target, QStringLiteral("40")};
    if (root)
        command = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups"} + command;
    // As root, setpriv gets its three options followed by the program and its arguments. Otherwise
    // takeFirst() removes the program from the list; start() takes the list by reference, so it
    // sees just the target and 40 whichever argument is evaluated first.
    helper.start(root ? QStringLiteral("setpriv") : command.takeFirst(), command);
    QVERIFY(helper.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(helper.readAllStandardOutput());
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), saved ? 0 : 1);
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    // Holds for the refused saves and the successful one alike: replacing the file must not change
    // its mode, here 0640 in the writable row.
    QCOMPARE(st.st_mode & 07777, fileMode);
    QCOMPARE(entries(folder), QStringList{"dinner.LST"});
    if (saved) {
        QVERIFY2(out.isEmpty(), qPrintable(out));
        QCOMPARE(readFile(target), sampleBytes(40));
    } else {
        QCOMPARE(out, QStringLiteral("ERROR: ") + saveError(target, kDenied) + QLatin1Char('\n'));
        QCOMPARE(readFile(target), oldBytes);
    }
}

// Supplies main() with the application object that the cursor check in cleanup() needs. The moc
// output is included after it because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TestSaveFaults)
#include "test_savefaults.moc"
