// Saving through symbolic links: a link the user made in a folder only they can
// change is followed, as a save always did; one another user owns, or one in a
// folder others can change, is refused, so nobody can steer a save onto the
// user's other files. File ▸ Save runs in the save helper as an ordinary user
// (nobody), with the links and folders of "another user" made for uid 1.
#include "import/CsvCommands.h"
#include "listfile/ListFileSaver.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "platform/Services.h"
#include "support/NeedsRoot.h"
#include "support/SampleLists.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace corv;

namespace {

// Builds small trees of folders and symbolic links in a temporary folder, saves through them, and
// checks which file received the bytes, which message came back and what the folders hold
// afterwards. Qt Test runs init before each data row, which fixes the folder and the user id the
// later steps rely on; folder and link then make the pieces with a chosen owner. The planted-link
// rows save in a separate process, so that a test started as root can give up its rights first.
// The export test and the path rows save inside the test process. Rows that need files of another
// user are skipped without root.
constexpr uid_t kRoot = 0;
constexpr uid_t kOther = 1;      // daemon: another local user
constexpr uid_t kUser = 65534;   // nobody: the user who saves (as root)
constexpr gid_t kShared = 65534; // nogroup: a group others are in too

// Differs from what the saves write, so finding these bytes again proves that the file a link
// leads to was left alone.
const QByteArray kNotes = "my own notes\n";

// A file that cannot be opened reads as empty, which equals neither kNotes nor the bytes of a
// save, so a missing file fails the comparison.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected content is made here with the list writer and compared with what the helper wrote,
// so both must start from the same sample list with the same number of guests.
QByteArray sampleBytes(int guests)
{
    GuestList list;
    corv::test::fillSampleList(list, guests);
    const std::string s = ListFileWriter().toBytes(list.state());
    // The size is passed along because a zero byte in the list would otherwise end the copy early.
    return QByteArray(s.data(), qsizetype(s.size()));
}

QStringList entries(const QString &dir)
{
    // System is needed for links whose target does not exist, which Qt leaves out of the listing
    // without it; Hidden shows dot files a save might leave. A folder that does not exist gives an
    // empty list.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString anotherUsersLink(const QString &link)
{
    // The text is compared word for word with the saver's. The link named is the one refused,
    // which can differ from the path being saved.
    return QStringLiteral("'%1' is a link another user owns; a save does not follow it").arg(link);
}

QString linkInAnOpenFolder(const QString &link)
{
    return QStringLiteral("'%1' is a link in a folder other users can change; a save does not follow it").arg(link);
}

} // namespace

class TestSaveLinks : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void linksIntoASave_data();
    void linksIntoASave();
    void exportRefusesAPlantedLink();
    void ownLinksAndPaths_data();
    void ownLinksAndPaths();

private:
    // Joins without tidying, so a name such as "mine/../home/list.LST" reaches the saver with its
    // dot-dot still in it.
    QString path(const QString &name) const { return dir_ + QLatin1Char('/') + name; }
    // A folder with its owner, group and mode (sticky bit included).
    bool folder(const QString &name, uid_t owner, mode_t mode, gid_t group = gid_t(-1));
    // The target is stored in the link as given, so a relative one would be read from the link's
    // own folder.
    bool link(const QString &target, const QString &name, uid_t owner);

    // A pointer, so that init can start a new folder for each row and cleanup can remove it before
    // the next.
    std::unique_ptr<QTemporaryDir> temp_;
    QString dir_;
    bool root_ = false;
    // The user the helper saves as, who owns home and mine; under root this is not the user
    // running the test.
    uid_t me_ = 0;
};

void TestSaveLinks::init()
{
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    // The messages and link targets are compared as full paths, and a link somewhere above the
    // temporary folder would itself be on the way of each save, so it is resolved first.
    dir_ = QFileInfo(temp_->path()).canonicalFilePath();
    root_ = geteuid() == 0;
    me_ = root_ ? kUser : geteuid();
    // The user who saves must reach the folder (a temporary folder is closed to others).
    QCOMPARE(::chmod(QFile::encodeName(dir_).constData(), 0755), 0);
}

void TestSaveLinks::cleanup()
{
    // Destroying the QTemporaryDir removes the folder with what the row made in it.
    temp_.reset();
}

bool TestSaveLinks::folder(const QString &name, uid_t owner, mode_t mode, gid_t group)
{
    const QByteArray p = QFile::encodeName(path(name));
    // The mode is set last and by chmod because mkdir's mode is cut by the umask: with 022, a
    // wished 0777 would become 0755 and the folder would no longer be open. A group of -1 leaves
    // the group as it is.
    return ::mkdir(p.constData(), 0700) == 0 && ::chown(p.constData(), owner, group) == 0 &&
           ::chmod(p.constData(), mode) == 0;
}

bool TestSaveLinks::link(const QString &target, const QString &name, uid_t owner)
{
    const QByteArray p = QFile::encodeName(path(name));
    // lchown changes the owner of the link itself; chown would follow it and change the file it
    // leads to.
    return ::symlink(QFile::encodeName(target).constData(), p.constData()) == 0 &&
           ::lchown(p.constData(), owner, gid_t(-1)) == 0;
}

void TestSaveLinks::linksIntoASave_data()
{
    // linksIntoASave matches these setup texts whole, by their start ("sticky") and by their end
    // ("folder link"), so a text changed here must be changed there too.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("saveAs");      // relative to the test folder
    QTest::addColumn<QString>("refusedLink"); // empty: the save goes through to the file in home
    QTest::addColumn<QString>("reason");      // "owner" or "folder"
    QTest::newRow("another user's link in a sticky shared folder") << "sticky, other's link"
                                                                   << "tmp/dinner.LST"
                                                                   << "tmp/dinner.LST"
                                                                   << "owner";
    // Without the sticky bit anyone may replace the link, so owning it proves nothing, and the
    // folder is the reason given.
    QTest::newRow("own link in a folder anyone can write, no sticky bit") << "open folder, own link"
                                                                          << "open/dinner.LST"
                                                                          << "open/dinner.LST"
                                                                          << "folder";
    QTest::newRow("own link in a folder a shared group can write") << "group folder, own link"
                                                                   << "group/dinner.LST"
                                                                   << "group/dinner.LST"
                                                                   << "folder";
    // Mode 0755 keeps others from writing, but the folder's owner can still swap what is in it.
    QTest::newRow("own link in a folder another user owns") << "other's folder, own link"
                                                            << "theirs/dinner.LST"
                                                            << "theirs/dinner.LST"
                                                            << "folder";
    // The link being saved to would be fine by itself; the refusal must name the second one,
    // tmp/planted, which it leads to.
    QTest::newRow("own link to another user's link in a sticky folder") << "own link to other's link"
                                                                        << "mine/dinner.LST"
                                                                        << "tmp/planted"
                                                                        << "owner";
    // Here the link is a folder in the middle of the path, and the message names tmp/lists and not
    // the file below it.
    QTest::newRow("another user's folder link on the way") << "other's folder link"
                                                           << "tmp/lists/dinner.LST"
                                                           << "tmp/lists"
                                                           << "owner";
    QTest::newRow("own link in own folder is followed") << "own link"
                                                        << "mine/dinner.LST"
                                                        << ""
                                                        << "";
    // The sticky bit lets only a file's owner, the folder's owner or root replace it, so another
    // user cannot swap this link.
    QTest::newRow("own link in a sticky shared folder is followed") << "sticky, own link"
                                                                    << "tmp/dinner.LST"
                                                                    << ""
                                                                    << "";
    QTest::newRow("root's link in a sticky folder root owns is followed") << "sticky, root's link"
                                                                          << "tmp/dinner.LST"
                                                                          << ""
                                                                          << "";
    QTest::newRow("own folder link in own folder is followed") << "own folder link"
                                                               << "mine/lists/dinner.LST"
                                                               << ""
                                                               << "";
}

void TestSaveLinks::linksIntoASave()
{
    QFETCH(QString, setup);
    QFETCH(QString, saveAs);
    QFETCH(QString, refusedLink);
    QFETCH(QString, reason);
    // These three setups need nothing owned by anyone but the user running the test, so they also
    // run without root.
    CORV_SKIP_UNLESS(root_ || setup == "own link" || setup == "own folder link" || setup == "open folder, own link",
                     "making files of another user needs root");

    // The user's own file elsewhere, which a planted link leads to: a text file,
    // or a list of the same name when a link to the folder is on the way.
    QVERIFY(folder("home", me_, 0755));
    // With a folder link the saved name is looked up inside home, so the file there must be
    // dinner.LST: tmp/lists/dinner.LST leads to home/dinner.LST. The other setups link straight to
    // notes.txt.
    const QString notes = path(setup.endsWith("folder link") ? "home/dinner.LST" : "home/notes.txt");
    {
        // The block closes the file, which flushes the buffered bytes to disk before the helper or
        // readFile looks at it.
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(kNotes), kNotes.size());
    }
    // Under root the file was just made as root's; the user who saves must own it.
    QCOMPARE(::chown(QFile::encodeName(notes).constData(), me_, gid_t(-1)), 0);
    // Differs from the 0644 a new file gets under the common umask 022, so the check after the
    // save can tell that the old permissions were kept.
    QCOMPARE(::chmod(QFile::encodeName(notes).constData(), 0600), 0);

    // Made before the links below, which need their folder to exist. Root can own it because the
    // setups that use tmp are skipped without root.
    if (setup.startsWith("sticky") || setup == "own link to other's link" || setup == "other's folder link")
        QVERIFY(folder("tmp", kRoot, 01777));
    if (setup == "own link" || setup == "own link to other's link" || setup == "own folder link")
        QVERIFY(folder("mine", me_, 0755));
    // Each branch makes the one arrangement its setup names. The longest chain is "own link to
    // other's link": mine/dinner.LST leads to tmp/planted, which leads to home/notes.txt.
    if (setup == "sticky, other's link")
        QVERIFY(link(notes, "tmp/dinner.LST", kOther));
    else if (setup == "sticky, own link")
        QVERIFY(link(notes, "tmp/dinner.LST", me_));
    else if (setup == "sticky, root's link")
        QVERIFY(link(notes, "tmp/dinner.LST", kRoot));
    else if (setup == "open folder, own link")
        QVERIFY(folder("open", root_ ? kRoot : me_, 0777) && link(notes, "open/dinner.LST", me_));
    else if (setup == "group folder, own link")
        QVERIFY(folder("group", me_, 0775, kShared) && link(notes, "group/dinner.LST", me_));
    else if (setup == "other's folder, own link")
        QVERIFY(folder("theirs", kOther, 0755) && link(notes, "theirs/dinner.LST", me_));
    else if (setup == "own link to other's link")
        QVERIFY(link(notes, "tmp/planted", kOther) && link(path("tmp/planted"), "mine/dinner.LST", me_));
    else if (setup == "other's folder link")
        QVERIFY(link(path("home"), "tmp/lists", kOther));
    else if (setup == "own link")
        QVERIFY(link(notes, "mine/dinner.LST", me_));
    else if (setup == "own folder link")
        QVERIFY(link(path("home"), "mine/lists", me_));
    const QString target = path(saveAs);
    // Empty when the last part of the path is not itself a link, as in tmp/lists/dinner.LST; the
    // check at the end then proves it did not become one.
    const QString linkTarget = QFileInfo(target).symLinkTarget();
    // Taken before the save, folder by folder. Folders this setup did not make list as empty and
    // must still do so afterwards. The helper's copy goes in the folder above and does not disturb
    // the lists.
    QMap<QString, QStringList> before;
    for (const char *f : {"home", "tmp", "open", "group", "theirs", "mine"})
        before[f] = entries(path(f));

    // A copy of the helper the user can reach, wherever the build folder lies.
    const QString program = path("save_helper");
    QVERIFY(QFile::copy(QStringLiteral(CORV_SAVE_HELPER), program));
    // The copy belongs to whoever runs the test, so others need the right to read and run it.
    QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited value names a folder of the user who started the test, while the helper may
    // run as another.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    helper.setProcessEnvironment(env);
    QStringList command{program, target, QStringLiteral("40")};
    // setpriv changes user and group and drops root's extra groups before it starts the helper, so
    // the save has none of root's rights.
    if (root_)
        command = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups"} + command;
    // start takes the list by reference, so it sees it after takeFirst has removed the program, in
    // whichever order the arguments are evaluated. Without root, {program, target, "40"} thus runs
    // program with target and "40".
    helper.start(root_ ? QStringLiteral("setpriv") : command.takeFirst(), command);
    // Also fails when the process could not be started, for example where setpriv is not
    // installed.
    QVERIFY(helper.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(helper.readAllStandardOutput());
    // The exit code means something only after a normal end, so a crash is ruled out first.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);

    if (refusedLink.isEmpty()) {
        QVERIFY2(out.isEmpty(), qPrintable(out));
        QCOMPARE(helper.exitCode(), 0);
        // Read by the file's real path, not through the link, so a save that replaced the link
        // with a new file would fail here.
        QCOMPARE(readFile(notes), sampleBytes(40));
        // Saved where the link leads, with the permissions the file had.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(notes).constData(), &st), 0);
        // The mask drops the file type bits: a regular file with mode 0100600 leaves 0600.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_uid, me_);
    } else {
        const QString why =
            reason == "owner" ? anotherUsersLink(path(refusedLink)) : linkInAnOpenFolder(path(refusedLink));
        // The helper prints the title, the path as the user gave it and then the reason. The
        // two-argument arg fills both places in one pass, so a percent sign in a path is not taken
        // for a place.
        QCOMPARE(out, QStringLiteral("ERROR: Cannot Save '%1'\n%2\n").arg(target, why));
        QCOMPARE(helper.exitCode(), 1);
        QCOMPARE(readFile(notes), kNotes);
    }
    // The links are as they were, and no file was left behind anywhere.
    QCOMPARE(QFileInfo(target).symLinkTarget(), linkTarget);
    // A temporary file left beside the link or beside its target would show as an extra name.
    for (auto f = before.cbegin(); f != before.cend(); ++f)
        QCOMPARE(entries(path(f.key())), f.value());
}

// Export Lists (and the import's Save Refused Rows) write through the same saver.
void TestSaveLinks::exportRefusesAPlantedLink()
{
    CORV_SKIP_UNLESS(root_, "making a link of another user needs root");
    // Here the test itself saves, as root; the link belongs to nobody.
    QVERIFY(folder("tmp", kRoot, 01777));
    const QString notes = path("notes.txt");
    {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(kNotes), kNotes.size());
    }
    // The saver here is root, so a link of uid 65534 is another user's, and it differs from the
    // folder's owner as well.
    QVERIFY(link(notes, "tmp/guests.csv", kUser));

    corv::test::ScriptedMessages messages(services_);
    corv::test::ScriptedFileDialog files(services_);
    GuestList list;
    corv::test::fillSampleList(list, 3);
    CsvCommands commands(list, services_, nullptr);
    // The dialog's answer must be in place before the export asks for a file name.
    files.script({path("tmp/guests.csv")});
    commands.exportLists();

    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].title, QStringLiteral("ERROR"));
    // Title and text arrive separately here, while the helper prints them on one line.
    QCOMPARE(
        messages.asked()[0].text,
        QStringLiteral("Cannot Save '%1'\n%2").arg(path("tmp/guests.csv"), anotherUsersLink(path("tmp/guests.csv"))));
    QCOMPARE(readFile(notes), kNotes);
    // The link is still the single entry, so no partly written file stayed next to it.
    QCOMPARE(entries(path("tmp")), QStringList{"guests.csv"});
}

// The user's own links and paths resolve as opening the path would.
void TestSaveLinks::ownLinksAndPaths_data()
{
    // The part after ">" goes into the link unchanged, so it is read from the link's own folder:
    // "mine/a.LST>b.LST" leads to mine/b.LST.
    QTest::addColumn<QStringList>("links"); // "name>target" pairs, made in this order
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("written"); // empty: the save fails
    QTest::addColumn<QString>("error");
    using L = QStringList;
    QTest::newRow("relative link target") << L{"mine/a.LST>../home/list.LST"} << "mine/a.LST"
                                          << "home/list.LST"
                                          << "";
    QTest::newRow("two links in a row") << L{"mine/b.LST>../home/list.LST", "mine/a.LST>b.LST"} << "mine/a.LST"
                                        << "home/list.LST"
                                        << "";
    QTest::newRow("dot-dot in the path") << L{} << "mine/../home/list.LST"
                                         << "home/list.LST"
                                         << "";
    // mine/lists leads to home, and the folder above home is the test folder, so the file lands at
    // the top. Shortening the text first would give mine/new.LST instead.
    QTest::newRow("dot-dot after a folder link") << L{"mine/lists>../home"} << "mine/lists/../new.LST"
                                                 << "new.LST"
                                                 << "";
    QTest::newRow("link to a file not there yet") << L{"mine/a.LST>../home/new.LST"} << "mine/a.LST"
                                                  << "home/new.LST"
                                                  << "";
    // Neither name ever reaches a file. The error texts in this and the next rows are the system's
    // own.
    QTest::newRow("links in a loop") << L{"mine/a.LST>b.LST", "mine/b.LST>a.LST"} << "mine/a.LST"
                                     << ""
                                     << "Too many levels of symbolic links";
    QTest::newRow("link to a folder") << L{"mine/a.LST>../home"} << "mine/a.LST"
                                      << ""
                                      << "Is a directory";
    QTest::newRow("folder not there") << L{} << "nowhere/a.LST"
                                      << ""
                                      << "No such file or directory";
    QTest::newRow("a file on the way") << L{} << "home/list.LST/a.LST"
                                       << ""
                                       << "Not a directory";
}

void TestSaveLinks::ownLinksAndPaths()
{
    QFETCH(QStringList, links);
    QFETCH(QString, saveAs);
    QFETCH(QString, written);
    QFETCH(QString, error);
    QVERIFY(QDir(dir_).mkdir("home") && QDir(dir_).mkdir("mine"));
    {
        QFile f(path("home/list.LST"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(kNotes), kNotes.size());
    }
    for (const QString &pair : links) {
        const QStringList parts = pair.split('>');
        QCOMPARE(::symlink(QFile::encodeName(parts[1]).constData(), QFile::encodeName(path(parts[0])).constData()), 0);
    }
    // Taken after the links are made, so the comparisons below show just what the save changed.
    const QStringList home = entries(path("home")), mine = entries(path("mine")), top = entries(dir_);
    const std::string bytes = "the new bytes";
    ListFileSaver saver;
    const bool saved = saver.saveBytes(path(saveAs), bytes);
    // A save that succeeds must leave the error text empty, as the rows that name a written file
    // expect.
    QCOMPARE(saver.errorString(), error);
    QCOMPARE(saved, !written.isEmpty());
    if (saved)
        QCOMPARE(readFile(path(written)), QByteArray::fromStdString(bytes));
    else
        QCOMPARE(readFile(path("home/list.LST")), kNotes);
    // Only the file written is new; the links are still links.
    QStringList expectHome = home, expectTop = top;
    if (written == "home/new.LST")
        expectHome = QStringList{"list.LST", "new.LST"};
    // entries lists by name, so the added name has to be sorted into place.
    if (written == "new.LST")
        expectTop.append("new.LST"), expectTop.sort();
    QCOMPARE(entries(path("home")), expectHome);
    QCOMPARE(entries(path("mine")), mine);
    QCOMPARE(entries(dir_), expectTop);
    // Looks at the link itself and not at its target, so it also holds for links in a loop.
    for (const QString &pair : links)
        QVERIFY(QFileInfo(path(pair.section('>', 0, 0))).isSymLink());
}

QTEST_MAIN(TestSaveLinks)
#include "test_savelinks.moc"
