// Save writes the plan beside the list, Open reads it back, and a plan file that
// cannot be read costs the list nothing.
#include "listfile/FileCommands.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "plan/PlanFile.h"
#include "plan/TablePlan.h"
#include "platform/Services.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so tests compare the
// result with content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the file or replaces what it held. A failed check returns from this helper alone; the
// test is marked failed but goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The program's state as Program wires it, with scripted dialogs.
struct Desk {
    // The members are built from top to bottom and torn down in reverse, and the ones below hold
    // on to the ones above, so the list stays first and the file commands last.
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
    Services services;
    ScriptedMessages messages{services};
    ScriptedFileDialog dialog{services};
    FileCommands files{list, services, nullptr};

    // The constructor of the file commands takes the list but no plan; the plan is handed over
    // here, before a test can save or open anything.
    Desk() { files.setPlan(&plan); }
    // Three guests at tables 4 and 7 and one reserve name. The counts in the tests rest on this:
    // three guests, two tables in use.
    void fill()
    {
        list.addMeal("Fish", 0);
        list.addGuest("Ann Lee", 0, 4);
        list.addGuest("Bob Lee", -1, 4);
        list.addGuest("Cy Moss", 0, 7);
        list.addReserve("Zed Zulu");
    }
    // The path is scripted first, so that an answer is ready when save() asks for a file.
    void saveAs(const QString &path)
    {
        dialog.script({path});
        files.save();
    }
    void openFile(const QString &path) { files.openFile(path); }
};

// The common ending of the messages about an unreadable plan file; the reason stands in front of
// it.
const QString kTail =
    QStringLiteral("\nThe List Opens With The Default Layout; Saving The List Replaces The Plan File.");

} // namespace

// What was saved is read back by a fresh Desk or by a PlanFile reader of its own, so a result
// cannot come from what the saving side still has in memory.
class TestPlanSaveOpen : public QObject {
    Q_OBJECT

private slots:
    void saveWritesBothAndOpenReadsBoth();
    void aListWithoutAPlanWritesNone();
    void aPlanFileAlreadyThereIsBroughtUpToDate();
    void badPlanFileGivesOneMessageAndTheDefaultLayout_data();
    void badPlanFileGivesOneMessageAndTheDefaultLayout();
    void namesNotOnTheListAreDroppedWithANote();
    void newListGivesAnEmptyPlan();
    void planChangesAreAskedAboutBeforeQuitting();
    void aPlanThatCannotBeWrittenLeavesTheListUnsaved();
};

void TestPlanSaveOpen::saveWritesBothAndOpenReadsBoth()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("party.LST");
    QString planBefore;
    QByteArray listBytes;
    {
        Desk d;
        d.fill();
        // The name, shape, seats and last flag set here, and the position set next, are the values
        // the second Desk has to find in the file, where the flag comes back as keep.
        QVERIFY(d.plan.setTableProperties(4, {"Top Table", TableShape::Rectangle, 12, true}));
        QVERIFY(d.plan.moveTable(4, 250, 0));
        PlanWishes w;
        w.parties = {{"Ann Lee", "Bob Lee"}};
        w.apart = {{"Cy Moss", "Zed Zulu"}};
        QVERIFY(d.plan.setWishes(w, "Keep Together"));
        d.saveAs(path);
        QVERIFY(d.messages.asked().isEmpty());
        QVERIFY(!d.list.dataChanged());
        // The list file is exactly what it is without a plan.
        const std::string expected = ListFileWriter().toBytes(d.list.state());
        listBytes = readFile(path);
        QCOMPARE(listBytes, QByteArray::fromStdString(expected));
        QVERIFY(QFile::exists(path + ".plan"));
        // Kept outside the block for the last check of this test: the plan, read from the file and
        // written again, must give the same text.
        planBefore = QString::fromUtf8(PlanFile::write(d.plan.content()));
        QCOMPARE(QString::fromUtf8(readFile(path + ".plan")), planBefore);

        // Undo back past the save counts as a change; redo to it as saved again.
        d.history.undo();
        QVERIFY(d.list.dataChanged());
        d.history.redo();
        QVERIFY(!d.list.dataChanged());
    }
    Desk e;
    e.openFile(path);
    QVERIFY(e.messages.asked().isEmpty());
    QCOMPARE(e.list.guestCount(), 3);
    const PlanTable t = e.plan.table(4);
    QCOMPARE(t.name, std::string("Top Table"));
    QCOMPARE(t.shape, TableShape::Rectangle);
    QCOMPARE(t.seats, 12);
    QCOMPARE(t.x, 250);
    QCOMPARE(t.y, 0);
    QVERIFY(t.keep);
    QCOMPARE(e.plan.table(7).x, 525); // where the default grid had it when saved
    QCOMPARE(int(e.plan.wishes().parties.size()), 1);
    QCOMPARE(int(e.plan.wishes().apart.size()), 1);
    // Opening sets places, properties and wishes in the plan, yet none of that counts as an edit.
    QVERIFY(!e.list.dataChanged());
    QCOMPARE(QString::fromUtf8(PlanFile::write(e.plan.content())), planBefore);
}

void TestPlanSaveOpen::aListWithoutAPlanWritesNone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("party.LST");
    Desk d;
    // Guests at tables do not make a plan by themselves. Nothing was moved, named or wished here,
    // so there is nothing for a plan file to hold.
    d.fill();
    d.saveAs(path);
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".plan"));
    QVERIFY(!d.list.dataChanged());
}

void TestPlanSaveOpen::aPlanFileAlreadyThereIsBroughtUpToDate()
{
    // Saving over another list: its plan would otherwise describe this one.
    QTemporaryDir dir;
    const QString path = dir.filePath("party.LST");
    // Table 30 is not used by the list saved next, so finding it again afterwards would mean the
    // old file had survived.
    writeFile(path + ".plan", R"({"corvelantinePlan": 1, "tables": [{"table": 30, "name": "Old", "x": 1, "y": 1}]})");
    Desk d;
    d.fill();
    d.saveAs(path);
    PlanFile reader;
    PlanContent c;
    QVERIFY(reader.read(readFile(path + ".plan"), c));
    // An existing plan file is rewritten even though no table was placed by hand. It now lists the
    // two tables in use, 4 and 7, in the order of their numbers.
    QCOMPARE(int(c.tables.size()), 2);
    QCOMPARE(c.tables[0].number, 4);
    QCOMPARE(c.tables[1].number, 7);
}

void TestPlanSaveOpen::badPlanFileGivesOneMessageAndTheDefaultLayout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The text breaks off inside the first table, after its number was already there to be read.
    QTest::addRow("cut") << QByteArray(R"({"corvelantinePlan": 1, "tables": [{"table": 4,)")
                         << "Cannot Read Table Plan 'party.LST.plan'\nThe file is cut short." + kTail;
    // The form number decides: the message speaks of form 3 and not of the "layers" entry.
    QTest::addRow("newer") << QByteArray(R"({"corvelantinePlan": 3, "layers": []})")
                           << "Cannot Read Table Plan 'party.LST.plan'\nA newer version of Corvelantine wrote it "
                              "(plan form 3)." +
                                  kTail;
    // The first entry for table 4 is complete and gives it x 9 and y 9. The second one makes the
    // whole file refused, so these values must not show up in the plan.
    QTest::addRow("duplicate table")
        << QByteArray(R"({"corvelantinePlan": 1, "tables": [{"table": 4, "x": 9, "y": 9}, {"table": 4}]})")
        << "Cannot Read Table Plan 'party.LST.plan'\nTable 4 is listed twice." + kTail;
}

void TestPlanSaveOpen::badPlanFileGivesOneMessageAndTheDefaultLayout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("party.LST");
    {
        Desk d;
        d.fill();
        d.saveAs(path);
    }
    writeFile(path + ".plan", bytes);
    Desk d;
    // A plan of the list open before must not survive the refusal.
    d.list.addGuest("Old Guest", -1, 60);
    QVERIFY(d.plan.moveTable(60, 5, 5));
    // With the flag cleared there are no unsaved changes to ask about, so the one message counted
    // below is the one about the plan file.
    d.list.setDataChanged(false);
    d.openFile(path);
    QCOMPARE(d.messages.asked().size(), 1);
    QCOMPARE(d.messages.asked()[0].text, message);
    QCOMPARE(d.messages.asked()[0].title, QStringLiteral("ERROR"));
    QCOMPARE(d.list.guestCount(), 3); // the list opened
    QVERIFY(!d.list.dataChanged());
    QVERIFY(!d.plan.hasState());
    // Table 60 of the earlier list is gone, and the tables shown come from the guests of the list
    // just opened.
    QCOMPARE(d.plan.shownTables(), (std::vector<int>{4, 7}));
    // The first cell of the default grid, not the 9 that the duplicate table row gives in its
    // file: nothing is taken from a refused file, not even the part before the error.
    QCOMPARE(d.plan.table(4).x, 175);
    QCOMPARE(readFile(path + ".plan"), bytes); // untouched until Save

    // A plan begun after the refusal is saved as usual and replaces the bad file. Table 7 comes
    // after table 4 there, so it is entry 1.
    QVERIFY(d.plan.moveTable(7, 900, 900));
    d.saveAs(path);
    PlanFile reader;
    PlanContent c;
    QVERIFY(reader.read(readFile(path + ".plan"), c));
    QCOMPARE(c.tables[1].x, 900);
}

void TestPlanSaveOpen::namesNotOnTheListAreDroppedWithANote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("party.LST");
    {
        Desk d;
        d.fill();
        d.saveAs(path);
    }
    // The first party keeps two of its three names. The second is left with Zed Zulu alone and
    // goes, as does the pair with Ex Partner, so one party and one pair remain.
    writeFile(path + ".plan", R"({"corvelantinePlan": 1, "tables": [{"table": 7, "name": "Window", "x": 40, "y": 50}],
        "parties": [["Ann Lee", "Bob Lee", "Gone Guest"], ["Zed Zulu", "Ex Partner"]],
        "apart": [["Cy Moss", "Ex Partner"], ["Cy Moss", "Zed Zulu"]]})");
    Desk d;
    d.openFile(path);
    QCOMPARE(d.messages.asked().size(), 1);
    // One note for the whole file. Ex Partner stands in it twice but is named once, after Gone
    // Guest, in the order they first appear.
    QCOMPARE(d.messages.asked()[0].text,
             QStringLiteral("The Table Plan 'party.LST.plan' Names Guests Who Are Not On The List:\n"
                            "Gone Guest, Ex Partner\nTheir Seating Wishes Were Dropped."));
    QCOMPARE(d.plan.table(7).name, std::string("Window"));
    QCOMPARE(int(d.plan.wishes().parties.size()), 1);
    QCOMPARE(int(d.plan.wishes().parties[0].size()), 2);
    QCOMPARE(int(d.plan.wishes().apart.size()), 1);
    QCOMPARE(d.plan.wishes().apart[0][1], std::string("Zed Zulu"));
    QVERIFY(!d.list.dataChanged());
}

void TestPlanSaveOpen::newListGivesAnEmptyPlan()
{
    Desk d;
    d.fill();
    QVERIFY(d.plan.moveTable(4, 1, 1));
    // The filled list was never saved, so newList() asks about it first; No lets it go on without
    // saving.
    d.messages.script({MsgAnswer::No});
    d.files.newList();
    QVERIFY(!d.plan.hasState());
    QVERIFY(d.plan.shownTables().empty());
}

void TestPlanSaveOpen::planChangesAreAskedAboutBeforeQuitting()
{
    QTemporaryDir dir;
    Desk d;
    d.fill();
    d.saveAs(dir.filePath("party.LST"));
    QVERIFY(d.files.quit());
    QVERIFY(d.messages.asked().isEmpty());

    // No guest changes here; moving a table is enough to bring up the question.
    QVERIFY(d.plan.moveTable(7, 2000, 100));
    d.messages.script({MsgAnswer::No});
    QVERIFY(d.files.quit());
    QCOMPARE(d.messages.asked().size(), 1);
    QCOMPARE(d.messages.asked()[0].text, QStringLiteral("Data Has Changed, Save Before Exit"));

    // Taken back to what the files hold, there is nothing to ask.
    d.messages.clear();
    // Answering No saved nothing and left the move in place, so a single undo leads back to the
    // saved state.
    d.history.undo();
    QVERIFY(d.files.quit());
    QVERIFY(d.messages.asked().isEmpty());
}

void TestPlanSaveOpen::aPlanThatCannotBeWrittenLeavesTheListUnsaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("party.LST");
    // A folder where the plan file should go: no file can replace it.
    QVERIFY(QDir(dir.path()).mkdir("party.LST.plan"));
    Desk d;
    d.fill();
    QVERIFY(d.plan.moveTable(4, 10, 10));
    d.saveAs(path);
    QCOMPARE(d.messages.asked().size(), 1);
    // The message names the plan file and not the list, so the user sees which of the two could
    // not be written.
    QVERIFY2(d.messages.asked()[0].text.startsWith("Cannot Save '" + path + ".plan'\n"),
             qPrintable(d.messages.asked()[0].text));
    QCOMPARE(d.messages.asked()[0].title, QStringLiteral("ERROR"));
    // The list still counts as changed, so a save that wrote only one of the two files does not
    // pass for a finished one.
    QVERIFY(d.list.dataChanged());
    QVERIFY(QFileInfo(path + ".plan").isDir());
}

QTEST_MAIN(TestPlanSaveOpen)
#include "test_plansaveopen.moc"
