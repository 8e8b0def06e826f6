/*
 * Checks the rules that accept or refuse an entry for a guest, reserve or meal list, and the list
 * that results. Tests fill a GuestList and an EditState, pass an entry to
 * EntryRules::validateAndCommit, then compare the returned outcome with the list. EditState is the
 * shared input: list, mode, move flag and selected positions must be set before the call, and the
 * call can alter the selections. Refused entries are compared with a snapshot or with counts to
 * show that nothing was half done, and many commits end with derivedDataConsistent, which sets the
 * counts against the lines.
 */
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "ui/entry/EntryRules.h"

#include <QTest>

using namespace corv;
using Kind = EntryOutcome::Kind;

// Test data columns carry their values through Qt's meta-type system, so the enum is declared to
// it before addColumn and QFETCH use it. The macro has to stand at global scope, outside namespace
// corv, with the type name qualified.
Q_DECLARE_METATYPE(corv::EntryField)

namespace {

// The length is passed on because a string_view need not end in a zero byte. Padding spaces
// survive the conversion, so callers either trim or compare the full width.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Meals Beef and Fish; guests Brown (Fish, table 12) and Green (nothing); the
// reserve name Mary-Ann Smith; table 5 full with 50 guests.
struct Dinner {
    // The rules work on these two objects, so a test sees the effect of a confirm in them
    // afterwards and can set selections or the move flag before it.
    GuestList list;
    EditState edit;

    Dinner()
    {
        list.addMeal("Beef", 0);
        list.addMeal("Fish", 0);
        list.addGuest("Brown", 1, 12);
        list.addGuest("Green", -1, 0);
        // The names run from Full101 to Full150, all with meal 0 and table 5. Beef therefore
        // starts with 50 guests, and the dinner has 52 guests in all with Brown and Green.
        for (int i = 1; i <= kTableCapacity; ++i)
            list.addGuest("Full" + std::to_string(100 + i), 0, 5);
        list.addReserve("Mary-Ann Smith");
        // Filling the list counts as a change of data. The flag is taken back so that a test can
        // tell whether the entry itself changed something.
        list.setDataChanged(false);
    }

    // Sends one entry through fresh rules. It sets only the list and the mode; moveFlag and the
    // selected positions stay as the test left them, so a test that sets moveFlag must clear it
    // before an ordinary entry. A meal of -1 means none chosen, and done tells the Done button
    // from Ok.
    EntryOutcome confirm(char entryList, char mode, const std::string &name, int meal = -1,
                         const std::string &table = {}, bool done = false)
    {
        edit.entryList = entryList;
        edit.entryMode = mode;
        EntryRules rules(list, edit);
        return rules.validateAndCommit({name, meal, table, done});
    }

    // Change mode works on the entry the main window has selected.
    EntryOutcome change(char entryList, int position, const std::string &name, int meal = -1,
                        const std::string &table = {})
    {
        (entryList == 'g' ? edit.selGuest : entryList == 'r' ? edit.selReserve : edit.selMeal) = position;
        // Passes done as true, so the change tests also show that Done commits an entry which is
        // not empty.
        return confirm(entryList, 'c', name, meal, table, true);
    }

    // Looks the guest up by comparison key, so "brown" also finds "BROWN", and returns a copy of
    // the whole line. An unknown name gives an empty string, which keeps the negative position
    // from being used as an index.
    std::string guest(const std::string &name) const
    {
        int p = list.findGuest(name);
        return p < 0 ? std::string() : std::string(list.guests()[size_t(p)]);
    }
};

// A copy of the list taken before an entry, to prove that the entry left it alone. It holds the
// lines, the derived guest count and table index, and the changed flag, so a refusal that only set
// the flag would be noticed too. Selections in EditState are not part of it.
struct Snapshot {
    ListState state;
    bool changed;
    explicit Snapshot(const GuestList &list) : state(list.state()), changed(list.dataChanged()) {}
    bool operator==(const Snapshot &o) const
    {
        return state.guests == o.state.guests && state.reserves == o.state.reserves && state.meals == o.state.meals &&
               state.guestCount == o.state.guestCount && state.tableIndex == o.state.tableIndex && changed == o.changed;
    }
};

} // namespace

// QtTest runs the private slots in the order declared and calls a slot named with _data first to
// supply the rows of its partner, so the two names must stay in step. Because the class with
// Q_OBJECT is in a .cpp file, the moc file is included at the end.
class TestEntryRules : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void tableTexts_data();
    void tableTexts();
    void fullTable();
    void fullMeal();
    void duplicatesOnlyWhenAdding();
    void duplicateLookupsLeavePositions();
    void commitAdd();
    void commitChange();
    void commitMove_data();
    void commitMove();
    void unchangedEntries_data();
    void unchangedEntries();
    void capitalsAloneAreAChange();
    void mealRenameCarriesGuests();
    void mealRenameToAnotherMealRefused();
    void fullListsClose_data();
    void fullListsClose();
    void doneWithEmptyEntry_data();
    void doneWithEmptyEntry();
    void storedNames_data();
    void storedNames();
    void guestListLimit();
    void mealsDifferingOnlyInCase_data();
    void mealsDifferingOnlyInCase();
};

void TestEntryRules::refusals_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::addColumn<corv::EntryField>("field");

    const auto N = EntryField::Name;
    const auto T = EntryField::Table;
    // Each row also breaks every later rule, so it shows that its rule comes first.
    QTest::newRow("two letters") << 'g' << "ab" << "0" << "Name Must Be 3 To 30 Characters" << N;
    // Leading spaces are dropped before counting, so this text has two characters. Trailing spaces
    // do count: storedNames shows "ab " being accepted with three.
    QTest::newRow("leading spaces do not count") << 'g' << "   ab" << "x" << "Name Must Be 3 To 30 Characters" << N;
    QTest::newRow("empty name, Ok") << 'g' << "" << "" << "Name Must Be 3 To 30 Characters" << N;
    QTest::newRow("reserve, short") << 'r' << "Jo" << "" << "Name Must Be 3 To 30 Characters" << N;
    QTest::newRow("table 0") << 'g' << "Mary Ann Smith" << "0" << "Table # Must Be Blank or = 1 To 99" << T;
    QTest::newRow("table 00") << 'g' << "Smith" << "00" << "Table # Must Be Blank or = 1 To 99" << T;
    QTest::newRow("leading space") << 'g' << "Smith" << " 5" << "Table # Must Be Blank or = 1 To 99" << T;
    QTest::newRow("trailing space") << 'g' << "Smith" << "5 " << "Table # Must Be Blank or = 1 To 99" << T;
    QTest::newRow("letter last") << 'g' << "Smith" << "5x" << "Table # Must Be Blank or = 1 To 99" << T;
    QTest::newRow("letter first") << 'g' << "Smith" << "x5" << "Table # Must Be Blank or = 1 To 99" << T;
    QTest::newRow("three digits") << 'g' << "Smith" << "123" << "Table # Must Be Blank or = 1 To 99" << T;
    // The name is also a duplicate of the reserve Mary-Ann Smith, so two rules are broken and the
    // table message must win.
    QTest::newRow("full table before duplicates") << 'g' << "mary ann smith" << "5" << "Selected Table is FULL, The Limit is 50 guests" << T;
    // The text is read as a number, so "05" means table 5 and meets the same limit as "5".
    QTest::newRow("leading zero, full") << 'g' << "Smith" << "05" << "Selected Table is FULL, The Limit is 50 guests" << T;
    QTest::newRow("guest named like a reserve") << 'g' << "mary ann smith" << "" << "Name Is Allready In The Reserve List" << N;
    QTest::newRow("reserve named like a reserve") << 'r' << "MARYANN SMITH" << "" << "Name Is Allready In The Reserve List" << N;
    // Duplicates are found by a key that ignores case and spaces: "B R O W N" and "Brown" both
    // give BROWN. The row "be-ef" shows that hyphens are ignored as well.
    QTest::newRow("guest named like a guest") << 'g' << "B R O W N" << "7" << "Name Is Allready In The guest List" << N;
    QTest::newRow("reserve named like a guest") << 'r' << "brown" << "" << "Name Is Allready In The guest List" << N;
    QTest::newRow("meal, short") << 'm' << "  Pi" << "" << "Meal Must Be 3 To 20 Characters" << N;
    QTest::newRow("meal on offer") << 'm' << "FISH" << "" << "Meal Is Allready In The Meal List" << N;
    QTest::newRow("meal, same key") << 'm' << "be-ef" << "" << "Meal Is Allready In The Meal List" << N;
    // clang-format on
}

void TestEntryRules::refusals()
{
    QFETCH(char, entryList);
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QString, message);
    QFETCH(corv::EntryField, field);

    Dinner d;
    const Snapshot before(d.list);
    // Meal 0 goes with every row, including reserve and meal entries. Beef has 50 guests, far
    // below its limit, so the meal can't be the cause of a refusal here.
    const EntryOutcome out = d.confirm(entryList, 'a', name.toStdString(), 0, table.toStdString());
    QCOMPARE(out.kind, Kind::Refused);
    QCOMPARE(q(out.message), message);
    QCOMPARE(out.field, field);
    // The flag is 'y' for a refusal and also for a commit that closes the dialog, as in
    // commitChange. It can't tell the two apart; kind can.
    QCOMPARE(out.acceptedFlag(), 'y');
    QVERIFY(out.statusCleared);
    QVERIFY(!out.closes);
    QVERIFY(Snapshot(d.list) == before);
    // Only the length refusals hand back a text for the name field, the typed name without its
    // outer spaces: "   ab" comes back as "ab". The other refusals here leave nameText unset, so a
    // caller must test it before reading it.
    if (message == QString("Name Must Be 3 To 30 Characters") || message == QString("Meal Must Be 3 To 20 Characters"))
        QCOMPARE(q(out.nameText.value()), name.trimmed());
    else
        QVERIFY(!out.nameText);
}

void TestEntryRules::tableTexts_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("table");
    QTest::newRow("7") << "7" << 7;
    QTest::newRow("07") << "07" << 7;
    QTest::newRow("10") << "10" << 10;
    QTest::newRow("99") << "99" << 99;
    QTest::newRow("empty") << "" << 0;
    // clang-format on
}

void TestEntryRules::tableTexts()
{
    QFETCH(QString, text);
    QFETCH(int, table);
    Dinner d;
    // Read before the entry is confirmed, since the commit raises the number. Table 0 stands for
    // no table and is not asked for a count.
    const int seated = table ? d.list.guestsAtTable(table) : 0;
    const EntryOutcome out = d.confirm('g', 'a', "Smith", -1, text.toStdString());
    QCOMPARE(out.kind, Kind::Added);
    QCOMPARE(out.acceptedFlag(), 'n');
    QCOMPARE(guestTable(d.guest("Smith")), table);
    // With a table or without, the line has the width of its file record.
    QCOMPARE(int(d.guest("Smith").size()), 58);
    // The table takes the last two columns, from offset 56, aligned to the right: 7 is stored as a
    // space and "7", and no table as two spaces.
    QCOMPARE(QString::fromStdString(d.guest("Smith").substr(56)),
             table ? QString::number(table).rightJustified(2) : "  ");
    if (table)
        QCOMPARE(d.list.guestsAtTable(table), seated + 1);
}

void TestEntryRules::fullTable()
{
    Dinner d;
    const int full = d.list.findGuest("Full101");
    QCOMPARE(guestTable(d.list.guests()[size_t(full)]), 5);

    // A guest already at the full table may change meal and stay there...
    QCOMPARE(d.change('g', full, "Full101", 1, "5").kind, Kind::Changed);
    QCOMPARE(q(guestMeal(d.guest("Full101"))).trimmed(), QString("Fish"));
    // Still 50: a guest who stays is neither counted twice nor lost from the table.
    QCOMPARE(d.list.guestsAtTable(5), kTableCapacity);

    // ...but nobody else may sit down there, not even by a change.
    const Snapshot before(d.list);
    const EntryOutcome out = d.change('g', d.list.findGuest("Green"), "Green", -1, "5");
    QCOMPARE(q(out.message), QString("Selected Table is FULL, The Limit is 50 guests"));
    QCOMPARE(out.field, EntryField::Table);
    QVERIFY(Snapshot(d.list) == before);

    // Leaving the full table makes room.
    QCOMPARE(d.change('g', d.list.findGuest("Full101"), "Full101", 1, "6").kind, Kind::Changed);
    // One guest has left, so 49 remain and Late Guest takes the fiftieth seat. That add would be
    // refused if the old table's count had not been lowered.
    QCOMPARE(d.list.guestsAtTable(5), kTableCapacity - 1);
    QCOMPARE(d.confirm('g', 'a', "Late Guest", -1, "5").kind, Kind::Added);
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::fullMeal()
{
    // A meal line counts at most 9999 guests; the next one cannot have that meal.
    GuestList list;
    EditState edit;
    list.addMeal("Fish", 0);
    // Fills Fish, at position 0, with Guest10000 to Guest19998. They have no table, so the limit
    // of 50 for a table plays no part.
    for (int i = 0; i < kMaxMealGuests; ++i)
        list.addGuest("Guest" + std::to_string(10000 + i), 0, 0);
    list.addGuest("Nomeal", -1, 0);
    list.addReserve("Walker");
    QVERIFY(list.mealFull(0));
    // Unlike Dinner::confirm, this sets moveFlag at each call, so the move at the end and the
    // ordinary entries before it can't affect each other.
    auto confirm = [&](char mode, bool move, const std::string &name, int meal, const std::string &table) {
        edit.entryList = 'g';
        edit.entryMode = mode;
        edit.moveFlag = move;
        EntryRules rules(list, edit);
        return rules.validateAndCommit({name, meal, table, false});
    };

    EntryOutcome out = confirm('a', false, "Newcomer", 0, "");
    QCOMPARE(q(out.message), QString("Selected Meal is FULL, The Limit is 9999 guests"));
    QCOMPARE(out.field, EntryField::Meal);
    // The same name without a meal is accepted. This also shows that the refusal just before added
    // nothing, or the name would now be a duplicate.
    QCOMPARE(confirm('a', false, "Newcomer", -1, "").kind, Kind::Added);

    edit.selGuest = list.findGuest("Nomeal");
    QCOMPARE(q(confirm('c', false, "Nomeal", 0, "").message),
             QString("Selected Meal is FULL, The Limit is 9999 guests"));
    // A guest who has the meal keeps it through a change of table.
    edit.selGuest = list.findGuest("Guest10000");
    QCOMPARE(confirm('c', false, "Guest10000", 0, "3").kind, Kind::Changed);

    // Walker is to move to the guest list with the full meal. The refusal has to come before the
    // name leaves the reserve list, or it would be in neither list; the count of one reserve below
    // proves the order.
    edit.selReserve = 0;
    QCOMPARE(q(confirm('a', true, "Walker", 0, "").message),
             QString("Selected Meal is FULL, The Limit is 9999 guests"));
    QCOMPARE(list.reserveCount(), 1);
    QCOMPARE(mealCount(list.meals()[0]), kMaxMealGuests);
    QVERIFY(derivedDataConsistent(list.state()));
}

void TestEntryRules::duplicatesOnlyWhenAdding()
{
    Dinner d;
    // A change may take another guest's name.
    QCOMPARE(d.change('g', d.list.findGuest("Green"), "BROWN").kind, Kind::Changed);
    QCOMPARE(d.list.guestCount(), 52);
    // Guests are kept in order of their names, so the two Browns stand together ahead of the names
    // that begin with Full.
    QCOMPARE(comparisonKey(guestName(d.list.guests()[0])), std::string("BROWN"));
    QCOMPARE(comparisonKey(guestName(d.list.guests()[1])), std::string("BROWN"));

    // A reserve name may change into a guest's name.
    QCOMPARE(d.change('r', 0, "Brown").kind, Kind::Changed);
    QCOMPARE(q(d.list.reserves()[0]).trimmed(), QString("Brown"));

    // A move makes no duplicate test: the reserve name Brown becomes a guest.
    d.edit.moveFlag = true;
    d.edit.selReserve = 0;
    // The reserve line is passed as stored, padded with spaces to 30 characters, so a move must
    // accept a padded name. Two guests named Brown are already present, and an ordinary add would
    // be refused.
    const EntryOutcome out = d.confirm('g', 'a', std::string(d.list.reserves()[0]), -1, "3");
    d.edit.moveFlag = false;
    QCOMPARE(out.kind, Kind::Added);
    QCOMPARE(d.list.guestCount(), 53);
    QCOMPARE(d.list.reserveCount(), 0);
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::duplicateLookupsLeavePositions()
{
    Dinner d;
    // Position 7 is a marker: the checks below show that the duplicate test overwrites both
    // selections.
    d.edit.selReserve = d.edit.selGuest = 7;
    QCOMPARE(d.confirm('r', 'a', "brown").kind, Kind::Refused);
    // The reserve list is searched first and has no Brown, which leaves -1 here. The guest list is
    // searched next and leaves Brown's position. A refused add thus spares the list but not the
    // selections, and code that runs after it can't count on the old ones.
    QCOMPARE(d.edit.selReserve, -1);
    QCOMPARE(d.edit.selGuest, d.list.findGuest("Brown"));

    QCOMPARE(d.confirm('m', 'a', "fish").kind, Kind::Refused);
    QCOMPARE(d.edit.selMeal, 1);
}

void TestEntryRules::commitAdd()
{
    Dinner d;
    EntryOutcome out = d.confirm('g', 'a', "Smith", 0, "12");
    QCOMPARE(out.kind, Kind::Added);
    QVERIFY(!out.closes);
    // A guest line is the name in 33 columns, the meal in 23 and the table in 2, which makes 58.
    QCOMPARE(q(d.guest("Smith")), QString("Smith").leftJustified(33) + QString("Beef").leftJustified(23) + "12");
    // The 50 guests at table 5 have Beef already, and Smith is the fifty-first.
    QCOMPARE(mealCount(d.list.meals()[0]), kTableCapacity + 1);
    QCOMPARE(d.list.guestsAtTable(12), 2);
    QVERIFY(d.list.dataChanged());

    out = d.confirm('r', 'a', "Jones");
    QCOMPARE(out.kind, Kind::Added);
    QVERIFY(!out.closes);
    QCOMPARE(d.list.findReserve("JONES"), 0);

    out = d.confirm('m', 'a', "Veal");
    QCOMPARE(out.kind, Kind::Added);
    QVERIFY(!out.closes);
    // A meal line is the name in 20 columns and the count of its guests in 5, aligned to the
    // right. A new meal starts at 0.
    QCOMPARE(q(d.list.meals()[2]), QString("Veal").leftJustified(20) + "    0");
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::commitChange()
{
    Dinner d;
    // Brown: Fish at 12 -> Brownlow, Beef, no table.
    EntryOutcome out = d.change('g', d.list.findGuest("Brown"), "Brownlow", 0, "");
    QCOMPARE(out.kind, Kind::Changed);
    QVERIFY(out.closes);
    QCOMPARE(out.acceptedFlag(), 'y');
    // The lookup matches the whole key, so Brownlow is not taken for Brown.
    QCOMPARE(d.list.findGuest("Brown"), -1);
    QCOMPARE(q(d.guest("Brownlow")), QString("Brownlow").leftJustified(33) + QString("Beef").leftJustified(25));
    QCOMPARE(mealCount(d.list.meals()[1]), 0);
    QCOMPARE(d.list.guestsAtTable(12), 0);
    // Brown was alone at table 12, so only table 5 is still in use.
    QCOMPARE(d.list.tablesInUse(), 1);
    QCOMPARE(d.list.guestCount(), 52);

    out = d.change('r', 0, "Mary Smith");
    QCOMPARE(out.kind, Kind::Changed);
    QVERIFY(out.closes);
    // The whole list is compared, which shows that the old name was replaced and not kept beside
    // the new one.
    QCOMPARE(d.list.reserves(), std::vector<std::string>{fitText("Mary Smith", 30)});
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::commitMove_data()
{
    // clang-format off
    QTest::addColumn<char>("target");
    QTest::newRow("reserve name to guest list") << 'g';
    QTest::newRow("guest to reserve list") << 'r';
    // clang-format on
}

void TestEntryRules::commitMove()
{
    QFETCH(char, target);
    Dinner d;
    // With moveFlag set, an add in one list also removes the selected entry from the other. The
    // entry list names the target, and the source is selReserve for a move to the guests or
    // selGuest for a move to the reserves.
    d.edit.moveFlag = true;
    std::string moved;
    if (target == 'g') {
        d.edit.selReserve = 0;
        moved = d.list.reserves()[0];
    } else {
        d.edit.selGuest = d.list.findGuest("Brown");
        moved = guestName(d.list.guests()[size_t(d.edit.selGuest)]);
    }
    const int guests = d.list.guestCount();
    const int reserves = d.list.reserveCount();

    const EntryOutcome out = d.confirm(target, 'a', moved, 1, "12");
    QCOMPARE(out.kind, Kind::Added);
    // A move closes the dialog, while an ordinary add leaves it open for the next name until the
    // list is full.
    QVERIFY(out.closes);
    if (target == 'g') {
        QCOMPARE(d.list.reserveCount(), reserves - 1);
        QCOMPARE(d.list.guestCount(), guests + 1);
        QCOMPARE(q(d.guest("Mary-Ann Smith")),
                 QString("Mary-Ann Smith").leftJustified(33) + QString("Fish").leftJustified(23) + "12");
    } else {
        QCOMPARE(d.list.guestCount(), guests - 1);
        QCOMPARE(d.list.findGuest("Brown"), -1);
        QCOMPARE(d.list.findReserve("Brown"), 0);
        // Brown was the only guest with Fish. Leaving the guest list must give the portion back,
        // though the reserve line has no meal to show.
        QCOMPARE(mealCount(d.list.meals()[1]), 0);
    }
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::unchangedEntries_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("meal");
    QTest::addColumn<QString>("table");
    QTest::newRow("guest") << 'g' << "Brown" << 1 << "12";
    // The names are compared without their outer spaces, so typing extra ones is not a change.
    QTest::newRow("guest, trailing spaces") << 'g' << "  Brown   " << 1 << "12";
    QTest::newRow("reserve") << 'r' << "Mary-Ann Smith" << -1 << "";
    QTest::newRow("meal") << 'm' << "Fish" << -1 << "";
    // clang-format on
}

void TestEntryRules::unchangedEntries()
{
    QFETCH(char, entryList);
    QFETCH(QString, name);
    QFETCH(int, meal);
    QFETCH(QString, table);
    Dinner d;
    const int position = entryList == 'g' ? d.list.findGuest("Brown") : entryList == 'r' ? 0 : 1;
    const Snapshot before(d.list);
    const EntryOutcome out = d.change(entryList, position, name.toStdString(), meal, table.toStdString());
    QCOMPARE(out.kind, Kind::NothingToDo);
    QCOMPARE(out.acceptedFlag(), 'n');
    QVERIFY(!out.closes);
    // An unchanged entry clears the status line although it commits nothing. The empty entry in
    // doneWithEmptyEntry returns earlier and leaves it alone.
    QVERIFY(out.statusCleared);
    QVERIFY(Snapshot(d.list) == before);
    QVERIFY(!d.list.dataChanged());
}

void TestEntryRules::capitalsAloneAreAChange()
{
    // The unchanged tests compare exactly, so correcting capitals is a change.
    Dinner d;
    QCOMPARE(d.change('g', d.list.findGuest("Brown"), "BROWN", 1, "12").kind, Kind::Changed);
    QCOMPARE(q(guestName(d.guest("brown"))).trimmed(), QString("BROWN"));
    QCOMPARE(d.change('r', 0, "Mary-ann Smith").kind, Kind::Changed);
    QCOMPARE(q(d.list.reserves()[0]).trimmed(), QString("Mary-ann Smith"));
    QCOMPARE(d.change('m', 1, "FISH").kind, Kind::Changed);
    QCOMPARE(q(mealName(d.list.meals()[1])).trimmed(), QString("FISH"));
    // A guest line holds the meal's name as text, not its position, so new capitals in the meal
    // list have to reach the guest lines too.
    QCOMPARE(q(guestMeal(d.guest("Brown"))).trimmed(), QString("FISH"));
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::mealRenameCarriesGuests()
{
    Dinner d;
    d.list.addGuest("Ann", 1, 0);
    d.list.addGuest("Bob", 1, 3);
    const int fishGuests = mealCount(d.list.meals()[1]);
    // Brown from the fixture, Ann and Bob. The rename must carry this count over to the new name.
    QCOMPARE(fishGuests, 3);
    const EntryOutcome out = d.change('m', 1, "Trout");
    QCOMPARE(out.kind, Kind::Changed);
    QVERIFY(out.closes);
    QCOMPARE(d.list.findMeal("Fish"), -1);
    // The position is looked up again and not taken to be 1, since a new name may sort to another
    // place.
    QCOMPARE(mealCount(d.list.meals()[d.list.findMeal("Trout")]), 3);
    for (const char *name : {"Ann", "Bob", "Brown"})
        QCOMPARE(q(guestMeal(d.guest(name))), QString("Trout").leftJustified(20));
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryRules::mealRenameToAnotherMealRefused()
{
    Dinner d;
    const Snapshot before(d.list);
    // Fish renamed to Beef would leave two Beef lines and mix up their counts.
    const EntryOutcome out = d.change('m', 1, "beef");
    QCOMPARE(out.kind, Kind::Refused);
    QCOMPARE(q(out.message), QString("Meal Is Allready In The Meal List"));
    QCOMPARE(out.field, EntryField::Name);
    QVERIFY(Snapshot(d.list) == before);
    // A refused rename keeps the selection on Fish, unlike a refused add, which moves selMeal to
    // the meal it found. The next change relies on this.
    QCOMPARE(d.edit.selMeal, 1);

    // The meal's own name written another way is its own rename.
    QCOMPARE(d.change('m', 1, "Fi-sh").kind, Kind::Changed);
    // "Fi-sh" has the same key as Fish, but the match is the selected meal itself. There are still
    // two meals, so it was renamed and not added.
    QCOMPARE(d.list.mealsOnOffer(), 2);
}

void TestEntryRules::fullListsClose_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<int>("present");
    QTest::addColumn<bool>("closes");
    // With a limit of 100, 98 names are present and the new one is the 99th, so there is room for
    // one more and the dialog stays open. With 99 present the new name fills the list and the
    // dialog closes.
    QTest::newRow("99th reserve name") << 'r' << kMaxReserves - 2 << false;
    QTest::newRow("100th reserve name") << 'r' << kMaxReserves - 1 << true;
    QTest::newRow("9th meal") << 'm' << kMaxMeals - 2 << false;
    QTest::newRow("10th meal") << 'm' << kMaxMeals - 1 << true;
    // clang-format on
}

void TestEntryRules::fullListsClose()
{
    QFETCH(char, entryList);
    QFETCH(int, present);
    QFETCH(bool, closes);
    GuestList list;
    EditState edit;
    // entryMode and moveFlag keep their defaults, so the Added outcome below depends on EditState
    // starting as an ordinary add.
    edit.entryList = entryList;
    for (int i = 0; i < present; ++i) {
        const std::string name = "Name" + std::to_string(100 + i);
        entryList == 'r' ? list.addReserve(name) : list.addMeal(name, 0);
    }
    EntryRules rules(list, edit);
    const EntryOutcome out = rules.validateAndCommit({"Last one", -1, {}, false});
    QCOMPARE(out.kind, Kind::Added);
    QCOMPARE(out.closes, closes);
    QCOMPARE(out.acceptedFlag(), closes ? 'y' : 'n');
    QCOMPARE(int(list.lines(entryList == 'r' ? ListKind::Reserves : ListKind::Meals).size()), present + 1);
}

void TestEntryRules::doneWithEmptyEntry_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<char>("mode");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("meal");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("refused");
    QTest::newRow("guest, Done, all empty") << 'g' << 'a' << true << "" << -1 << "" << false;
    QTest::newRow("reserve, Done, empty") << 'r' << 'a' << true << "" << -1 << "" << false;
    QTest::newRow("meal, Done, empty") << 'm' << 'a' << true << "" << -1 << "" << false;
    QTest::newRow("guest, Ok, all empty") << 'g' << 'a' << false << "" << -1 << "" << true;
    QTest::newRow("meal, Ok, empty") << 'm' << 'a' << false << "" << -1 << "" << true;
    QTest::newRow("Done, a meal chosen") << 'g' << 'a' << true << "" << 0 << "" << true;
    QTest::newRow("Done, a table typed") << 'g' << 'a' << true << "" << -1 << "3" << true;
    // A single space counts as something typed. Only a completely empty entry lets Done finish
    // without a refusal.
    QTest::newRow("Done, a space typed") << 'g' << 'a' << true << " " << -1 << "" << true;
    // Done forgives an empty entry only in add mode. In change mode an emptied name is refused for
    // its length, so a name can't be wiped out this way.
    QTest::newRow("change, emptied name") << 'r' << 'c' << true << "" << -1 << "" << true;
    // clang-format on
}

void TestEntryRules::doneWithEmptyEntry()
{
    QFETCH(char, entryList);
    QFETCH(char, mode);
    QFETCH(bool, done);
    QFETCH(QString, name);
    QFETCH(int, meal);
    QFETCH(QString, table);
    QFETCH(bool, refused);
    Dinner d;
    // Gives the change row a selected reserve to work on. The add rows don't depend on it.
    d.edit.selReserve = 0;
    const Snapshot before(d.list);
    const EntryOutcome out = d.confirm(entryList, mode, name.toStdString(), meal, table.toStdString(), done);
    QCOMPARE(out.refused(), refused);
    QCOMPARE(out.acceptedFlag(), refused ? 'y' : 'n');
    // The empty entry stops before the status line is touched.
    QCOMPARE(out.statusCleared, refused);
    QVERIFY(Snapshot(d.list) == before);
}

void TestEntryRules::storedNames_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("leading spaces dropped") << 'g' << "  Smith" << "Smith";
    QTest::newRow("two letters and a space") << 'g' << "ab " << "ab";
    QTest::newRow("reserve, leading space") << 'r' << " O'Hara" << "O'Hara";
    QTest::newRow("meal, two letters and a space") << 'm' << "Pi " << "Pi";
    // The longest name allowed fills its field exactly and is stored without padding.
    QTest::newRow("thirty characters") << 'r' << QString(30, 'x') << QString(30, 'x');
    // clang-format on
}

void TestEntryRules::storedNames()
{
    QFETCH(char, entryList);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Dinner d;
    QCOMPARE(d.confirm(entryList, 'a', typed.toStdString()).kind, Kind::Added);
    // The typed text can serve for the lookup as it is, because the key ignores the spaces that
    // were dropped or added in storing.
    const std::string key = typed.toStdString();
    std::string line;
    if (entryList == 'g')
        line = guestName(d.guest(key));
    else if (entryList == 'r')
        line = d.list.reserves()[size_t(d.list.findReserve(key))];
    else
        line = mealName(d.list.meals()[size_t(d.list.findMeal(key))]);
    QCOMPARE(q(line), stored.leftJustified(entryList == 'm' ? 20 : 30));
}

void TestEntryRules::guestListLimit()
{
    // The list file counts guests in 16 bits: the 32768th guest is refused.
    ListState full;
    // The lines are pushed straight into the state, with a blank meal and no table. This leaves
    // the counts and the table index unset, so rebuildDerived must run before the state goes into
    // the list.
    for (int i = 0; i < kMaxGuests; ++i)
        full.guests.push_back(makeGuestLine("G" + std::to_string(100000 + i), std::string(20, ' '), 0));
    full.reserves.push_back(fitText("Jones", 30));
    rebuildDerived(full);
    Dinner d;
    // Replaces everything Dinner put in, its meals included. Its guest Brown is gone, so the name
    // is free for the reserve entry at the end.
    d.list.replaceAll(std::move(full));
    QCOMPARE(d.list.guestCount(), kMaxGuests);

    EntryOutcome out = d.confirm('g', 'a', "Smith");
    QCOMPARE(out.kind, Kind::Refused);
    QCOMPARE(q(out.message), QString("The guest List is FULL, The Limit is 32767 guests"));
    QCOMPARE(out.field, EntryField::Name);

    // A move to the guest list adds a guest as well, so it meets the same limit. The refusal must
    // leave Jones in the reserve list.
    d.edit.moveFlag = true;
    d.edit.selReserve = 0;
    out = d.confirm('g', 'a', std::string(d.list.reserves()[0]));
    QCOMPARE(q(out.message), QString("The guest List is FULL, The Limit is 32767 guests"));
    QCOMPARE(d.list.reserveCount(), 1);
    // Needed before the reserve entry below, which with the flag still set would be a move out of
    // the guest list.
    d.edit.moveFlag = false;

    // Changing a guest and adding reserve names still work.
    QCOMPARE(d.change('g', 0, "Renamed").kind, Kind::Changed);
    QCOMPARE(d.confirm('r', 'a', "Brown").kind, Kind::Added);
    QCOMPARE(d.list.guestCount(), kMaxGuests);
}

void TestEntryRules::mealsDifferingOnlyInCase_data()
{
    QTest::addColumn<QString>("table");
    // The kind travels as an int, so the enum needs no meta-type declaration of its own.
    QTest::addColumn<int>("kind");
    QTest::newRow("nothing changed") << "3" << int(Kind::NothingToDo);
    QTest::newRow("only the table changed") << "4" << int(Kind::Changed);
}

// A list read from a file can offer both "FISH" and "Fish". A guest of "Fish",
// a meal full with 9999 guests, keeps it through a change; the other meal's
// position is never taken for the guest's own.
void TestEntryRules::mealsDifferingOnlyInCase()
{
    QFETCH(QString, table);
    QFETCH(int, kind);
    ListState s;
    // Both names have the key FISH, so a search by key can't tell them apart. The counts of 0 are
    // placeholders until rebuildDerived counts the guests.
    s.meals = {makeMealLine("FISH", 0), makeMealLine("Fish", 0)};
    for (int i = 0; i < kMaxMealGuests; ++i)
        s.guests.push_back(makeGuestLine("Guest" + std::to_string(10000 + i), "Fish", i < 40 ? 3 : 0));
    rebuildDerived(s);
    GuestList list;
    list.replaceAll(s);
    // The position is found by the exact text, because findMeal goes by key and could give the
    // other meal, and the order after loading is not taken for granted.
    int fish = -1;
    for (size_t m = 0; m < list.meals().size(); ++m)
        if (q(mealName(list.meals()[m])).trimmed() == "Fish")
            fish = int(m);
    QVERIFY(fish >= 0 && list.mealsOnOffer() == 2);
    QVERIFY(list.mealFull(fish));

    EditState edit;
    edit.entryList = 'g';
    edit.entryMode = 'c';
    // Guest10000 is the first of the 40 guests at table 3, so table "3" changes nothing and "4" is
    // a real change, with room at both tables.
    edit.selGuest = list.findGuest("Guest10000");
    EntryRules rules(list, edit);
    const EntryOutcome out = rules.validateAndCommit({"Guest10000", fish, table.toStdString(), true});
    // If Fish were mistaken for FISH, the guest would seem to be new to a meal that already has
    // 9999, and the text about the full meal would appear here.
    QCOMPARE(q(out.message), QString());
    QCOMPARE(int(out.kind), kind);
    const std::string guest(list.guests()[size_t(list.findGuest("Guest10000"))]);
    QCOMPARE(q(guestMeal(guest)).trimmed(), QString("Fish"));
    QCOMPARE(guestTable(guest), table.toInt());
    QCOMPARE(list.dataChanged(), kind == int(Kind::Changed));
    QVERIFY(derivedDataConsistent(list.state()));
    // What the entry dialog preselects for the guest.
    QCOMPARE(rules.mealPositionOf(guestMeal(guest)), fish);
}

// Runs the tests without creating an application object, so they need no display or event loop. A
// test that used widgets would need another main macro.
QTEST_APPLESS_MAIN(TestEntryRules)
#include "test_entryrules.moc"
