/*
 * Drops files on the main window by sending it the drag events directly, and checks which drops it
 * takes and which command follows. A single list file goes to the open command and a single CSV or
 * text file to the import command, while folders, pipes, missing files, web addresses and several
 * files at once are refused. An accepted drop leads to its command only after the drop has ended,
 * so the tests wait for results through the event loop. Some tests just record the paths; those
 * built on Desk run the real commands with scripted boxes.
 */
#include "import/CsvCommands.h"
#include "import/WIMPORT.h"
#include "listfile/FileCommands.h"
#include "platform/Services.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/WFORM.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// The window wired as the program wires it: a dropped list through the File
// commands, a dropped CSV file through the import command.
struct Desk {
    // Runs after all members exist, so the lambdas may use files and csv. They capture this, so a
    // Desk must stay where it was built.
    Desk()
    {
        WFORM::Commands c;
        // The path is recorded before the command runs, so a test can tell that a drop arrived
        // whatever the command then does with it.
        c.openDropped = [this](const QString &path) {
            opened << path;
            files.openFile(path);
        };
        c.importDropped = [this](const QString &path) {
            imported << path;
            csv.importFile(path);
        };
        window.setCommands(c);
        window.show();
    }
    // The order of these members matters: services is built first because the fakes are set up on
    // it, and window comes before the commands that take its address. Destruction runs the other
    // way round.
    Services services;
    ScriptedMessages messages{services};
    corv::test::ScriptedFileDialog dialogs{services};
    GuestList list;
    EditState edit;
    WFORM window{list, edit, services};
    FileCommands files{list, services, &window};
    CsvCommands csv{list, services, &window};
    QStringList opened;
    QStringList imported;
};

// A flag stays false when its event was not sent, so a refused enter also reads as a refused drop.
struct DropResult {
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
};

// Enter, move and drop as the windowing system sends them, to the widget under the pointer.
DropResult dropOn(QWidget *target, const QMimeData *mime)
{
    const QPoint at(20, 20);
    DropResult r;
    // The enter has to come first: Qt offers it to the target and then to its parents until one
    // accepts, and that settles who gets the move and the drop. The events borrow mime, so the
    // caller keeps it alive.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    r.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    r.moveAccepted = move.isAccepted();
    // The move goes out even after a refused enter, to see it refused as well, but a drop needs an
    // accepted enter.
    if (!r.enterAccepted)
        return r;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    r.dropAccepted = drop.isAccepted();
    return r;
}

// The caller owns the result. Names with "://" become addresses as they stand; the rest are
// treated as local paths.
QMimeData *filesMime(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << (p.contains("://") ? QUrl(p) : QUrl::fromLocalFile(p));
    mime->setUrls(urls);
    return mime;
}

} // namespace

class TestFileDrop : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void whatIsTaken_data();
    void whatIsTaken();
    void listsKeepTheirOwnDrops();
    void droppedListAsksAboutUnsavedChangesFirst_data();
    void droppedListAsksAboutUnsavedChangesFirst();
    void droppedCsvOpensTheImportDialog();
};

void TestFileDrop::cleanup()
{
    // Closing a dialog may take another pass of the event loop, so this waits instead of looking
    // once.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestFileDrop::whatIsTaken_data()
{
    // What lies in the folder is made by the test: "file", "folder" or "pipe".
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("expected"); // "open", "import" or "" (refused)
    QTest::addColumn<QString>("over");     // where the pointer is: "window" or "guests"
    QTest::newRow("list file") << QStringList{"party.LST"} << "file"
                               << "open"
                               << "window";
    QTest::newRow("list file, small letters") << QStringList{"party.lst"} << "file"
                                              << "open"
                                              << "window";
    QTest::newRow("list file over the guest list") << QStringList{"party.LST"} << "file"
                                                   << "open"
                                                   << "guests";
    QTest::newRow("csv file") << QStringList{"guests.csv"} << "file"
                              << "import"
                              << "window";
    QTest::newRow("CSV in capitals") << QStringList{"GUESTS.CSV"} << "file"
                                     << "import"
                                     << "guests";
    QTest::newRow("text file") << QStringList{"guests.txt"} << "file"
                               << "import"
                               << "window";
    QTest::newRow("another kind") << QStringList{"notes.pdf"} << "file"
                                  << ""
                                  << "window";
    // The whole name is LST, with no dot, so there is no ending to match.
    QTest::newRow("no ending") << QStringList{"LST"} << "file"
                               << ""
                               << "window";
    QTest::newRow("two lists") << QStringList{"a.LST", "b.LST"} << "file"
                               << ""
                               << "window";
    QTest::newRow("a list and a csv") << QStringList{"a.LST", "b.csv"} << "file"
                                      << ""
                                      << "guests";
    // The name would fit in this row and the next, but a folder or a pipe is not a regular file.
    QTest::newRow("folder named like a list") << QStringList{"old.LST"} << "folder"
                                              << ""
                                              << "window";
    QTest::newRow("pipe named like a csv") << QStringList{"feed.csv"} << "pipe"
                                           << ""
                                           << "window";
    // "nothing" matches no branch in the test, so the path does not exist.
    QTest::newRow("missing file") << QStringList{"gone.LST"} << "nothing"
                                  << ""
                                  << "window";
    QTest::newRow("web address") << QStringList{"https://example.com/party.LST"} << "nothing"
                                 << ""
                                 << "window";
}

void TestFileDrop::whatIsTaken()
{
    QFETCH(QStringList, names);
    QFETCH(QString, made);
    QFETCH(QString, expected);
    QFETCH(QString, over);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList paths;
    for (const QString &name : names) {
        const QString path = name.contains("://") ? name : dir.filePath(name);
        paths << path;
        if (made == "file") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (made == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (made == "pipe") {
            // Opening a pipe to read waits until a writer comes, so a window that tried to read
            // the dropped path could hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
    }
    // A window whose drops only record what they would do.
    Services services;
    GuestList list;
    EditState edit;
    WFORM window(list, edit, services);
    QStringList opened, imported;
    WFORM::Commands c;
    c.openDropped = [&](const QString &p) { opened << p; };
    c.importDropped = [&](const QString &p) { imported << p; };
    window.setCommands(c);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    std::unique_ptr<QMimeData> mime(filesMime(paths));
    // A scroll area gets its drag events on the viewport, so the drop goes there and not to the
    // view itself.
    QWidget *target = over == "guests" ? window.guestView()->viewport() : window.centralWidget();
    const DropResult r = dropOn(target, mime.get());
    const bool taken = !expected.isEmpty();
    QCOMPARE(r.enterAccepted, taken);
    QCOMPARE(r.moveAccepted, taken);
    QCOMPARE(r.dropAccepted, taken);
    // The command runs once the drop has ended.
    QTRY_COMPARE(opened.size() + imported.size(), taken ? 1 : 0);
    if (expected == "open")
        QCOMPARE(opened, QStringList{QFileInfo(paths.front()).absoluteFilePath()});
    if (expected == "import")
        QCOMPARE(imported, QStringList{QFileInfo(paths.front()).absoluteFilePath()});
    // For a refused drop the wait above is met at once with 0, so one more pass of the event loop
    // gives a late command the chance to show. It also catches a command that runs twice.
    QCoreApplication::processEvents();
    QCOMPARE(opened.size() + imported.size(), taken ? 1 : 0);
    QCOMPARE(list.guestCount(), 0);
}

void TestFileDrop::listsKeepTheirOwnDrops()
{
    // A guest carried over the reserve list is the list's business, not a file's.
    Desk desk;
    QVERIFY(QTest::qWaitForWindowExposed(&desk.window));
    desk.list.addGuest("Ann", -1, 0);
    std::unique_ptr<QMimeData> mime(makeListMime(kGuestTag));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Just the enter is sent here, enough to show that the list takes the drag without moving a
    // guest.
    QApplication::sendEvent(desk.window.reserveView()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    // Over the window's grey, the list's own drag is refused.
    const DropResult r = dropOn(desk.window.centralWidget(), mime.get());
    QVERIFY(!r.enterAccepted);
    QCoreApplication::processEvents();
    QVERIFY(desk.opened.isEmpty() && desk.imported.isEmpty());
}

void TestFileDrop::droppedListAsksAboutUnsavedChangesFirst_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("guestsAfter");
    // 6 is the guest count of mixed.LST and 1 is the unsaved guest alone, so the number shows
    // which list is in the model.
    QTest::newRow("no, open it") << MsgAnswer::No << 6;
    QTest::newRow("cancel keeps the list") << MsgAnswer::Cancel << 1;
}

void TestFileDrop::droppedListAsksAboutUnsavedChangesFirst()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(int, guestsAfter);
    Desk desk;
    QVERIFY(QTest::qWaitForWindowExposed(&desk.window));
    desk.list.addGuest("Unsaved Guest", -1, 0);
    QVERIFY(desk.list.dataChanged());
    desk.messages.script({answer});
    std::unique_ptr<QMimeData> mime(filesMime({QStringLiteral(CORV_TEST_DATA "/listfile/mixed.LST")}));
    QVERIFY(dropOn(desk.window.guestView()->viewport(), mime.get()).dropAccepted);
    // The question appears after the drop has returned, so the test waits for it.
    QTRY_COMPARE(desk.messages.asked().size(), 1);
    QCOMPARE(desk.messages.asked()[0].text, QString("Data Has Changed, Save Before Opening New File"));
    QCOMPARE(desk.messages.asked()[0].buttons, MsgButtons::YesNoCancel);
    QTRY_COMPARE(desk.list.guestCount(), guestsAfter);
    QCOMPARE(desk.window.guestView()->model()->rowCount(), guestsAfter);
}

void TestFileDrop::droppedCsvOpensTheImportDialog()
{
    Desk desk;
    QVERIFY(QTest::qWaitForWindowExposed(&desk.window));
    QString shownFile;
    // -1 and the empty name mean that the dialog did not come up; the callback replaces both.
    int previewRows = -1;
    // Registered before the drop, because a modal dialog holds up the code that opened it until it
    // closes. The callback reads what the dialog shows and then ends it with reject().
    corv::test::whenModal<WIMPORT>([&](WIMPORT *d) {
        shownFile = d->findChild<QLabel *>("iFile")->text();
        previewRows = d->plan().dataRows;
        d->reject();
    });
    std::unique_ptr<QMimeData> mime(filesMime({QStringLiteral(CORV_TEST_DATA "/csv/guests_comma_utf8.csv")}));
    QVERIFY(dropOn(desk.window.centralWidget(), mime.get()).dropAccepted);
    QTRY_COMPARE(shownFile, QString("File: guests_comma_utf8.csv"));
    QVERIFY(previewRows > 0);
    // Cancelled, the import changes nothing and asks nothing more.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(desk.list.guestCount(), 0);
    // The path came with the drop, so the import must not ask for a file.
    QVERIFY(desk.dialogs.requests().isEmpty());
}

QTEST_MAIN(TestFileDrop)
#include "test_filedrop.moc"
