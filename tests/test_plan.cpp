// The table plan beside the list: its default layout, its changes as undo steps of
// the list's history, and the wishes following the guests they name.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"

#include <QTest>

#include <functional>

using namespace corv;

namespace {

// Exercises a TablePlan together with the GuestList it reads and the EditHistory of that list. A
// test sets up a Dinner, changes it through the plan or the list, and turns the outcome into
// strings with describe(), describeWishes() and guestsAt(), so that one comparison covers many
// fields and a failure prints both sides. Changes under test travel as functions in QTest rows;
// the accepted ones are compared again after undo and redo. Order matters in the setup: the saved
// point, the copies of the old state and the observer come after the guests are seated, so they
// see the tested change alone.
QString q(const std::string &s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The list, its history and its plan, wired as the program wires them.
struct Dinner {
    // Must stay the first member: history and plan are built from a reference to it, and members
    // are constructed in the order they are declared and destroyed in reverse, so the list
    // outlives both.
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};

    // Clearing the history last leaves the setup out of it, so a test's first undo step is one the
    // test made itself.
    Dinner()
    {
        list.addMeal("Fish", 0);
        list.addMeal("Lamb", 0);
        history.clear();
    }
    void seat(const char *name, int table, int meal = 0) { list.addGuest(name, meal, table); }
    int guestTable(const char *name) const
    {
        const int p = list.findGuest(name);
        // The qualifier is needed because this member hides the free function of the same name. A
        // name that findGuest() does not know gives -1, which stays apart from table 0.
        return p < 0 ? -1 : corv::guestTable(list.guests()[size_t(p)]);
    }
    QString place(int table) const
    {
        // Answers for a table on the default grid as well as for one the plan has placed; use
        // plan.placed() where the difference matters.
        const PlanTable t = plan.table(table);
        return QStringLiteral("%1,%2").arg(t.x).arg(t.y);
    }
};

// Everything the plan window would draw of a table, as one comparable text.
QString describe(const TablePlan &plan)
{
    QStringList out;
    for (int t : plan.shownTables()) {
        const PlanTable p = plan.table(t);
        // A star after the number marks a table that is shown but not placed, so its position
        // comes from the default grid. An untouched table 4 in the first cell reads "4* '' round
        // 10 @175,175"; once placed on the same spot it loses the star, so the text differs even
        // though the position does not.
        out << QStringLiteral("%1%2 '%3' %4 %5 @%6,%7%8")
                   .arg(t)
                   .arg(plan.placed(t) ? "" : "*")
                   .arg(q(p.name))
                   .arg(p.shape == TableShape::Round ? "round" : "rect")
                   .arg(p.seats)
                   .arg(p.x)
                   .arg(p.y)
                   .arg(p.keep ? " keep" : "");
    }
    return out.join(QStringLiteral("; "));
}

// Parties come first, in brackets, then the pairs to be kept apart, as in "(Ann Lee, Bob Lee) Ann
// Lee x Dan Moss". Nothing is sorted, so a change in the order of parties or names shows up as a
// difference too.
QString describeWishes(const PlanWishes &w)
{
    QStringList out;
    for (const auto &party : w.parties) {
        QStringList names;
        for (const auto &n : party)
            names << q(n);
        out << QStringLiteral("(") + names.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    for (const auto &pair : w.apart)
        out << q(pair[0]) + QStringLiteral(" x ") + q(pair[1]);
    return out.join(QStringLiteral(" "));
}

// Gives the names in the order the table holds them, so a guest put back in another position after
// an undo is noticed. An empty table gives an empty string.
QString guestsAt(const GuestList &list, int table)
{
    QStringList names;
    // The guests stand in elements 1 to guestsAtTable() of the table's row, hence the count from 1
    // and the <= at the end. An element is an index into guests(), not a name.
    for (int i = 1; i <= list.guestsAtTable(table); ++i)
        names << q(trimmed(guestName(list.guests()[size_t(list.table(table)[size_t(i)])])));
    return names.join(QStringLiteral(", "));
}

// Records what the plan reports to its observers. A test that registers one must remove it before
// leaving: it is declared after the Dinner and so is destroyed first, and the plan would be left
// holding a dead observer.
struct Counter : TablePlanObserver {
    QList<int> tables;
    int wishes = 0;
    int replaced = 0;
    void planTableChanged(int table) override { tables << table; }
    void planWishesChanged() override { ++wishes; }
    void planReplaced() override { ++replaced; }
};

using Change = std::function<bool(Dinner &)>;

} // namespace

// Lets a QTest column hold a Change. The macro specialises a Qt template, so it has to stand at
// global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Change)

class TestPlan : public QObject {
    Q_OBJECT

private slots:
    void defaultLayoutIsATidyGridInNumberOrder();
    void newTablesTakeFreeCellsAndKeepThem();
    // QTest pairs a slot with the one of the same name ending in _data: that one fills the rows,
    // then the test runs once for each row. Renaming one of the two breaks the pair.
    void planChangesAreNamedUndoSteps_data();
    void planChangesAreNamedUndoSteps();
    void refusedChangesChangeNothing_data();
    void refusedChangesChangeNothing();
    void planAndListShareTheSavedPoint();
    void wishesFollowTheGuests_data();
    void wishesFollowTheGuests();
    void setWishesKeepsOnlyNamesTheListHolds();
    void loadDropsNamesAndKeepsTheRest();
    void contentHasEveryShownTableAtItsPlace();
};

void TestPlan::defaultLayoutIsATidyGridInNumberOrder()
{
    Dinner d;
    for (int t : {12, 3, 7, 1, 40})
        d.seat("Guest", t);
    // Lays the grid out afresh, so the cells follow the table numbers and not the order of arrival
    // 12, 3, 7, 1, 40. Table 1 gets the first cell, 12 the fourth, and 40 starts the second row.
    d.plan.reset();
    QCOMPARE(d.plan.shownTables(), (std::vector<int>{1, 3, 7, 12, 40}));
    // Four to a row, 350 cm apart, from the room's corner; nothing is placed by the plan yet.
    QCOMPARE(describe(d.plan), QStringLiteral("1* '' round 10 @175,175; 3* '' round 10 @525,175; "
                                              "7* '' round 10 @875,175; 12* '' round 10 @1225,175; "
                                              "40* '' round 10 @175,525"));
    // Tables that merely stand on the default grid do not count as state of the plan.
    QVERIFY(!d.plan.hasState());

    // Twenty tables: a grid five wide.
    Dinner big;
    for (int t = 1; t <= 20; ++t)
        big.seat("Guest", t);
    big.plan.reset();
    // Centres lie at 175 + 350 * column and 175 + 350 * row, both from 0. Table 5 is column 4 of
    // row 0, so x is 175 + 1400 = 1575; table 6 wraps to row 1; table 20 is column 4 of row 3, so
    // y is 175 + 1050 = 1225.
    QCOMPARE(big.place(5), QStringLiteral("1575,175"));
    QCOMPARE(big.place(6), QStringLiteral("175,525"));
    QCOMPARE(big.place(20), QStringLiteral("1575,1225"));
}

void TestPlan::newTablesTakeFreeCellsAndKeepThem()
{
    Dinner d;
    d.seat("Ann Lee", 1);
    d.seat("Bob Lee", 2);
    QCOMPARE(d.place(1), QStringLiteral("175,175"));
    QCOMPARE(d.place(2), QStringLiteral("525,175"));
    QVERIFY(d.plan.moveTable(1, 2000, 2000));
    // The cell table 1 left stays its own; the next table takes the next free cell.
    d.seat("Cy Moss", 9);
    QCOMPARE(d.place(9), QStringLiteral("875,175"));
    QCOMPARE(d.place(2), QStringLiteral("525,175"));
    // A lower number coming later does not push the others about.
    d.seat("Dan Pike", 5);
    QCOMPARE(d.place(5), QStringLiteral("1225,175"));
    QCOMPARE(d.place(9), QStringLiteral("875,175"));
    // Undoing the move (and what came after) puts table 1 back on the cell it had.
    for (int i = 0; i < 3; ++i)
        d.history.undo();
    // The three undone steps are the seating of Dan Pike, the seating of Cy Moss and the move.
    // Tables 5 and 9 were shown for their guests alone, so they go as well.
    QVERIFY(!d.plan.placed(1));
    QCOMPARE(d.plan.shownTables(), (std::vector<int>{1, 2}));
    QCOMPARE(d.place(1), QStringLiteral("175,175"));
}

void TestPlan::planChangesAreNamedUndoSteps_data()
{
    // The rows share one start, made by the test: Ann Lee and Bob Lee at table 4, Cy Moss at table
    // 6, both tables on the grid at 175,175 and 525,175. "prepare" runs before the state is
    // recorded, "change" is the step under test.
    QTest::addColumn<Change>("prepare");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("stepName");
    QTest::addColumn<QString>("planAfter");
    QTest::addColumn<QString>("guestsAt4After");

    // Returns true because the test verifies the result of prepare as it does that of change.
    const Change nothing = [](Dinner &) { return true; };
    // Table 20 has no guests and is shown on the strength of its plan entry alone. It stands where
    // the caller put it, off the grid, and so carries no star.
    QTest::newRow("add") << nothing << Change([](Dinner &d) {
        PlanTable t;
        t.number = 20;
        t.name = "Top Table";
        t.shape = TableShape::Rectangle;
        t.seats = 8;
        t.x = 900;
        t.y = 1200;
        return d.plan.addTable(t);
    }) << "Add Table 20"
                         << "4* '' round 10 @175,175; 6* '' round 10 @525,175; 20 'Top Table' rect 8 @900,1200"
                         << "Ann Lee, Bob Lee";
    // Moving one table places that one alone: table 4 loses its star, table 6 stays on its grid
    // cell. A coordinate of 0 is a valid place.
    QTest::newRow("move a table the grid placed")
        << nothing << Change([](Dinner &d) { return d.plan.moveTable(4, 250, 0); }) << "Move Table 4"
        << "4 '' round 10 @250,0; 6* '' round 10 @525,175"
        << "Ann Lee, Bob Lee";
    // Setting properties also places the table where it stands: 175,175 is still the grid cell,
    // but the star is gone.
    QTest::newRow("properties") << nothing << Change([](Dinner &d) {
        return d.plan.setTableProperties(4, {"Top Table", TableShape::Rectangle, 12, true});
    }) << "Table 4 Properties"
                                << "4 'Top Table' rect 12 @175,175 keep; 6* '' round 10 @525,175"
                                << "Ann Lee, Bob Lee";
    // Table 4 has no plan entry here, so taking its guests off is what makes it disappear. Table 6
    // keeps its cell at 525,175 and does not slide into the free one.
    QTest::newRow("remove a table with guests unseats them")
        << nothing << Change([](Dinner &d) { return d.plan.removeTable(4); }) << "Remove Table 4"
        << "6* '' round 10 @525,175"
        << "";
    // Here table 4 has both a plan entry and guests. Both must go in a single step, or one undo
    // would bring back just half of it.
    QTest::newRow("remove a placed table with guests") << Change([](Dinner &d) {
        return d.plan.setTableProperties(4, {"Top", TableShape::Round, 8, false});
    }) << Change([](Dinner &d) { return d.plan.removeTable(4); })
                                                       << "Remove Table 4"
                                                       << "6* '' round 10 @525,175"
                                                       << "";
    // The reverse case: an entry without guests, so the seating at table 4 must come through
    // untouched.
    QTest::newRow("remove an empty table") << Change([](Dinner &d) {
        PlanTable t;
        t.number = 30;
        return d.plan.addTable(t);
    }) << Change([](Dinner &d) { return d.plan.removeTable(30); })
                                           << "Remove Table 30"
                                           << "4* '' round 10 @175,175; 6* '' round 10 @525,175"
                                           << "Ann Lee, Bob Lee";
}

void TestPlan::planChangesAreNamedUndoSteps()
{
    QFETCH(Change, prepare);
    QFETCH(Change, change);
    QFETCH(QString, stepName);
    QFETCH(QString, planAfter);
    QFETCH(QString, guestsAt4After);

    Dinner d;
    d.seat("Ann Lee", 4, 1);
    d.seat("Bob Lee", 4);
    d.seat("Cy Moss", 6);
    d.plan.reset();
    QVERIFY(prepare(d));
    // Marks the saved point after prepare, so that undoing the one change must lead back to an
    // unchanged list.
    d.list.setDataChanged(false);
    const QString planBefore = describe(d.plan);
    const ListState listBefore = d.list.state();
    Counter heard;
    d.plan.addObserver(&heard);

    QVERIFY(change(d));
    QCOMPARE(describe(d.plan), planAfter);
    QCOMPARE(guestsAt(d.list, 4), guestsAt4After);
    QCOMPARE(q(d.history.undoName()), stepName);
    QVERIFY(d.list.dataChanged());
    QVERIFY(!heard.tables.isEmpty());
    // Emptied so that the check after the undo counts what the undo itself reported, not what is
    // left over from the change.
    heard.tables.clear();
    d.history.undo();
    QCOMPARE(describe(d.plan), planBefore);
    QCOMPARE(d.list.state().guests, listBefore.guests);
    // The table index is compared besides the guests, since both record the seating and an undo
    // has to restore them together.
    QCOMPARE(d.list.state().tableIndex, listBefore.tableIndex);
    QCOMPARE(guestsAt(d.list, 4), QStringLiteral("Ann Lee, Bob Lee"));
    QVERIFY(!heard.tables.isEmpty());
    QVERIFY(!d.list.dataChanged()); // back at the saved point

    d.history.redo();
    QCOMPARE(describe(d.plan), planAfter);
    QCOMPARE(guestsAt(d.list, 4), guestsAt4After);
    QCOMPARE(q(d.history.undoName()), stepName);
    d.plan.removeObserver(&heard);
}

void TestPlan::refusedChangesChangeNothing_data()
{
    QTest::addColumn<Change>("change");
    // The rows capture this helper by value, because their functions are called after this one has
    // returned. Its defaults are valid, so a row is refused for the one value it sets.
    auto table = [](int number, int seats = 10, std::string name = {}) {
        PlanTable t;
        t.number = number;
        t.seats = seats;
        t.name = std::move(name);
        return t;
    };
    QTest::newRow("add table 0") << Change([=](Dinner &d) { return d.plan.addTable(table(0)); });
    QTest::newRow("add table 100") << Change([=](Dinner &d) { return d.plan.addTable(table(100)); });
    // Table 4 has no plan entry at this point; it is shown because Ann Lee sits there, and that is
    // enough to refuse a second one.
    QTest::newRow("add a table shown") << Change([=](Dinner &d) { return d.plan.addTable(table(4)); });
    QTest::newRow("add 51 seats") << Change([=](Dinner &d) { return d.plan.addTable(table(9, 51)); });
    QTest::newRow("add no seats") << Change([=](Dinner &d) { return d.plan.addTable(table(9, 0)); });
    // One character over the limit of 30 that the plan file's reader applies to names too.
    QTest::newRow("add a name of 31") << Change(
        [=](Dinner &d) { return d.plan.addTable(table(9, 10, std::string(31, 'x'))); });
    QTest::newRow("move a table not shown") << Change([](Dinner &d) { return d.plan.moveTable(9, 10, 10); });
    // The plan file holds to the same bound: a place at 100000 is read, one at 100001 is refused.
    QTest::newRow("move out of the room") << Change([](Dinner &d) { return d.plan.moveTable(4, 100001, 10); });
    QTest::newRow("properties of a table not shown")
        << Change([](Dinner &d) { return d.plan.setTableProperties(9, {}); });
    QTest::newRow("properties, 51 seats") << Change([](Dinner &d) {
        return d.plan.setTableProperties(4, {"", TableShape::Round, 51, false});
    });
    QTest::newRow("remove a table not shown") << Change([](Dinner &d) { return d.plan.removeTable(9); });
}

void TestPlan::refusedChangesChangeNothing()
{
    QFETCH(Change, change);
    Dinner d;
    d.seat("Ann Lee", 4);
    d.list.setDataChanged(false);
    const QString before = describe(d.plan);
    // The number of steps is compared as well as the plan's text, since a refused change that left
    // an empty step behind would look harmless until the user pressed undo.
    const size_t steps = d.history.size();
    QVERIFY(!change(d));
    QCOMPARE(describe(d.plan), before);
    QCOMPARE(d.history.size(), steps);
    QVERIFY(!d.list.dataChanged());
}

void TestPlan::planAndListShareTheSavedPoint()
{
    Dinner d;
    d.seat("Ann Lee", 4);
    QVERIFY(d.plan.moveTable(4, 1000, 1000));
    d.list.setDataChanged(false); // saved here
    d.seat("Bob Lee", 4);
    QVERIFY(d.plan.moveTable(4, 0, 0));
    // The history now holds four steps: add Ann Lee, move to 1000,1000, add Bob Lee, move to 0,0.
    // The saved point lies after the second, so two undos reach it and a third goes past it.
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Move Table 4"));
    d.history.undo();
    QVERIFY(d.list.dataChanged());
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Add Guest Bob Lee"));
    d.history.undo();
    QVERIFY(!d.list.dataChanged());
    QCOMPARE(d.place(4), QStringLiteral("1000,1000"));
    d.history.undo(); // before the save
    QVERIFY(d.list.dataChanged());
    // The third undo took back the first move, so table 4 is on its grid cell again and differs
    // from what was saved.
    QVERIFY(!d.plan.placed(4));
    d.history.redo();
    QVERIFY(!d.list.dataChanged());
    QCOMPARE(d.place(4), QStringLiteral("1000,1000"));

    // Without a history a plan change still counts as a change of the list.
    GuestList bare;
    TablePlan plan(bare);
    bare.addGuest("Ann Lee", -1, 2);
    bare.setDataChanged(false);
    QVERIFY(plan.moveTable(2, 10, 10));
    QVERIFY(bare.dataChanged());
}

void TestPlan::wishesFollowTheGuests_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("wishesAfter");
    QTest::addColumn<QString>("stepName");

    const QString all = QStringLiteral("(Ann Lee, Bob Lee, Cy Lee) Ann Lee x Dan Moss");
    // The party shrinks to the two who are left, but the pair goes altogether, since it means
    // nothing with one name.
    QTest::newRow("delete a guest") << Change([](Dinner &d) { return d.list.removeGuest(d.list.findGuest("Ann Lee")); })
                                    << "(Bob Lee, Cy Lee)"
                                    << "Delete Guest Ann Lee";
    QTest::newRow("delete a guest of a pair")
        << Change([](Dinner &d) { return d.list.removeGuest(d.list.findGuest("Dan Moss")); })
        << "(Ann Lee, Bob Lee, Cy Lee)"
        << "Delete Guest Dan Moss";
    // A rename is a removal and an addition inside one StepGuard, which holds the step open until
    // the lambda ends. Taken together they pass Ann Lee's wishes on to Ann Moss; the same removal
    // on its own, as in the first row, drops them.
    QTest::newRow("rename a guest") << Change([](Dinner &d) {
        StepGuard step(d.list.history(), "Change Guest Ann Lee");
        return d.list.removeGuest(d.list.findGuest("Ann Lee")) && d.list.addGuest("Ann Moss", 0, 4);
    }) << "(Ann Moss, Bob Lee, Cy Lee) Ann Moss x Dan Moss"
                                    << "Change Guest Ann Lee";
    // "ANN LEE" is the same guest by key, so the wishes stay as they were, down to the spelling
    // they were written in.
    QTest::newRow("change a guest's meal") << Change([](Dinner &d) {
        StepGuard step(d.list.history(), "Change Guest Ann Lee");
        return d.list.removeGuest(d.list.findGuest("Ann Lee")) && d.list.addGuest("ANN LEE", 1, 4);
    }) << all << "Change Guest Ann Lee";
    // The reserve list counts as well: a guest who moves there is still known, and the wishes
    // naming him stay.
    QTest::newRow("a guest to the reserve list") << Change([](Dinner &d) {
        StepGuard step(d.list.history(), "Move Cy Lee to Reserve List");
        return d.list.removeGuest(d.list.findGuest("Cy Lee")) && d.list.addReserve("Cy Lee");
    }) << all << "Move Cy Lee to Reserve List";
    // Two removals leave Ann Lee alone in her party, and a party of one is dropped. Her pair with
    // Dan Moss is not affected.
    QTest::newRow("delete one of two guests of one party") << Change([](Dinner &d) {
        StepGuard step(d.list.history(), "Two");
        return d.list.removeGuest(d.list.findGuest("Bob Lee")) && d.list.removeGuest(d.list.findGuest("Cy Lee"));
    }) << "Ann Lee x Dan Moss"
                                                           << "Two";
}

void TestPlan::wishesFollowTheGuests()
{
    QFETCH(Change, change);
    QFETCH(QString, wishesAfter);
    QFETCH(QString, stepName);

    Dinner d;
    for (const char *name : {"Ann Lee", "Bob Lee", "Cy Lee", "Dan Moss"})
        d.seat(name, 4);
    PlanWishes w;
    w.parties = {{"Ann Lee", "Bob Lee", "Cy Lee"}};
    w.apart = {{"Ann Lee", "Dan Moss"}};
    // Comes after the seating, because names that are not on the list are dropped. It is a step of
    // its own, so the steps are counted after it.
    QVERIFY(d.plan.setWishes(w, "Keep Together"));
    const QString before = describeWishes(d.plan.wishes());
    const size_t steps = d.history.size();

    QVERIFY(change(d));
    QCOMPARE(describeWishes(d.plan.wishes()), wishesAfter);
    // The wishes changed in the list's own step, not one of their own.
    QCOMPARE(d.history.size(), steps + 1);
    QCOMPARE(q(d.history.undoName()), stepName);
    d.history.undo();
    QCOMPARE(describeWishes(d.plan.wishes()), before);
    d.history.redo();
    QCOMPARE(describeWishes(d.plan.wishes()), wishesAfter);
}

void TestPlan::setWishesKeepsOnlyNamesTheListHolds()
{
    Dinner d;
    d.seat("Ann Lee", 1);
    d.seat("Bob Lee", 0);
    d.list.addReserve("Zed Zulu");
    PlanWishes w;
    // "bob  lee" is Bob Lee by his name's key; Nobody is on neither list.
    w.parties = {{"Ann Lee", "bob  lee", "Nobody"}, {"Ann Lee", "Zed Zulu"}};
    w.apart = {{"Ann Lee", "Ann Lee"}, {"Zed Zulu", "Bob Lee"}, {"Bob Lee", "Zed Zulu"}, {"Nobody", "Ann Lee"}};
    QVERIFY(d.plan.setWishes(w, "Keep Together"));
    // Nobody drops out of the first party, whose second name keeps its spelling. The party naming
    // Ann Lee a second time goes. Of the pairs, one guest with herself, the same two the other way
    // round and the one with Nobody go, which leaves one.
    QCOMPARE(describeWishes(d.plan.wishes()), QStringLiteral("(Ann Lee, bob  lee) Zed Zulu x Bob Lee"));
    // Wishes equal to those already held are refused and add no step, so the last name in the
    // history is still the earlier one.
    QVERIFY(!d.plan.setWishes(d.plan.wishes(), "Again"));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Keep Together"));
}

void TestPlan::loadDropsNamesAndKeepsTheRest()
{
    Dinner d;
    d.seat("Ann Lee", 1);
    d.seat("Bob Lee", 1);
    Counter heard;
    d.plan.addObserver(&heard);
    const size_t steps = d.history.size();
    PlanContent c;
    PlanTable t;
    t.number = 3;
    t.name = "Top Table";
    t.x = 700;
    t.y = 800;
    c.tables = {t};
    c.wishes.parties = {{"Ann Lee", "Gone Guest", "Bob Lee"}, {"Gone Guest", "Other Gone"}};
    c.wishes.apart = {{"Other Gone", "Ann Lee"}};
    c.extra = R"({"colour":"red"})";
    // Returns the dropped names once each, in the order they were met: Gone Guest is in both
    // parties and Other Gone in a party and a pair, yet two names come back.
    const auto dropped = d.plan.load(c);
    QCOMPARE(int(dropped.size()), 2);
    QCOMPARE(q(dropped[0]), QStringLiteral("Gone Guest"));
    QCOMPARE(q(dropped[1]), QStringLiteral("Other Gone"));
    QCOMPARE(describeWishes(d.plan.wishes()), QStringLiteral("(Ann Lee, Bob Lee)"));
    // Table 1 is not in the loaded content but is shown for its guests, on the grid. Table 3 has
    // no guests and is shown because it was loaded.
    QCOMPARE(describe(d.plan), QStringLiteral("1* '' round 10 @175,175; 3 'Top Table' round 10 @700,800"));
    QCOMPARE(heard.replaced, 1);
    QVERIFY(d.plan.hasState());
    QCOMPARE(d.history.size(), steps); // loading is not a change
    d.plan.removeObserver(&heard);
}

void TestPlan::contentHasEveryShownTableAtItsPlace()
{
    Dinner d;
    d.seat("Ann Lee", 2);
    d.seat("Bob Lee", 5);
    QVERIFY(d.plan.moveTable(5, 1000, 20));
    const PlanContent c = d.plan.content();
    QCOMPARE(int(c.tables.size()), 2);
    QCOMPARE(c.tables[0].number, 2);
    // Table 2 was never placed, yet its grid position is written out like any other, so content()
    // alone tells where all the shown tables stand.
    QCOMPARE(c.tables[0].x, 175);
    QCOMPARE(c.tables[1].number, 5);
    QCOMPARE(c.tables[1].x, 1000);
}

QTEST_APPLESS_MAIN(TestPlan)
#include "test_plan.moc"
