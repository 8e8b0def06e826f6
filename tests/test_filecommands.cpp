/*
 * Runs the New, Open, Save and Quit commands of FileCommands against a real temporary folder, with
 * scripted message boxes and file dialogs in place of a user. A test installs both fakes in the
 * shared services_, builds a GuestList and the commands over it, queues the answers and then runs
 * a command. The answers must be queued first because the command asks for them while it runs.
 * Afterwards the test compares the recorded questions and dialogs, the bytes on disk and the state
 * of the model with what it expects.
 */
#include "listfile/FileCommands.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "platform/Services.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

namespace {

const QString kSaveBeforeNew = QStringLiteral("Data Has Changed, Save Before Creating New File");
const QString kSaveBeforeOpen = QStringLiteral("Data Has Changed, Save Before Opening New File");
const QString kSaveBeforeExit = QStringLiteral("Data Has Changed, Save Before Exit");

// Meals go in first because the guests refer to them by index. The edits also leave the list
// marked as changed, so a test that needs an unchanged list calls setDataChanged(false)
// afterwards.
void fill(GuestList &list, int extraGuests = 0)
{
    list.addMeal("Chicken", 0);
    list.addMeal("Fish", 0);
    list.addGuest("Adams John", list.findMeal("Chicken"), 5);
    list.addGuest("Brown Mary", list.findMeal("Fish"), 0);
    // The extra guests alternate between meals 0 and 1. Guests 0 to 449 fill tables 10 to 18,
    // fifty to a table: guest 120 goes to 10 + 120 / 50 = 12. From guest 450 on the table is 0,
    // which lies outside the tables 1 to 100.
    for (int g = 0; g < extraGuests; ++g)
        list.addGuest("Guest " + std::to_string(g), g % 2, g < 450 ? 10 + g / 50 : 0);
    list.addReserve("Zed Zulu");
}

// The expected bytes come from ListFileWriter itself, so a comparison shows that the command put
// the complete output on disk; it does not check the layout on its own.
QByteArray bytesOf(const ListState &state)
{
    const std::string s = ListFileWriter().toBytes(state);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. Comparisons with
// list bytes still catch a missing file, since even an empty list takes 10323 bytes.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so earlier content is gone. A failed check returns from this
// helper alone; the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// CORV_TEST_DATA has to be a string literal, because it is joined to the folder name at compile
// time.
QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(CORV_TEST_DATA "/listfile/") + QLatin1String(name));
}

// Records whether the hourglass was showing when each message box opened.
class CursorWatchingMessages : public MessageService {
public:
    // Wraps whichever service is installed at that moment, so it has to be built after
    // ScriptedMessages and destroyed before it. Locals declared in that order do this, and the
    // destructor puts the wrapped service back.
    explicit CursorWatchingMessages(Services &into) : into_(into), inner_(into.messages) { into_.messages = this; }
    ~CursorWatchingMessages() override { into_.messages = inner_; }
    MsgAnswer show(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons,
                   MsgIcon icon) override
    {
        busy << (QGuiApplication::overrideCursor() != nullptr);
        return inner_->show(parent, text, title, buttons, icon);
    }
    QList<bool> busy;

private:
    Services &into_;
    MessageService *inner_;
};

// Records the pointer shape when the model is replaced by a loaded list.
struct LoadWatcher : GuestListObserver {
    int loads = 0;
    bool busyAtLoad = false;
    // Called for a load and for newList() alike, so loads counts both. An override cursor of
    // another shape than the wait cursor leaves busyAtLoad false.
    void listAboutToBeReplaced() override
    {
        ++loads;
        const QCursor *c = QGuiApplication::overrideCursor();
        busyAtLoad = c && c->shape() == Qt::WaitCursor;
    }
};

// A window wired the way the main window wires its close event.
class ClosingWindow : public QWidget {
public:
    explicit ClosingWindow(FileCommands &commands) : commands_(commands) {}

protected:
    // An ignored close event leaves the window visible, which is how runCommand() learns what
    // quit() answered.
    void closeEvent(QCloseEvent *event) override
    {
        if (commands_.quit())
            event->accept();
        else
            event->ignore();
    }

private:
    FileCommands &commands_;
};

// Makes writes to a file fail past `bytes`, as a full disk does, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error that the writing code gets back.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Lowering just the soft limit keeps the hard one as it was, so the destructor can raise
        // the soft limit again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// Runs one command by name ("save", "new", "open", "open named" for the file
// `named`, "quit", or "close" for the window's close box); `ended` tells whether
// the program would end.
void runCommand(FileCommands &commands, const QString &command, bool &ended, const QString &named = {})
{
    ended = false;
    if (command == "save") {
        commands.save();
    } else if (command == "new") {
        commands.newList();
    } else if (command == "open") {
        commands.open();
    } else if (command == "open named") {
        commands.openFile(named);
    } else if (command == "quit") {
        ended = commands.quit();
    } else {
        // Reached for "close", and for an unmatched name too. The window must be on screen first,
        // otherwise its visibility after close() would say nothing about the answer of quit().
        ClosingWindow window(commands);
        window.show();
        // On failure this returns from runCommand() alone, so callers look at currentTestFailed()
        // before they check anything else.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        ended = !window.isVisible();
        // Hiding sends no close event, so a window that stayed open goes away without asking
        // quit() a second time.
        window.hide();
    }
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus _data, if there is one; init() and cleanup() surround each row. services_ lasts for
// the whole run, while the fakes live inside one test.
class TestFileCommands : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();

    void saveWritesTheList();
    void saveThroughALinkKeepsTheLink();
    void saveWithEmptyListsShowsNothing();
    void promptsSaveEvenEmptyLists_data();
    void promptsSaveEvenEmptyLists();
    void commandFlows_data();
    void commandFlows();
    void wrongExtensionAsksAgain_data();
    void wrongExtensionAsksAgain();
    void openFillsTheModel_data();
    void openFillsTheModel();
    void openRefusesBadFiles_data();
    void openRefusesBadFiles();
    void failedOpenReplacesTheName();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void failedSaveStopsTheCommand_data();
    void failedSaveStopsTheCommand();
    void newResetsEverything();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

// A fresh folder for each row keeps the files of one row out of the directory listings the next
// one compares.
void TestFileCommands::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFileCommands::cleanup()
{
    // The hourglass is restored on every path.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Widgets released with deleteLater() go away only when events are processed, so the check
    // waits and runs the event loop instead of looking once.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    dir_.reset();
}

void TestFileCommands::saveWritesTheList()
{
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list);
    FileCommands commands(list, services_, nullptr);

    // A smaller list replaces a longer file completely.
    writeFile(path("dinner.LST"), QByteArray(20000, 'x'));
    files.script({path("dinner.LST")});
    commands.save();

    QCOMPARE(files.kinds(), QStringList{"Save"});
    QVERIFY(!files.requests().first().busyCursor);
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(readFile(path("dinner.LST")), bytesOf(list.state()));
    QVERIFY(!list.dataChanged());
    QCOMPARE(commands.currentPath(), path("dinner.LST"));
    QCOMPARE(commands.currentTitle(), QStringLiteral("dinner.LST"));
    // A single entry shows that no other visible file stays beside the saved one.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"dinner.LST"});

    // Saving again offers the file just written.
    list.addReserve("Young Yves");
    files.script({path("dinner.LST")});
    commands.save();
    QCOMPARE(files.requests().last().initialName, path("dinner.LST"));
    // The reserve name added above changes the bytes, so content left from the first save would
    // not match.
    QCOMPARE(readFile(path("dinner.LST")), bytesOf(list.state()));
}

void TestFileCommands::saveThroughALinkKeepsTheLink()
{
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list);
    FileCommands commands(list, services_, nullptr);
    QVERIFY(QDir(dir_->path()).mkdir("lists"));
    // The target starts with another list, so a save that did not reach it would show in the
    // comparison below.
    writeFile(path("lists/real.LST"), fixture("small.LST"));
    QVERIFY(QFile::link(path("lists/real.LST"), path("link.LST")));

    files.script({path("link.LST")});
    commands.save();
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!list.dataChanged());
    // The link still points where it did; the file it points to holds the list.
    QCOMPARE(QFileInfo(path("link.LST")).symLinkTarget(), path("lists/real.LST"));
    QCOMPARE(readFile(path("lists/real.LST")), bytesOf(list.state()));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // beside the target.
    QCOMPARE(QDir(path("lists")).entryList(QDir::Files | QDir::Hidden), QStringList{"real.LST"});
}

void TestFileCommands::saveWithEmptyListsShowsNothing()
{
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    // These edits set the changed flag while guests, meals and reserves are all empty. The flag
    // alone does not make save() act: it returns before opening the dialog and leaves the flag
    // set.
    list.setListHeading("Changed heading");
    list.addReserve("Gone Soon");
    list.removeReserve(0);
    QVERIFY(list.dataChanged());
    FileCommands commands(list, services_, nullptr);
    // Queued but not meant to be used; if save() went on, never.LST would appear.
    files.script({path("never.LST")});
    commands.save();
    QVERIFY(files.requests().isEmpty());
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(list.dataChanged());
    QVERIFY(!QFile::exists(path("never.LST")));
}

void TestFileCommands::promptsSaveEvenEmptyLists_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("New") << "new";
    QTest::newRow("Open") << "open";
    QTest::newRow("Quit") << "quit";
}

// Answering Yes to the question writes the file even when the lists are empty, unlike a direct
// save(), which does nothing then.
void TestFileCommands::promptsSaveEvenEmptyLists()
{
    QFETCH(QString, command);
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    list.setListHeading("Only the heading changed");
    FileCommands commands(list, services_, nullptr);
    messages.script({MsgAnswer::Yes});
    files.script({path("empty.LST")});
    if (command == "new")
        commands.newList();
    else if (command == "open")
        commands.open();
    else
        QVERIFY(commands.quit());
    // Open goes on to its own dialog after the save, so the first entry is compared and not the
    // full list.
    QCOMPARE(files.kinds().first(), QStringLiteral("Save"));
    const QByteArray saved = readFile(path("empty.LST"));
    // 10323 is 123 bytes ahead of the tables plus 100 table entries of 102 bytes, 123 + 10200,
    // with nothing for guests, reserves or meals.
    QCOMPARE(saved.size(), 10323);
    // The heading is read as 40 bytes from offset 33, and trimmed() drops the padding around its
    // 24 characters.
    QCOMPARE(saved.mid(33, 40).trimmed(), QByteArray("Only the heading changed"));
}

void TestFileCommands::commandFlows_data()
{
    QTest::addColumn<QString>("command"); // new, open, quit, close (the main window's close box)
    QTest::addColumn<bool>("flagSet");
    QTest::addColumn<QString>("answer");      // to the "save before" question; empty: no question
    QTest::addColumn<QStringList>("dialogs"); // file dialog answers; empty string cancels
    QTest::addColumn<QStringList>("kinds");   // dialogs expected
    QTest::addColumn<QString>("outcome");     // reset, loaded, kept, ended
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("flagAfter");

    // cancel is an empty string, which the test turns into a dismissed dialog. Where a row lists
    // one answer more than it expects dialogs, the spare one is ready for a dialog that should not
    // open, and the recorded kinds would then give it away.
    const QString save = QStringLiteral("save.LST"), open = QStringLiteral("open.LST"), cancel;
    using L = QStringList;
    QTest::newRow("new, nothing changed") << "new" << false << "" << L{} << L{} << "reset" << false << false;
    QTest::newRow("new, Yes, saved") << "new" << true << "Yes" << L{save} << L{"Save"} << "reset" << true << false;
    QTest::newRow("new, Yes, dialog cancelled")
        << "new" << true << "Yes" << L{cancel} << L{"Save"} << "kept" << false << true;
    // No gives the changes up: the list is replaced, so the flag ends up false without a save.
    QTest::newRow("new, No") << "new" << true << "No" << L{} << L{} << "reset" << false << false;
    QTest::newRow("new, Cancel") << "new" << true << "Cancel" << L{} << L{} << "kept" << false << true;

    QTest::newRow("open, nothing changed")
        << "open" << false << "" << L{open} << L{"Open"} << "loaded" << false << false;
    QTest::newRow("open, Yes, saved") << "open" << true << "Yes" << L{save, open} << L{"Save", "Open"} << "loaded"
                                      << true << false;
    // A save the user was asked for and did not make stops the command: the list stays.
    QTest::newRow("open, Yes, save cancelled, nothing opened")
        << "open" << true << "Yes" << L{cancel, open} << L{"Save"} << "kept" << false << true;
    QTest::newRow("open, No") << "open" << true << "No" << L{open} << L{"Open"} << "loaded" << false << false;
    // After No the changes are lost only once a file is opened; with the dialog cancelled, the
    // list and its flag stay.
    QTest::newRow("open, No, cancelled") << "open" << true << "No" << L{cancel} << L{"Open"} << "kept" << false << true;
    QTest::newRow("open, Cancel") << "open" << true << "Cancel" << L{} << L{} << "kept" << false << true;
    // A file named on the command line, handed over or picked from the recent lists.
    QTest::newRow("named file, Yes, saved")
        << "open named" << true << "Yes" << L{save} << L{"Save"} << "loaded" << true << false;
    QTest::newRow("named file, Yes, save cancelled, nothing opened")
        << "open named" << true << "Yes" << L{cancel} << L{"Save"} << "kept" << false << true;
    QTest::newRow("named file, No") << "open named" << true << "No" << L{} << L{} << "loaded" << false << false;

    // Quit and the close box share these rows because closeEvent() calls quit(). There is no
    // Cancel row, since the question offers just Yes and No here.
    for (const QString via : {"quit", "close"}) {
        // addRow() formats with %s and so needs a char pointer; v owns the bytes for all four
        // rows.
        const QByteArray v = via.toLatin1();
        QTest::addRow("%s, nothing changed", v.data()) << via << false << "" << L{} << L{} << "ended" << false << false;
        QTest::addRow("%s, Yes, saved", v.data())
            << via << true << "Yes" << L{save} << L{"Save"} << "ended" << true << false;
        QTest::addRow("%s, Yes, dialog cancelled, stays open", v.data())
            << via << true << "Yes" << L{cancel} << L{"Save"} << "kept" << false << true;
        // After No the program ends with the flag still set: quitting neither writes nor replaces
        // the list.
        QTest::addRow("%s, No", v.data()) << via << true << "No" << L{} << L{} << "ended" << false << true;
    }
}

void TestFileCommands::commandFlows()
{
    QFETCH(QString, command);
    QFETCH(bool, flagSet);
    QFETCH(QString, answer);
    QFETCH(QStringList, dialogs);
    QFETCH(QStringList, kinds);
    QFETCH(QString, outcome);
    QFETCH(bool, saved);
    QFETCH(bool, flagAfter);

    writeFile(path("open.LST"), fixture("full.LST"));
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list);
    // Set after fill(), whose edits raise the flag themselves.
    list.setDataChanged(flagSet);
    // A copy taken now, because New and Open replace the list before the saved file is compared.
    const ListState before = list.state();
    FileCommands commands(list, services_, nullptr);

    if (answer == "Yes")
        messages.script({MsgAnswer::Yes});
    else if (answer == "No")
        messages.script({MsgAnswer::No});
    else if (answer == "Cancel")
        messages.script({MsgAnswer::Cancel});
    // An empty name has to stay empty: path("") gives the folder's own path, which would count as
    // a choice instead of a cancel.
    QStringList script;
    for (const QString &d : dialogs)
        script << (d.isEmpty() ? QString() : path(d));
    files.script(script);

    bool ended = false;
    runCommand(commands, command, ended, path("open.LST"));
    if (QTest::currentTestFailed())
        return;

    // The question, when there is one, exactly as asked; no other message.
    if (answer.isEmpty()) {
        QVERIFY(messages.asked().isEmpty());
    } else {
        QCOMPARE(messages.asked().size(), 1);
        const auto &asked = messages.asked().first();
        const bool quitting = command == "quit" || command == "close";
        QCOMPARE(asked.text, command == "new"             ? kSaveBeforeNew
                             : command.startsWith("open") ? kSaveBeforeOpen
                                                          : kSaveBeforeExit);
        QCOMPARE(asked.title, QStringLiteral("EXIT"));
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, quitting ? MsgButtons::YesNo : MsgButtons::YesNoCancel);
    }
    // Compares number and order as well as kind, so one dialog too many fails here.
    QCOMPARE(files.kinds(), kinds);
    for (const auto &r : files.requests())
        QVERIFY(!r.busyCursor);

    QCOMPARE(QFile::exists(path("save.LST")), saved);
    if (saved)
        QCOMPARE(readFile(path("save.LST")), bytesOf(before));
    if (outcome == "reset") {
        QVERIFY(list.guests().empty() && list.reserves().empty() && list.meals().empty());
        QCOMPARE(list.listHeading(), std::string("Corvelantine"));
    } else if (outcome == "loaded") {
        // full.LST holds 100 reserve names and no guests, while fill() adds two guests and one
        // reserve, so these figures cannot come from the old list.
        QVERIFY(list.guests().empty());
        QCOMPARE(list.reserveCount(), 100);
        QCOMPARE(list.listHeading(), std::string("Full Lists"));
    } else if (outcome == "kept") {
        QCOMPARE(list.guests(), before.guests);
        QCOMPARE(list.reserves(), before.reserves);
        QCOMPARE(list.meals(), before.meals);
    } else {
        QVERIFY(ended);
    }
    // Checked for every outcome, so a command that ends the program when it should stay open fails
    // too.
    QCOMPARE(ended, outcome == "ended");
    QCOMPARE(list.dataChanged(), flagAfter);
}

void TestFileCommands::wrongExtensionAsksAgain_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("save, txt then LST") << "save" << QStringList{"list.txt", "list.LST"};
    // What follows the last dot decides, so "list." and list.LST.bak are both refused, while
    // list.lst passes because case is ignored.
    QTest::newRow("save, no extension twice, then lower-case lst")
        << "save" << QStringList{"list.", "list.LST.bak", "list.lst"};
    QTest::newRow("open, txt then LST") << "open" << QStringList{"open.txt", "open.LST"};
}

void TestFileCommands::wrongExtensionAsksAgain()
{
    QFETCH(QString, command);
    QFETCH(QStringList, dialogs);
    writeFile(path("open.LST"), fixture("full.LST"));
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list);
    FileCommands commands(list, services_, nullptr);
    // For Open: answer No to the question, which must not come back with the dialog.
    if (command == "open")
        messages.script({MsgAnswer::No});
    QStringList script;
    for (const QString &d : dialogs)
        script << path(d);
    files.script(script);

    if (command == "save")
        commands.save();
    else
        commands.open();

    // One dialog for each name: a refused name brings the dialog back, an accepted one ends the
    // asking.
    QCOMPARE(files.requests().size(), dialogs.size());
    // A reopened dialog starts from the name just refused. The first dialog has no such name
    // before it, hence the start at 1.
    for (int i = 1; i < dialogs.size(); ++i)
        QCOMPARE(files.requests()[i].initialName, path(dialogs[i - 1]));
    // A copy, so taking the question off the front leaves just the extension errors.
    QList<corv::test::AskedMessage> errors = messages.asked();
    if (command == "open") {
        QCOMPARE(errors.takeFirst().text, kSaveBeforeOpen);
    }
    // Each name but the last is refused: the row with three names gives two errors.
    QCOMPARE(errors.size(), dialogs.size() - 1);
    for (const auto &e : errors) {
        QCOMPARE(e.text, QStringLiteral("File Extension Must Be .LST"));
        QCOMPARE(e.title, QStringLiteral("ERROR"));
        QCOMPARE(e.buttons, MsgButtons::Ok);
        QCOMPARE(e.icon, MsgIcon::None);
    }
    // Only the accepted name becomes the current file, and nothing else was written.
    QCOMPARE(commands.currentPath(), path(dialogs.last()));
    if (command == "save") {
        // entryList() sorts by name, so the saved list file comes before the open.LST written at
        // the start.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList({dialogs.last(), "open.LST"}));
        QVERIFY(!list.dataChanged());
    } else {
        QCOMPARE(list.reserveCount(), 100);
    }
}

void TestFileCommands::openFillsTheModel_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("reserves");
    QTest::addColumn<int>("meals");
    QTest::addColumn<int>("tablesInUse");
    QTest::newRow("100 reserve names, 10 meals") << fixture("full.LST") << 0 << 100 << 10 << 0;
    QTest::newRow("small list") << fixture("small.LST") << 3 << 1 << 3 << 2;
    // Both bytes changed below contradict the guests in the file, yet the row expects the same
    // figures as the small list, so loading has to work the counters out afresh. The second offset
    // is 123 + 4 * 102 + 2 = 533, inside the entry of the fifth table.
    QByteArray wrongCounters = fixture("small.LST");
    wrongCounters[31] = 40;               // tablesInUse
    wrongCounters[123 + 4 * 102 + 2] = 9; // table 5 seats a guest who is not there
    QTest::newRow("wrong counters, repaired") << wrongCounters << 3 << 1 << 3 << 2;
}

void TestFileCommands::openFillsTheModel()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, guests);
    QFETCH(int, reserves);
    QFETCH(int, meals);
    QFETCH(int, tablesInUse);
    writeFile(path("dinner.LST"), bytes);
    ScriptedMessages messages(services_);
    CursorWatchingMessages watchMessages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    LoadWatcher watcher;
    list.addObserver(&watcher);
    FileCommands commands(list, services_, nullptr);
    files.script({path("dinner.LST")});
    commands.open();

    QCOMPARE(files.kinds(), QStringList{"Open"});
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(watcher.loads, 1);
    // Noted just before the list is replaced, so the hourglass must be up before the new contents
    // go in.
    QVERIFY(watcher.busyAtLoad);
    QCOMPARE(int(list.guests().size()), guests);
    QCOMPARE(list.guestCount(), guests);
    QCOMPARE(list.reserveCount(), reserves);
    QCOMPARE(list.mealsOnOffer(), meals);
    QCOMPARE(list.tablesInUse(), tablesInUse);
    QVERIFY(derivedDataConsistent(list.state()));
    // A loaded list counts as unchanged, even when its counters had to be repaired.
    QVERIFY(!list.dataChanged());
    // The watcher is declared after the list and dies first, so it is taken off before the test
    // returns.
    list.removeObserver(&watcher);
}

void TestFileCommands::openRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("text");
    // Matched to the character, including the two spaces before the name and the space that opens
    // the second line.
    const QString invalid = QStringLiteral("Cannot Open  'dinner.LST'\n File Format Is Invalid");
    const QByteArray small = fixture("small.LST");
    QByteArray signature = small;
    signature[13] = '_';
    // With the count raised alone, the file would be refused for being too short; 101 * 30 = 3030
    // extra bytes rule that reason out.
    QByteArray tooManyReserves = small + QByteArray(101 * 30, ' ');
    tooManyReserves[21] = 101;
    QTest::newRow("signature") << signature << true << invalid;
    QTest::newRow("empty file") << QByteArray() << true << invalid;
    // Ends before offset 19, where the guest count starts.
    QTest::newRow("18 bytes") << small.left(18) << true << invalid;
    QTest::newRow("shorter than its counts") << small.chopped(30) << true << invalid;
    QTest::newRow("101 reserve names") << tooManyReserves << true << invalid;
    QByteArray negative = small;
    // Both bytes of a 16-bit count at 0xff read as -1, so the count has to be checked at its lower
    // end too.
    negative[19] = negative[20] = char(0xff); // guest count -1
    QTest::newRow("negative guest count") << negative << true << invalid;
    QTest::newRow("longer than its counts") << small + "x" << true << invalid;
    // Past the largest file the counts can describe, one byte more still shows.
    ListState largest;
    // The three lists are filled to their limits in the state itself, and bytesOf() turns it into
    // the file that gets the extra byte.
    largest.guests.assign(size_t(kMaxGuests), makeGuestLine("Guest", "", 0));
    largest.reserves.assign(size_t(kMaxReserves), makeReserveLine("Reserve"));
    largest.meals.assign(size_t(kMaxMeals), makeMealLine("Meal", 0));
    QTest::newRow("largest file and one byte more") << bytesOf(largest) + "x" << true << invalid;
    // The bytes are the same as in the empty file row; exists is what keeps this file from being
    // written.
    QTest::newRow("no such file") << QByteArray() << false
                                  << QStringLiteral("Cannot Open  'dinner.LST'\n No such file or directory");
}

void TestFileCommands::openRefusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QString, text);
    if (exists)
        writeFile(path("dinner.LST"), bytes);
    ScriptedMessages messages(services_);
    CursorWatchingMessages watchMessages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list);
    const ListState before = list.state();
    LoadWatcher watcher;
    list.addObserver(&watcher);
    FileCommands commands(list, services_, nullptr);
    // One answer for two boxes: fill() left unsaved changes, so the question comes first, and the
    // error box follows once the file is refused.
    messages.script({MsgAnswer::No});
    files.script({path("dinner.LST")});
    commands.open();

    QCOMPARE(messages.asked().size(), 2);
    QCOMPARE(messages.asked().first().text, kSaveBeforeOpen);
    const auto &asked = messages.asked().last();
    QCOMPARE(asked.text, text);
    QCOMPARE(asked.title, QStringLiteral("ERROR"));
    QCOMPARE(asked.buttons, MsgButtons::Ok);
    QCOMPARE(asked.icon, MsgIcon::Stop);
    // Both boxes open with the normal pointer, so an hourglass put up for reading has to come down
    // before the error appears.
    QCOMPARE(watchMessages.busy, QList<bool>({false, false}));
    // The model is untouched, the flag too.
    QCOMPARE(watcher.loads, 0);
    QCOMPARE(list.guests(), before.guests);
    QCOMPARE(list.reserves(), before.reserves);
    QCOMPARE(list.meals(), before.meals);
    QVERIFY(list.dataChanged());
    QCOMPARE(QFile::exists(path("dinner.LST")), exists);
    list.removeObserver(&watcher);
}

void TestFileCommands::failedOpenReplacesTheName()
{
    writeFile(path("broken.LST"), "not a list file");
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    FileCommands commands(list, services_, nullptr);
    files.script({path("broken.LST")});
    commands.open();
    // The chosen name is kept although the contents were refused.
    QCOMPARE(commands.currentPath(), path("broken.LST"));
    QCOMPARE(commands.currentTitle(), QStringLiteral("broken.LST"));
    // The one box is the error; a new, unchanged list brings no question.
    QCOMPARE(messages.asked().size(), 1);

    // Save now writes where the failed open pointed, offered as the name.
    list.addReserve("Someone New");
    // With no entries in the list save() would return early, hence the reserve name added first.
    files.script({path("broken.LST")});
    commands.save();
    QCOMPARE(files.requests().last().initialName, path("broken.LST"));
    QCOMPARE(readFile(path("broken.LST")), bytesOf(list.state()));
}

// Read-only folders and files are tried as an ordinary user in test_savefaults.
void TestFileCommands::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target"); // relative to the test folder
    QTest::addColumn<QString>("setup");
    QTest::newRow("folder does not exist") << "missing/list.LST"
                                           << "";
    QTest::newRow("folder is a file") << "afile/list.LST"
                                      << "file";
    // The name ends in .LST so that it gets past the extension check and fails at the writing.
    QTest::newRow("name is a folder") << "folder.LST"
                                      << "folder";
    QTest::newRow("disk full part-way") << "list.LST"
                                        << "full";
}

void TestFileCommands::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, setup);
    const QByteArray oldBytes = fixture("small.LST");
    // Held by pointer so that the limit can start after the setup files are written and end before
    // the checks.
    std::unique_ptr<FileSizeLimit> limit;
    if (setup == "file") {
        writeFile(path("afile"), "a file, not a folder");
    } else if (setup == "folder") {
        QVERIFY(QDir(dir_->path()).mkdir("folder.LST"));
    } else if (setup == "full") {
        writeFile(path(target), oldBytes);
    }
    // For a missing folder, or a file in the folder's place, this listing is empty and must be
    // empty again afterwards.
    const QStringList filesBefore = QDir(QFileInfo(path(target)).absolutePath()).entryList(QDir::AllEntries);

    ScriptedMessages messages(services_);
    CursorWatchingMessages watchMessages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list, 600); // a file well past the size limit below
    FileCommands commands(list, services_, nullptr);
    files.script({path(target)});
    // 16384 bytes is more than the 10323 an empty list takes but less than this list needs, so the
    // write fails on size and not at the start. The limit holds for the whole process, so it
    // covers little more than save().
    if (setup == "full")
        limit = std::make_unique<FileSizeLimit>(16384);
    commands.save();
    limit.reset();

    QCOMPARE(messages.asked().size(), 1);
    const auto &asked = messages.asked().first();
    QCOMPARE(asked.title, QStringLiteral("ERROR"));
    QCOMPARE(asked.icon, MsgIcon::Stop);
    QCOMPARE(asked.buttons, MsgButtons::Ok);
    // Two lines are expected: the first names the file that could not be saved, the second gives
    // the reason.
    const QStringList parts = asked.text.split('\n');
    QCOMPARE(parts.size(), 2);
    QVERIFY2(parts[0].contains(QDir::toNativeSeparators(path(target))), qPrintable(asked.text));
    QVERIFY2(!parts[1].trimmed().isEmpty() && !parts[1].contains("Unknown error"), qPrintable(asked.text));
    QCOMPARE(watchMessages.busy, QList<bool>{false});
    QVERIFY(list.dataChanged());

    // Whatever was there is there still, and nothing was left behind.
    if (setup == "full")
        QCOMPARE(readFile(path(target)), oldBytes);
    QCOMPARE(QDir(QFileInfo(path(target)).absolutePath()).entryList(QDir::AllEntries), filesBefore);
}

// Every command that saves first stops when the save fails: nothing is reset,
// opened or ended, and the list is as it was, still unsaved.
void TestFileCommands::failedSaveStopsTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << "save";
    QTest::newRow("new") << "new";
    QTest::newRow("open: no open dialog follows") << "open";
    QTest::newRow("open a named file") << "open named";
    QTest::newRow("quit stays open") << "quit";
    QTest::newRow("window close stays open") << "close";
}

void TestFileCommands::failedSaveStopsTheCommand()
{
    QFETCH(QString, command);
    writeFile(path("open.LST"), fixture("full.LST"));
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    fill(list);
    const ListState before = list.state();
    FileCommands commands(list, services_, nullptr);
    // A direct save() asks no question first, so an answer is queued for the other commands alone.
    if (command != "save")
        messages.script({MsgAnswer::Yes});
    // The second name is there for an Open dialog that must not come: if Open went on after the
    // failed save, kinds() would show it.
    files.script({path("missing/save.LST"), path("open.LST")});

    bool ended = false;
    runCommand(commands, command, ended, path("open.LST"));
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(files.kinds(), QStringList{"Save"});
    const auto &asked = messages.asked();
    // A direct save shows just the error; the other commands show their question and then the
    // error.
    QCOMPARE(asked.size(), command == "save" ? 1 : 2);
    QCOMPARE(asked.last().title, QStringLiteral("ERROR"));
    QVERIFY(asked.last().text.startsWith("Cannot Save '" + QDir::toNativeSeparators(path("missing/save.LST"))));
    QVERIFY(!ended);
    QCOMPARE(list.guests(), before.guests);
    QCOMPARE(list.reserves(), before.reserves);
    QCOMPARE(list.meals(), before.meals);
    QVERIFY(list.dataChanged());
}

void TestFileCommands::newResetsEverything()
{
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    GuestList list;
    for (int r = 0; r < 100; ++r)
        list.addReserve("Reserve " + std::to_string(r));
    fill(list);
    list.setListHeading("Old Heading");
    // Cleared after all the edits, because with the flag set New would ask about saving first.
    list.setDataChanged(false);
    LoadWatcher watcher;
    list.addObserver(&watcher);
    FileCommands commands(list, services_, nullptr);
    commands.newList();
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(files.requests().isEmpty());
    // New announces one replacement, as a load does, but without the hourglass.
    QCOMPARE(watcher.loads, 1);
    QVERIFY(!watcher.busyAtLoad);
    QVERIFY(list.guests().empty() && list.reserves().empty() && list.meals().empty());
    // One sum covers five counters: as long as none is negative, a total of 0 means each of them
    // is 0.
    QCOMPARE(list.guestCount() + list.tablesInUse() + list.guestsWithMeal() + list.guestsWithoutMeal() +
                 list.guestsWithoutTable(),
             0);
    for (int t = 1; t <= 100; ++t)
        QCOMPARE(list.guestsAtTable(t), 0);
    QCOMPARE(list.listHeading(), std::string("Corvelantine"));
    QVERIFY(!list.dataChanged());
    list.removeObserver(&watcher);
}

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
