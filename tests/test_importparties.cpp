// Parties from a CSV file's Party column: which header names it, which rows join
// a party, the import and its parties as one undo step, and an export that
// imports back with the same parties.
#include "import/CsvReader.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"
#include "import/ImportStep.h"
#include "import/ListExport.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "plan/TablePlan.h"

#include <QTest>

#include <array>

using namespace corv;

namespace {

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The list, its history and its plan, wired as the program wires them.
struct Desk {
    // Declared first: the history and the plan are built on a reference to it and must be
    // destroyed before it.
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
};

// "Ann Lee+Bo Wu" for each party, in order.
QStringList partiesOf(const std::vector<std::vector<std::string>> &parties)
{
    QStringList out;
    for (const auto &party : parties) {
        QStringList names;
        for (const std::string &name : party)
            names << q(name);
        out << names.join(u'+');
    }
    return out;
}

// The same, each party's names and the parties sorted: what survives an export
// that lists the guests in the list's order.
QStringList sortedParties(const std::vector<std::vector<std::string>> &parties)
{
    QStringList out;
    for (const auto &party : parties) {
        QStringList names;
        for (const std::string &name : party)
            names << q(name);
        // Text order, not number order: Guest 7, Guest 3, Guest 30 becomes Guest 3+Guest 30+Guest
        // 7.
        names.sort();
        out << names.join(u'+');
    }
    out.sort();
    return out;
}

using Names = std::vector<std::string>;

PlanWishes partiesAndPairs(std::vector<Names> parties, std::vector<std::array<std::string, 2>> apart = {})
{
    PlanWishes w;
    w.parties = std::move(parties);
    w.apart = std::move(apart);
    return w;
}

// Takes the CSV through reading, guessing the columns and planning, and leaves the list unchanged.
// Text that cannot be read gives an empty plan.
ImportPlan planOf(const GuestList &list, const std::string &csv)
{
    CsvReader reader;
    if (!reader.read(csv))
        return {};
    const CsvTable &table = reader.table();
    return planImport(list, table, guessColumns(table), reader.usedSeparator());
}

} // namespace

class TestImportParties : public QObject {
    Q_OBJECT
private slots:
    void partyColumnFromHeader_data();
    void partyColumnFromHeader();
    void rowsJoinParties_data();
    void rowsJoinParties();
    void importAndPartiesAreOneStep();
    void partiesAlreadyThereStay();
    void exportWritesParties();
    void exportImportsBackWithItsParties();
};

void TestImportParties::partyColumnFromHeader_data()
{
    QTest::addColumn<QByteArray>("csv");
    // Column numbers count from 0; -1 means that no party column was found.
    QTest::addColumn<int>("party");
    QTest::addColumn<int>("name");

    QTest::newRow("Party") << QByteArray("Name,Party\nAnn Lee,1\n") << 1 << 0;
    QTest::newRow("Group") << QByteArray("Group,Name\n1,Ann Lee\n") << 0 << 1;
    QTest::newRow("Household") << QByteArray("Name,Meal,Household\nAnn Lee,,1\n") << 2 << 0;
    // Blanks inside the word are ignored too, so house hold is taken as Household.
    QTest::newRow("any case, blanks") << QByteArray("NAME,house hold\nAnn Lee,1\n") << 1 << 0;
    QTest::newRow("upper case") << QByteArray("Name,PARTY\nAnn Lee,1\n") << 1 << 0;
    // The leftmost matching header wins: Party at 1, not Group at 2.
    QTest::newRow("the first of two") << QByteArray("Name,Party,Group\nAnn Lee,1,2\n") << 1 << 0;
    QTest::newRow("export's header") << QByteArray("Name,Meal,Table,List,Party\n") << 4 << 0;
    QTest::newRow("other words") << QByteArray("Name,Parties,Family\nAnn Lee,1,2\n") << -1 << 0;
    // Without a header a fifth column is not taken for one: it may be anything.
    QTest::newRow("no header") << QByteArray("Ann Lee,Fish,3,G,1\n") << -1 << 0;
}

void TestImportParties::partyColumnFromHeader()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, party);
    QFETCH(int, name);
    CsvReader reader;
    QVERIFY(reader.read(csv.toStdString()));
    const ImportColumns c = guessColumns(reader.table());
    QCOMPARE(c.party, party);
    QCOMPARE(c.name, name);
}

// Against a list that holds the guest Cy Dee and the reserve name Di Fox.
void TestImportParties::rowsJoinParties_data()
{
    QTest::addColumn<QByteArray>("rows"); // after the header Name,List,Party
    QTest::addColumn<QStringList>("parties");

    // Lee is on rows 1 and 3 and Wu on rows 2 and 4, so rows need not be neighbours; parties come
    // in the order their values first appear. Ed Orr, with no value, joins none.
    QTest::newRow("shared values") << QByteArray("Ann Lee,,Lee\nBo Wu,,Wu\nAl Lee,,Lee\nBea Wu,,Wu\nEd Orr,,\n")
                                   << QStringList{"Ann Lee+Al Lee", "Bo Wu+Bea Wu"};
    QTest::newRow("case and blanks alike")
        << QByteArray("Ann Lee,,Lee\nAl Lee,, LEE \nAmy Lee,,lee\n") << QStringList{"Ann Lee+Al Lee+Amy Lee"};
    QTest::newRow("blank value: no party") << QByteArray("Ann Lee,,\nAl Lee,,\n") << QStringList{};
    QTest::newRow("a value of one row: no party")
        << QByteArray("Ann Lee,,1\nAl Lee,,2\nAmy Lee,,2\n") << QStringList{"Al Lee+Amy Lee"};
    // All seven rows carry 1. Al is too short, Cy Dee and Di Fox are in the lists already, the
    // second Ann Lee repeats a row, and X names no list. Only Ann Lee and Amy Lee remain.
    QTest::newRow("refused rows are in none")
        << QByteArray("Ann Lee,,1\nAl,,1\nCy Dee,,1\nDi Fox,,1\nAnn Lee,,1\nZed Orr,X,1\nAmy Lee,,1\n")
        << QStringList{"Ann Lee+Amy Lee"};
    QTest::newRow("refused leave one: no party") << QByteArray("Ann Lee,,1\nCy Dee,,1\n") << QStringList{};
    QTest::newRow("reserve names join") << QByteArray("Ann Lee,,1\nRo Ray,Reserve,1\n")
                                        << QStringList{"Ann Lee+Ro Ray"};
    QTest::newRow("meal rows do not") << QByteArray("Ann Lee,,1\n,Meal,1\n") << QStringList{};
    // The party holds the names as cleaned for the list: blanks trimmed and folded, ë turned to e,
    // a leading = dropped. The raw text of the file would not match the guests' names.
    QTest::newRow("names as the list holds them")
        << QByteArray("  Zoë  Adams ,,1\n=Ann Lee,,1\n") << QStringList{"Zoe Adams+Ann Lee"};
}

void TestImportParties::rowsJoinParties()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, parties);
    GuestList list;
    // A meal of -1 and a table of 0 stand for none.
    list.addGuest("Cy Dee", -1, 0);
    list.addReserve("Di Fox");
    const ImportPlan plan = planOf(list, "Name,List,Party\n" + rows.toStdString());
    QCOMPARE(partiesOf(plan.parties), parties);
}

void TestImportParties::importAndPartiesAreOneStep()
{
    Desk desk;
    desk.list.addGuest("Cy Dee", -1, 0);
    // Drops the step for Cy Dee, so that the import is the only step the history can undo below.
    desk.history.clear();
    ImportPlan plan = planOf(desk.list, "Name,Table,Household\nAnn Lee,3,A\nAl Lee,,a\nBo Wu,4,B\nBea Wu,,b\n");
    // Applied through the plan rather than the list alone, so that guests and parties change
    // together.
    applyImport(desk.plan, std::move(plan));

    QCOMPARE(desk.list.guestCount(), 5);
    QCOMPARE(partiesOf(desk.plan.wishes().parties), (QStringList{"Ann Lee+Al Lee", "Bo Wu+Bea Wu"}));
    QCOMPARE(q(desk.history.undoName()), QStringLiteral("Import 4 Guests"));
    QVERIFY(desk.list.dataChanged());

    desk.history.undo();
    QCOMPARE(desk.list.guestCount(), 1);
    QVERIFY(desk.plan.wishes().empty());
    // Nothing is left to undo, which shows that guests and parties went back in the single step
    // above.
    QVERIFY(!desk.history.canUndo());

    desk.history.redo();
    QCOMPARE(desk.list.guestCount(), 5);
    QCOMPARE(partiesOf(desk.plan.wishes().parties), (QStringList{"Ann Lee+Al Lee", "Bo Wu+Bea Wu"}));
}

// An import adds only names new to both lists, so no imported guest was in a
// party before: the parties there stay as they were, even when the file's value
// is a number an earlier export gave them.
void TestImportParties::partiesAlreadyThereStay()
{
    Desk desk;
    desk.list.addGuest("Cy Dee", -1, 0);
    desk.list.addGuest("Di Fox", -1, 0);
    QVERIFY(desk.plan.setWishes(partiesAndPairs({Names{"Cy Dee", "Di Fox"}}), "Keep Together"));
    desk.history.clear();
    ImportPlan plan = planOf(desk.list, "Name,Party\nCy Dee,1\nAnn Lee,1\nDi Fox,1\nAl Lee,1\n");
    // Cy Dee and Di Fox are refused as already present, which leaves Ann Lee and Al Lee sharing
    // the value 1. They form a new party, placed after the old one.
    QCOMPARE(plan.refusedCount, 2);
    applyImport(desk.plan, std::move(plan));
    QCOMPARE(partiesOf(desk.plan.wishes().parties), (QStringList{"Cy Dee+Di Fox", "Ann Lee+Al Lee"}));
    desk.history.undo();
    QCOMPARE(partiesOf(desk.plan.wishes().parties), QStringList{"Cy Dee+Di Fox"});
}

void TestImportParties::exportWritesParties()
{
    Desk desk;
    // Added first, so it is meal 0, the number given to Ann Lee below.
    desk.list.addMeal("Fish", 0);
    desk.list.addGuest("Ann Lee", 0, 3);
    desk.list.addGuest("Bo Wu", -1, 0);
    desk.list.addGuest("Cy Dee", -1, 0);
    desk.list.addReserve("Di Fox");
    // No guest has this meal, so it gets a Meal row of its own; Fish already appears in Ann Lee's
    // row.
    desk.list.addMeal("Beef", 0);
    // Numbers follow the order of the parties here, not of the rows: Cy Dee and Di Fox get 1, Bo
    // Wu and Ann Lee 2, so the first row written shows 2. The apart pair leaves no trace.
    QVERIFY(desk.plan.setWishes(
        partiesAndPairs({Names{"Cy Dee", "Di Fox"}, Names{"Bo Wu", "Ann Lee"}}, {{"Ann Lee", "Cy Dee"}}), "Keep"));
    const std::string csv = exportLists(desk.list.state(), &desk.plan.wishes());
    // The file starts with a UTF-8 byte order mark, ends its lines with CR LF and quotes every
    // field, empty ones included.
    QCOMPARE(QByteArray::fromStdString(csv), QByteArray("\xEF\xBB\xBF\"Name\",\"Meal\",\"Table\",\"List\",\"Party\"\r\n"
                                                        "\"Ann Lee\",\"Fish\",\"3\",\"Guest\",\"2\"\r\n"
                                                        "\"Bo Wu\",\"\",\"\",\"Guest\",\"2\"\r\n"
                                                        "\"Cy Dee\",\"\",\"\",\"Guest\",\"1\"\r\n"
                                                        "\"Di Fox\",\"\",\"\",\"Reserve\",\"1\"\r\n"
                                                        "\"\",\"Beef\",\"\",\"Meal\",\"\"\r\n"));
}

void TestImportParties::exportImportsBackWithItsParties()
{
    Desk desk;
    for (int i = 0; i < 40; ++i)
        desk.list.addGuest("Guest " + std::to_string(i), -1, 1 + i % 4);
    desk.list.addReserve("Res One");
    desk.list.addReserve("Res Two");
    QVERIFY(desk.plan.setWishes(partiesAndPairs({Names{"Guest 7", "Guest 3", "Guest 30"}, Names{"Res Two", "Guest 12"},
                                                 Names{"Guest 0", "Guest 39"}},
                                                {{"Guest 1", "Guest 2"}}),
                                "Keep"));
    const std::string csv = exportLists(desk.list.state(), &desk.plan.wishes());

    // Starts from empty lists, so no row is refused as already present.
    Desk again;
    applyImport(again.plan, planOf(again.list, csv));
    QCOMPARE(again.list.guestCount(), 40);
    QCOMPARE(again.list.reserveCount(), 2);
    // Both sides are sorted, since the file lists guests in the list's order and the parties come
    // back in the order of their first rows.
    QCOMPARE(sortedParties(again.plan.wishes().parties), sortedParties(desk.plan.wishes().parties));
    // Apart pairs have no column: they stay with the plan file.
    QVERIFY(again.plan.wishes().apart.empty());
}

// No application object is made: these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestImportParties)
#include "test_importparties.moc"
