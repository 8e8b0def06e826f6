// The seating rule and its application: which guest without a table goes to
// which table, judged on the guest lines and counters that result.
#include "model/GuestList.h"
#include "model/Lines.h"
#include "seating/SeatingMoves.h"
#include "seating/SeatingPlan.h"

#include <QTest>

using namespace corv;

namespace {

// "Name:table" entries, table 0 for none.
void addGuests(GuestList &list, const QStringList &guests)
{
    // An entry without a colon gives an empty second part, which toInt() turns into 0, so "Adams
    // Al" is added without a table and "Adams Al:7" at table 7. The -1 is passed as the meal
    // position and means no meal.
    for (const QString &g : guests) {
        const QStringList parts = g.split(QLatin1Char(':'));
        list.addGuest(parts[0].toStdString(), -1, parts.value(1).toInt());
    }
}

// Tables already holding guests: "table x count", e.g. "3x8". Their names sort
// after every other name in the tests.
void prefill(GuestList &list, const QStringList &tables)
{
    // "1x9" adds nine guests at table 1, named "Zz1 Seated0" to "Zz1 Seated8". Table and index
    // together keep the names distinct.
    for (const QString &seated : tables) {
        const QStringList parts = seated.split(QLatin1Char('x'));
        const int table = parts[0].toInt();
        for (int i = 0; i < parts[1].toInt(); ++i)
            list.addGuest(QStringLiteral("Zz%1 Seated%2").arg(table).arg(i).toStdString(), -1, table);
    }
}

// Every guest who is not a prefilled one, as "Name:table" in list order.
QStringList seatingOf(const GuestList &list)
{
    // Prefilled guests are recognised only by the "Zz" their names begin with, so no guest under
    // test may have a name starting that way.
    QStringList out;
    for (std::string_view line : list.guests()) {
        const QString name = QString::fromStdString(trimmed(guestName(line)));
        if (!name.startsWith(QLatin1String("Zz")))
            out << QStringLiteral("%1:%2").arg(name).arg(guestTable(line));
    }
    return out;
}

QStringList namesAt(const GuestList &list, const std::vector<int> &positions)
{
    // The positions index list.guests() as it stood when the plan was made, so this has to be
    // called before the list changes.
    QStringList out;
    for (int p : positions)
        out << QString::fromStdString(trimmed(guestName(list.guests()[size_t(p)])));
    return out;
}

} // namespace

// Qt Test runs each slot as a test. A slot ending in _data fills the table of rows for the slot of
// the same name, which then runs once per row.
class TestSeating : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void planChangesNothing();
    void mealsStayAndCountsHold();
    void planAppliedToAChangedList();
    void reserveNameTakesTheSeat_data();
    void reserveNameTakesTheSeat();
};

void TestSeating::rule_data()
{
    // The column names and types must match the QFETCH calls in rule(). "expected" is in list
    // order and leaves out prefilled guests, while "tablesInUse" counts their tables too.
    QTest::addColumn<QStringList>("prefilled");
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("unseated");
    QTest::addColumn<int>("tablesInUse");

    const QStringList none;
    QTest::newRow("empty tables fill from the lowest")
        << none << QStringList{"Adams Al", "Baker Bo", "Clark Cy"} << 2 << 1 << 99
        << QStringList{"Adams Al:1", "Baker Bo:1", "Clark Cy:2"} << none << 2;
    // Table 1 has 9 of 10, so Adams takes its last seat and the next two go to table 2.
    QTest::newRow("partly full tables count who sits there")
        << QStringList{"1x9", "2x5"} << QStringList{"Adams Al", "Baker Bo", "Clark Cy"} << 10 << 1 << 99
        << QStringList{"Adams Al:1", "Baker Bo:2", "Clark Cy:2"} << none << 2;
    // Clark already holds one of the two seats at table 1, which leaves one for Baker. Adams stays
    // at 7 and that table counts as in use.
    QTest::newRow("guests already seated keep their table")
        << none << QStringList{"Adams Al:7", "Baker Bo", "Clark Cy:1"} << 2 << 1 << 99
        << QStringList{"Adams Al:7", "Baker Bo:1", "Clark Cy:1"} << none << 2;
    // Adams makes 8 at table 1, leaving two seats for three Browns, so they all go to table 2.
    // Clark then still gets a seat at table 1.
    QTest::newRow("a family goes to the first table with room for all; a later guest fills the gap")
        << QStringList{"1x7"} << QStringList{"Adams Zoe", "Brown Al", "Brown Bea", "Brown Cy", "Clark Di"} << 10 << 1
        << 99 << QStringList{"Adams Zoe:1", "Brown Al:2", "Brown Bea:2", "Brown Cy:2", "Clark Di:1"} << none << 2;
    // The two Smiths need two seats and table 1 has one, so they go to table 2. The hyphenated
    // name is another family and fits the single seat.
    QTest::newRow("a family is known by its first word whatever the case and punctuation")
        << QStringList{"1x1"} << QStringList{"Smith, Ann", "SMITH Bob", "smith-jones Cy"} << 2 << 1 << 99
        << QStringList{"SMITH Bob:2", "Smith, Ann:2", "smith-jones Cy:1"} << none << 2;
    QTest::newRow("a family larger than the size is seated one by one")
        << none << QStringList{"Brown Al", "Brown Bea", "Brown Cy", "Brown Di", "Brown Ed"} << 2 << 1 << 99
        << QStringList{"Brown Al:1", "Brown Bea:1", "Brown Cy:2", "Brown Di:2", "Brown Ed:3"} << none << 3;
    QTest::newRow("a range with no room leaves everybody without a table")
        << QStringList{"4x3", "5x3"} << QStringList{"Adams Al", "Baker Bo"} << 3 << 4 << 5
        << QStringList{"Adams Al:0", "Baker Bo:0"} << QStringList{"Adams Al", "Baker Bo"} << 2;
    // Two tables of 2 make four seats, one is taken, and three guests fill the rest.
    QTest::newRow("exactly full: every seat of the range taken, nobody left")
        << QStringList{"2x1"} << QStringList{"Adams Al", "Baker Bo", "Clark Cy"} << 2 << 1 << 2
        << QStringList{"Adams Al:1", "Baker Bo:1", "Clark Cy:2"} << none << 2;
    QTest::newRow("one more than the range holds: the last in list order is listed")
        << none << QStringList{"Adams Al", "Baker Bo", "Clark Cy"} << 1 << 8 << 9
        << QStringList{"Adams Al:8", "Baker Bo:9", "Clark Cy:0"} << QStringList{"Clark Cy"} << 2;
    // Table 1 has 4 guests for a size of 3, so its room is below zero and must count as none.
    QTest::newRow("a table already past the size takes nobody")
        << QStringList{"1x4"} << QStringList{"Adams Al"} << 3 << 1 << 99 << QStringList{"Adams Al:2"} << none << 2;
    // Table 1 reaches 50 with Adams. Were the size of 80 taken as given, Baker would sit there
    // too.
    QTest::newRow("never more than 50 a table, whatever the size asked")
        << QStringList{"1x49"} << QStringList{"Adams Al", "Baker Bo"} << 80 << 1 << 99
        << QStringList{"Adams Al:1", "Baker Bo:2"} << none << 2;
    // Table 99 has one seat left, but the search starts at 98, which is empty and takes both.
    QTest::newRow("a range outside 1 to 99 is taken within it")
        << QStringList{"99x49"} << QStringList{"Adams Al", "Baker Bo"} << 50 << 98 << 120
        << QStringList{"Adams Al:98", "Baker Bo:98"} << none << 2;
    // The free seats are two at table 1 and one at table 2, so no table holds three Browns and
    // they are split.
    QTest::newRow("a family that fits nowhere whole takes the seats left, the rest is listed")
        << QStringList{"1x1", "2x2"} << QStringList{"Brown Al", "Brown Bea", "Brown Cy"} << 3 << 1 << 2
        << QStringList{"Brown Al:1", "Brown Bea:1", "Brown Cy:2"} << none << 2;
    QTest::newRow("no guest without a table: nothing to do")
        << QStringList{"3x2"} << none << 10 << 1 << 99 << none << none << 1;
}

void TestSeating::rule()
{
    QFETCH(QStringList, prefilled);
    QFETCH(QStringList, guests);
    QFETCH(int, size);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, unseated);
    QFETCH(int, tablesInUse);

    GuestList list;
    prefill(list, prefilled);
    addGuests(list, guests);
    // Taken before the plan is applied, to show that seating neither adds nor drops a guest.
    const int guestCount = list.guestCount();

    const SeatingPlan plan = planSeating(list.state(), SeatingRequest{size, first, last});
    // Compared before applying, while the plan's positions still match the list.
    QCOMPARE(namesAt(list, plan.unseated), unseated);
    // The return value is the number of guests who got a table. Nothing changed since planning, so
    // it equals the number of placements.
    QCOMPARE(applySeatingPlan(list, plan), int(plan.placements.size()));

    QCOMPARE(seatingOf(list), expected);
    QCOMPARE(list.guestCount(), guestCount);
    // Each guest without a table is either placed or listed as unseated, so those left over must
    // equal the unseated count.
    QCOMPARE(list.guestsWithoutTable(), int(unseated.size()));
    QCOMPARE(list.tablesInUse(), tablesInUse);
    for (int t = 1; t <= 99; ++t)
        QVERIFY2(list.guestsAtTable(t) <= 50, qPrintable(QString::number(t)));
    QVERIFY(derivedDataConsistent(list.state()));
}

void TestSeating::planChangesNothing()
{
    GuestList list;
    addGuests(list, {"Adams Al", "Baker Bo:3"});
    // Cleared after the guests are added, so that a set flag further down could come only from
    // planning.
    list.setDataChanged(false);
    const LineList before = list.guests();
    const SeatingPlan plan = planSeating(list.state(), SeatingRequest{});
    QCOMPARE(plan.placements.size(), size_t(1));
    QCOMPARE(plan.placements[0].table, 1);
    QVERIFY(list.guests() == before);
    QVERIFY(!list.dataChanged());
}

void TestSeating::mealsStayAndCountsHold()
{
    GuestList list;
    list.addMeal("Fish", 0);
    list.addMeal("fish", 0); // differs only in case: each guest keeps exactly the one named
    list.addGuest("Adams Al", mealPositionOf(list, "Fish"), 0);
    list.addGuest("Baker Bo", mealPositionOf(list, "fish"), 0);
    list.addGuest("Clark Cy", -1, 0);
    // Two a table from 5: Adams and Baker fill table 5, Clark goes to 6.
    applySeatingPlan(list, planSeating(list.state(), SeatingRequest{2, 5, 6}));
    QCOMPARE(list.guests()[0], makeGuestLine("Adams Al", "Fish", 5));
    QCOMPARE(list.guests()[1], makeGuestLine("Baker Bo", "fish", 5));
    QCOMPARE(list.guests()[2], makeGuestLine("Clark Cy", "", 6));
    // A lookup that ignored case would count both guests under one meal and give 2 here.
    QCOMPARE(mealCount(list.meals()[size_t(list.findMeal("Fish"))]), 1);
    QCOMPARE(list.guestsWithMeal(), 2);
    QCOMPARE(list.guestsWithoutMeal(), 1);
    QVERIFY(derivedDataConsistent(list.state()));
}

void TestSeating::planAppliedToAChangedList()
{
    GuestList list;
    addGuests(list, {"Adams Al", "Baker Bo", "Clark Cy"});
    // With one seat a table the plan is Adams at 1, Baker at 2 and Clark at 3.
    const SeatingPlan plan = planSeating(list.state(), SeatingRequest{1, 1, 99});
    // Between plan and apply: one planned guest goes, another gets a table by hand.
    list.removeGuest(0);
    // The list closed up after the first removal, so position 0 is now Baker Bo. He is added again
    // below with table 9, and Aaron Ed takes the position Adams had.
    list.removeGuest(0);
    list.addGuest("Baker Bo", -1, 9);
    list.addGuest("Aaron Ed", -1, 2);
    // Only Clark is still without a table, so one placement is carried out. Baker keeps 9 instead
    // of the planned 2.
    QCOMPARE(applySeatingPlan(list, plan), 1);
    QCOMPARE(seatingOf(list), (QStringList{"Aaron Ed:2", "Baker Bo:9", "Clark Cy:3"}));
}

void TestSeating::reserveNameTakesTheSeat_data()
{
    QTest::addColumn<int>("atTable");
    QTest::addColumn<QString>("meal");
    QTest::addColumn<bool>("seated");
    QTest::addColumn<QString>("line");
    QTest::newRow("with the meal of the guest who left")
        << 3 << "Fish" << true << QString::fromStdString(makeGuestLine("Young Ann", "Fish", 7));
    QTest::newRow("without a meal") << 3 << "" << true << QString::fromStdString(makeGuestLine("Young Ann", "", 7));
    QTest::newRow("a meal no longer on offer")
        << 3 << "Lamb" << true << QString::fromStdString(makeGuestLine("Young Ann", "", 7));
    // Table 7 already holds 50, so the expected line stays empty and is not compared.
    QTest::newRow("a full table takes nobody") << 50 << "Fish" << false << QString();
}

void TestSeating::reserveNameTakesTheSeat()
{
    QFETCH(int, atTable);
    QFETCH(QString, meal);
    QFETCH(bool, seated);
    QFETCH(QString, line);
    GuestList list;
    list.addMeal("Fish", 0);
    prefill(list, {QStringLiteral("7x%1").arg(atTable)});
    list.addReserve("Xavier Bo");
    list.addReserve("Young Ann");

    // Reserve positions count from 0, so 1 is Young Ann. On refusal the reserve list must still
    // have two names and the table its 50 guests.
    QCOMPARE(seatReserveName(list, 1, 7, meal.toStdString()), seated);
    QCOMPARE(list.reserveCount(), seated ? 1 : 2);
    QCOMPARE(list.guestsAtTable(7), atTable + (seated ? 1 : 0));
    if (seated) {
        QCOMPARE(list.reserves()[0], makeReserveLine("Xavier Bo"));
        QCOMPARE(QString::fromStdString(std::string(list.guests()[size_t(list.findGuest("Young Ann"))])), line);
    }
    QVERIFY(derivedDataConsistent(list.state()));
}

// No application object is created, as these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestSeating)
#include "test_seating.moc"
