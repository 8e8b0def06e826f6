/*
 * Drives the guest list model through its public calls and checks the text lines, the counters,
 * the table positions and the notices to observers after each kind of change. Some tests build a
 * ListState by hand with derived data that disagrees with its lines, and expect
 * derivedDataConsistent to see it and rebuildDerived to settle it. The long random runs have fixed
 * seeds and hold the model against a slower reference: a plain walk, a stable sort, guests added
 * one by one, or an observer's own copy of the lines. Where the starting content must not count,
 * the observers and the EditHistory are attached only after the list is filled.
 */
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "support/Invariants.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace corv;
using corv::test::checkInvariants;

namespace {

// The length is passed along because a view need not end in a zero byte, and because the blanks
// that pad a line to its width must take part in the comparison.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Counts notifications so tests can check that views hear about every change.
struct CountingObserver : GuestListObserver {
    int inserted = 0, removed = 0, replaced = 0, whole = 0, done = 0;
    // Position named by the last "about to" notice, or -1 before the first one. The notice that
    // follows the change must name the same position.
    int pendingInsert = -1, pendingRemove = -1;
    void lineAboutToBeInserted(ListKind, int p) override { pendingInsert = p; }
    void lineInserted(ListKind, int p) override
    {
        // A failed QCOMPARE returns from this method, so a mismatch marks the test as failed and
        // also leaves the counter where it was.
        QCOMPARE(p, pendingInsert);
        ++inserted;
    }
    void lineAboutToBeRemoved(ListKind, int p) override { pendingRemove = p; }
    void lineRemoved(ListKind, int p) override
    {
        QCOMPARE(p, pendingRemove);
        ++removed;
    }
    void lineReplaced(ListKind, int) override { ++replaced; }
    void listReplaced() override { ++whole; }
    void operationDone() override { ++done; }
};

// A view's own copy of the lines, kept only from the notifications.
struct MirrorObserver : GuestListObserver {
    const GuestList *list = nullptr;
    // One copy for each kind of list, indexed by the enumerator's number, so the three kinds must
    // have the numbers 0 to 2.
    std::vector<std::string> copy[3];
    int pendingInsert = -1, pendingRemove = -1;
    // Sticky: the notices only ever OR into it, so one wrong position makes inStep() false for
    // good, even if a later listReplaced makes the copies equal again.
    bool outOfStep = false;

    std::vector<std::string> &of(ListKind kind) { return copy[int(kind)]; }
    void lineAboutToBeInserted(ListKind, int p) override { pendingInsert = p; }
    void lineInserted(ListKind kind, int p) override
    {
        outOfStep |= p != pendingInsert;
        // The new line is read from the list itself, at its position after the insertion, so this
        // notice has to come when the list already holds it. A position equal to the copy's size
        // appends.
        of(kind).insert(of(kind).begin() + p, std::string(list->lines(kind)[size_t(p)]));
    }
    void lineAboutToBeRemoved(ListKind kind, int p) override
    {
        // Still there when the view is told it will go.
        outOfStep |= of(kind)[size_t(p)] != list->lines(kind)[size_t(p)];
        pendingRemove = p;
    }
    void lineRemoved(ListKind kind, int p) override
    {
        outOfStep |= p != pendingRemove;
        of(kind).erase(of(kind).begin() + p);
    }
    // Takes the text the list holds now. A notice sent before the change would copy the old line
    // and put the mirror out of step.
    void lineReplaced(ListKind kind, int p) override { of(kind)[size_t(p)] = list->lines(kind)[size_t(p)]; }
    void listReplaced() override
    {
        // A reset carries no positions, so all three copies are taken anew. Tests also call this
        // by hand to fill the mirror when the list had content before the observer was attached.
        for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals})
            of(kind) = list->lines(kind).toVector();
    }
    bool inStep()
    {
        return !outOfStep && of(ListKind::Guests) == list->guests() && of(ListKind::Reserves) == list->reserves() &&
               of(ListKind::Meals) == list->meals();
    }
};

using Setup = void (*)(GuestList &);
using Operation = bool (*)(GuestList &);

// A list of `guests` guests without a table, `onFish` of them having Fish, made
// straight as a file would load it (adding them one by one would take long).
void loadGuests(GuestList &list, int guests, int onFish)
{
    // The state is handed to replaceAll as it stands, so everything in it has to agree already:
    // the sorted lines, the count in the Fish line and the counters. Chicken comes first, which
    // puts Fish at position 1, the position the full-meal rows of the guard test ask for.
    ListState s;
    s.meals = {makeMealLine("Chicken", 0), makeMealLine("Fish", onFish)};
    // Starting at 100000 gives each number six digits, so the order of the numbers is also the
    // order of the text and the guests are appended already sorted. The first `onFish` of them get
    // the meal.
    for (int i = 0; i < guests; ++i) {
        const std::string name = "G" + std::to_string(100000 + i);
        s.guests.push_back(makeGuestLine(name, i < onFish ? "Fish" : "", 0));
    }
    // Nobody has a table, so the table index and the count of tables in use can stay at zero. With
    // 9999 guests of whom 9998 have Fish, one guest is counted without a meal.
    s.guestCount = s.guestsWithoutTable = guests;
    s.guestsWithMeal = onFish;
    s.guestsWithoutMeal = guests - onFish;
    list.replaceAll(std::move(s));
}

// Two meals, a reserve name and a few guests, with table 7 holding `atSeven`.
void smallDinner(GuestList &list, int atSeven)
{
    // The guard rows lean on these numbers: with two meals, position 2 is the first past the list,
    // and with one reserve name, position 1 is. Changing what is added here changes which of those
    // calls must be refused.
    list.addMeal("Fish", 0);
    list.addMeal("Chicken", 0);
    list.addReserve("Young Yves");
    list.addGuest("Adams Ann", 0, 3);
    // The guests of table 7 take the meals at positions 0 and 1 in turn. `atSeven` must not exceed
    // kTableCapacity, since addGuest refuses a guest at a full table and the result is not looked
    // at here.
    for (int i = 0; i < atSeven; ++i)
        list.addGuest("Seated " + std::to_string(i), i % 2, 7);
}

// Compares the whole table index, including positions left behind a table's count, which
// compareLists passes over. A refused operation must not have touched even those.
bool sameState(const ListState &a, const ListState &b)
{
    return a.guests == b.guests && a.reserves == b.reserves && a.meals == b.meals && a.guestCount == b.guestCount &&
           a.tablesInUse == b.tablesInUse && a.guestsWithMeal == b.guestsWithMeal &&
           a.guestsWithoutTable == b.guestsWithoutTable && a.guestsWithoutMeal == b.guestsWithoutMeal &&
           a.listHeading == b.listHeading && a.tableIndex == b.tableIndex;
}

} // namespace

// Lets QtTest keep the two function pointer types in data columns and fetch them again. The macro
// has to stand at global scope, and the return types void and bool keep the two types distinct.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Operation)

class TestGuestList : public QObject {
    Q_OBJECT
private slots:
    void addGuestWithoutMealOrTable();
    void addGuestShiftsTableIndex();
    void removeGuestUpdatesTables();
    void removeGuestLowersMealCount();
    void removeAndRenameMeal();
    void renameMealWithSameNamedGuests();
    // QtTest runs a slot whose name ends in _data first, then the slot of the same name once for
    // each row it made. The two names must therefore change together.
    void findByComparisonKey_data();
    void findByComparisonKey();
    void findGuestMatchesAWalk_data();
    void findGuestMatchesAWalk();
    void resetKeepsStalePositions();
    void headingMarksChanged();
    void notifications();
    void randomOperationsKeepInvariants();
    void rebuildRepairsLines();
    void rebuildMergesSameNamedMeals();
    void consistencyCheckFindsEachFault_data();
    void consistencyCheckFindsEachFault();
    void mealRenameTellsViewsOnce();
    void sortLinesMatchesAStableSort();
    void bulkAddMatchesOneByOne_data();
    void bulkAddMatchesOneByOne();
    void mealCountStaysInItsColumns();
    void sameNamesAndCaseTwinMeals();
    void guardsHoldInEveryBuild_data();
    void guardsHoldInEveryBuild();
};

void TestGuestList::addGuestWithoutMealOrTable()
{
    GuestList list;
    // -1 stands for no meal and 0 for no table. The line is still 58 characters long: five for
    // "Smith" and 53 blanks, which cover the meal field from column 33 and the table field in
    // columns 56 and 57.
    list.addGuest("Smith", -1, 0);
    // Two blanks stand in the table field, as in the file's record.
    QCOMPARE(q(list.guests().at(0)), QString("Smith").leftJustified(58));
    QCOMPARE(list.guestCount(), 1);
    QCOMPARE(list.guestsWithoutMeal(), 1);
    QCOMPARE(list.guestsWithoutTable(), 1);
    QCOMPARE(list.tablesInUse(), 0);
    QVERIFY(list.dataChanged());
}

void TestGuestList::addGuestShiftsTableIndex()
{
    // Guests at positions 2 and 5 of table 7; the new guest sorts to position 4.
    GuestList list;
    for (const char *name : {"Aa", "Bb", "Cc", "Dd", "Fa", "Ga"})
        list.addGuest(name, -1, std::string(name) == "Cc" || std::string(name) == "Ga" ? 7 : 0);
    // Slot 0 of a table's record is the number of guests seated there; the positions of those
    // guests follow from slot 1 on, in rising order.
    QCOMPARE(int(list.table(7)[0]), 2);
    QCOMPARE(int(list.table(7)[1]), 2);
    QCOMPARE(int(list.table(7)[2]), 5);
    // The new line pushes "Fa" from 4 to 5 and "Ga" from 5 to 6. The record 2, 2, 5 must become 3,
    // 2, 4, 6: the position behind the new guest is raised, the one before it stays, and the new
    // one goes in between.
    list.addGuest("Ee", -1, 7);
    QCOMPARE(int(list.table(7)[0]), 3);
    QCOMPARE(int(list.table(7)[1]), 2);
    QCOMPARE(int(list.table(7)[2]), 4);
    QCOMPARE(int(list.table(7)[3]), 6);
    QCOMPARE(list.tablesInUse(), 1);
    checkInvariants(list.state());
}

void TestGuestList::removeGuestUpdatesTables()
{
    GuestList list;
    // The guests stand at 0, 1 and 2 in this order. Removing "Two" leaves table 5 in use through
    // "One"; removing "Alone" empties table 3 and also moves "One" from 1 to 0, so the record of
    // table 5 must change although nobody there was removed.
    list.addGuest("Alone", -1, 3);
    list.addGuest("One", -1, 5);
    list.addGuest("Two", -1, 5);
    QCOMPARE(list.tablesInUse(), 2);
    list.removeGuest(list.findGuest("Two"));
    QCOMPARE(list.tablesInUse(), 2);
    list.removeGuest(list.findGuest("Alone"));
    QCOMPARE(list.tablesInUse(), 1);
    QCOMPARE(int(list.table(5)[1]), list.findGuest("One"));
    checkInvariants(list.state());
}

void TestGuestList::removeGuestLowersMealCount()
{
    GuestList list;
    list.addMeal("Beef", 0);
    list.addMeal("Chicken", 0);
    list.addGuest("Ann", 1, 0);
    list.addGuest("Bob", 1, 2);
    // A meal line is the name in 20 columns, one blank and the count right-aligned in four
    // columns. The check on the text catches a count that is right as a number but written in the
    // wrong place.
    QCOMPARE(q(list.meals().at(1)), QString("Chicken").leftJustified(20) + "    2");
    list.removeGuest(0);
    QCOMPARE(q(list.meals().at(1)), QString("Chicken").leftJustified(20) + "    1");
    QCOMPARE(list.guestsWithMeal(), 1);
    checkInvariants(list.state());
}

void TestGuestList::removeAndRenameMeal()
{
    GuestList list;
    list.addMeal("Fish", 0);
    list.addMeal("Veal", 0);
    for (const char *name : {"Ann", "Bob", "Cy"})
        list.addGuest(name, 0, 4);
    list.addGuest("Dee", 1, 0);

    // The new name must reach the three guest lines that carry the old one, with the count of 3
    // kept. "Trout" still sorts before "Veal", so the meal stays at position 0 and Dee's line is
    // not concerned.
    list.renameMeal(0, "Trout");
    QCOMPARE(list.findMeal("Trout"), 0);
    QCOMPARE(mealCount(list.meals().at(0)), 3);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(q(guestMeal(list.guests().at(size_t(p)))), QString("Trout").leftJustified(20));
    checkInvariants(list.state());

    // Removing a meal keeps its guests and blanks their meal field: three move from the count with
    // a meal to the count without, and Dee with her Veal remains as the one.
    list.removeMeal(list.findMeal("Trout"));
    QCOMPARE(list.guestsWithMeal(), 1);
    QCOMPARE(list.guestsWithoutMeal(), 3);
    QCOMPARE(list.mealsOnOffer(), 1);
    checkInvariants(list.state());
}

void TestGuestList::renameMealWithSameNamedGuests()
{
    // A changed guest may carry another guest's name; a meal rename then moves
    // lines, and the table index must follow them.
    GuestList list;
    list.addMeal("Apple", 0);
    list.addMeal("Zest", 0);
    list.addGuest("Smith", 0, 3);
    list.addGuest("Other", -1, 9);
    list.addGuest("Smith", 1, 4);
    // With equal names the meal decides the order. The Smith with Apple stands before the Smith
    // with Zest; once Apple reads Zzz the two change places, so the positions stored for tables 3
    // and 4 have to be exchanged as well.
    list.renameMeal(list.findMeal("Apple"), "Zzz");
    checkInvariants(list.state());
    list.removeMeal(list.findMeal("Zest"));
    checkInvariants(list.state());
}

void TestGuestList::findByComparisonKey_data()
{
    QTest::addColumn<QString>("text");
    // The place in the order of adding, not in the list. The test turns it into the sorted
    // position with 1 - position: "Mary-Ann Smith" is 0 here and found at 1, "Jones" is 1 here and
    // found at 0. -1 means not found.
    QTest::addColumn<int>("position");
    QTest::newRow("case and hyphen") << "mary ann smith" << 0;
    QTest::newRow("upper") << "MARYANN SMITH" << 0;
    QTest::newRow("other") << "Jones" << 1;
    QTest::newRow("missing") << "Brown" << -1;
}

void TestGuestList::findByComparisonKey()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    GuestList list;
    // The search must also answer -1 on a list without guests.
    QCOMPARE(list.findGuest(text.toStdString()), -1);
    list.addGuest("Mary-Ann Smith", -1, 0);
    list.addGuest("Jones", -1, 0);
    // Sorted: "Jones" before "Mary-Ann Smith".
    QCOMPARE(list.findGuest(text.toStdString()), position < 0 ? -1 : 1 - position);
}

void TestGuestList::findGuestMatchesAWalk_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    QTest::newRow("short list, many twins") << 7u << 3000;
    QTest::newRow("longer list") << 8u << 3000;
}

// The name index must answer as a walk through the list would, after every kind
// of change: one line at a time, a meal that moves lines, many lines at once,
// undo and redo, a list replaced. Names are made to share their comparison key
// ("Jo-Ann", "JOANN", "jo ann") and to differ only in case.
void TestGuestList::findGuestMatchesAWalk()
{
    QFETCH(unsigned, seed);
    QFETCH(int, steps);
    GuestList list;
    EditHistory history(list);
    std::mt19937 rng(seed);
    // Gives 0 to n - 1. n must be above zero, which is why the branches below ask for a guest
    // count before they pick a guest.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char *parts[] = {"jo", "ann", "bo", "li", "ma", "ry"};
    const char *seps[] = {"", " ", "-", "'", "  "};
    // The first two parts come from `variety` choices and the third from six. Seed 7 thus has 3 *
    // 3 * 6 = 54 sequences of parts against 216 for the other seed, so that far more of its names
    // share a key. Changing the seed of the short row would lose that.
    const int variety = seed == 7u ? 3 : 6;
    auto randomName = [&] {
        std::string s = parts[pick(variety)];
        s += seps[pick(5)];
        s += parts[pick(variety)];
        s += seps[pick(5)];
        s += parts[pick(6)];
        // Raises about one letter in three. The cast to unsigned char is needed because toupper is
        // undefined for negative values other than EOF.
        for (char &c : s) {
            if (pick(3) == 0)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        }
        return s;
    };
    // The reference answer: the first line whose name field has the same key, or -1. The text is
    // first cut and padded to the name width, as a stored name is, so that a name too long for its
    // field is compared as it would be held. Among several guests with one key the lowest position
    // counts, and findGuest must give the same one.
    auto walk = [&](const std::string &text) {
        const std::string key = comparisonKey(fitText(text, kNameWidth));
        for (size_t i = 0; i < list.guests().size(); ++i) {
            if (comparisonKey(list.guests()[i].substr(0, kNameWidth)) == key)
                return int(i);
        }
        return -1;
    };
    list.addMeal("Fish", 0);
    list.addMeal("Beef", 0);
    for (int step = 0; step < steps; ++step) {
        // 0 to 7 add a guest, so the list tends to grow. 8 to 10 remove one, but on an empty list
        // they fall through to the `op < 14` branch and undo or redo instead. 18 and 19 change
        // nothing. A new branch has to be placed with this falling through in mind.
        const int op = pick(20);
        if (op < 8) {
            // Meal position -1, 0 or 1, and no table in half the cases, else 1 to 5. The result is
            // not looked at: a guest refused, say because an undo took the meals away, must leave
            // the name index right as well.
            list.addGuest(randomName(), pick(3) - 1, pick(2) ? 0 : 1 + pick(5));
        } else if (op < 11 && list.guestCount()) {
            list.removeGuest(pick(list.guestCount()));
        } else if (op == 11) {
            std::vector<NewGuest> many;
            for (int i = pick(30); i > 0; --i)
                many.push_back({randomName(), pick(3) - 1, pick(2) ? 0 : 1 + pick(5)});
            list.addGuests(many);
        } else if (op < 14) {
            if (pick(2))
                history.undo();
            else
                history.redo();
        } else if (op == 14) {
            // Two meals of one key in case only: a rename can move guest lines.
            const int m = list.findMeal("Fish") >= 0 ? list.findMeal("Fish") : list.findMeal("FISH");
            if (m >= 0)
                list.renameMeal(m, pick(2) ? "FISH" : "Fish");
        } else if (op == 15 && pick(10) == 0) {
            ListState copy = list.state();
            list.replaceAll(std::move(copy));
            // If "Fish" is still on offer, addMeal refuses the name and nothing happens. If it had
            // been renamed to "FISH", this puts both spellings on offer, the case twins among
            // which a change can move lines.
            list.addMeal("Fish", 0);
            list.addMeal("Beef", 0);
        } else if (op == 16 && list.guestCount()) {
            // Many lines changed at once: one guest gone, one new.
            ListState next = list.state();
            next.guests.erase(size_t(pick(int(next.guests.size()))));
            next.guests.push_back(makeGuestLine(randomName(), "", 0));
            // The new guest was put at the end whatever its name, and the counters and table
            // positions still describe the old lines. They have to be rebuilt before the state
            // goes into the list.
            rebuildDerived(next);
            list.replaceLines(std::move(next));
        } else if (op == 17 && pick(40) == 0) {
            list.resetList();
            list.addMeal("Fish", 0);
            list.addMeal("Beef", 0);
        }
        // Four random names, which may or may not be on the list, then a name that is held and the
        // same name in lower case. Hits, misses and matches by key alone are thus asked for after
        // every step.
        std::vector<std::string> probes;
        for (int i = 0; i < 4; ++i)
            probes.push_back(randomName());
        if (list.guestCount()) {
            const std::string held = guestName(list.guests()[size_t(pick(list.guestCount()))]);
            probes.push_back(held);
            std::string other = held;
            for (char &c : other)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            probes.push_back(other);
        }
        for (const std::string &probe : probes) {
            if (list.findGuest(probe) != walk(probe))
                QFAIL(qPrintable(QString("after step %1 (%2 guests) \"%3\" found at %4, a walk finds it at %5")
                                     .arg(step)
                                     .arg(list.guestCount())
                                     .arg(QString::fromStdString(probe))
                                     .arg(list.findGuest(probe))
                                     .arg(walk(probe))));
        }
    }
}

void TestGuestList::resetKeepsStalePositions()
{
    GuestList list;
    list.addGuest("Ann", -1, 12);
    list.addGuest("Bob", -1, 12);
    list.addReserve("Res");
    list.addMeal("Fish", 0);
    list.setListHeading("Wedding");
    list.resetList();
    QCOMPARE(list.guestCount(), 0);
    QCOMPARE(list.reserveCount(), 0);
    QCOMPARE(list.mealsOnOffer(), 0);
    QCOMPARE(list.guestsAtTable(12), 0);
    // The record was 2, 0, 1 with Ann at 0 and Bob at 1. The reset sets the count to zero but
    // leaves this slot, so code that reads a table must stop after the number of positions given
    // in slot 0.
    QCOMPARE(int(list.table(12)[2]), 1); // left behind the count
    QCOMPARE(q(list.listHeading()), QString("Corvelantine"));
    // A list just reset counts as unchanged, although the edits before it had set the mark.
    QVERIFY(!list.dataChanged());
    list.addGuest("Cy", -1, 12);
    QCOMPARE(int(list.table(12)[1]), 0);
    checkInvariants(list.state());
}

void TestGuestList::headingMarksChanged()
{
    GuestList list;
    list.setListHeading(std::string(50, 'x'));
    // The heading is cut to 40 characters, so ten of the 50 given are dropped.
    QCOMPARE(int(list.listHeading().size()), 40);
    QVERIFY(list.dataChanged());
}

void TestGuestList::notifications()
{
    GuestList list;
    CountingObserver seen;
    list.addObserver(&seen);
    list.addMeal("Fish", 0);
    list.addGuest("Ann", 0, 1); // meal line replaced in place, guest inserted
    QCOMPARE(seen.inserted, 2);
    QCOMPARE(seen.replaced, 1);
    list.removeMeal(0); // guest line replaced, meal removed
    QCOMPARE(seen.replaced, 2);
    QCOMPARE(seen.removed, 1);
    list.resetList();
    QCOMPARE(seen.whole, 1);
    // One for each of the four calls, however many lines a call touched: adding the guest sent two
    // line notices and still ends in a single operationDone.
    QCOMPARE(seen.done, 4);
    // `seen` is declared after `list` and so destroyed before it. Taking it off here keeps the
    // list from holding a pointer to an observer that is gone.
    list.removeObserver(&seen);
}

void TestGuestList::randomOperationsKeepInvariants()
{
    GuestList list;
    std::mt19937 rng(20261222);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const char *syllables[] = {"an", "bo", "ca", "de", "el", "fi", "go", "ha", "is", "jo"};
    auto randomName = [&] {
        std::string s;
        int n = 2 + pick(3);
        for (int i = 0; i < n; ++i)
            s += syllables[pick(10)];
        s[0] = char(std::toupper(s[0]));
        return s;
    };
    for (int step = 0; step < 4000; ++step) {
        int op = pick(10);
        if (op < 4) {
            int t = pick(3) == 0 ? 0 : 1 + pick(12);
            // addGuest would refuse a full table, so the guest is added without one instead and
            // the list goes on growing.
            if (t && list.guestsAtTable(t) >= kTableCapacity)
                t = 0;
            int m = list.mealsOnOffer() && pick(3) ? pick(list.mealsOnOffer()) : -1;
            list.addGuest(randomName(), m, t);
        } else if (op < 6 && list.guestCount()) {
            list.removeGuest(pick(list.guestCount()));
        } else if (op == 6 && list.mealsOnOffer() < kMaxMeals) {
            std::string name = randomName();
            if (list.findMeal(name) < 0)
                list.addMeal(name, 0);
        } else if (op == 7 && list.mealsOnOffer() && pick(4) == 0) {
            list.removeMeal(pick(list.mealsOnOffer()));
        } else if (op == 8 && list.mealsOnOffer()) {
            std::string name = randomName();
            if (list.findMeal(name) < 0)
                list.renameMeal(pick(list.mealsOnOffer()), name);
        } else if (op == 9) {
            if (list.reserveCount() && pick(2))
                list.removeReserve(pick(list.reserveCount()));
            else if (list.reserveCount() < kMaxReserves)
                list.addReserve(randomName());
        }
        if (step % 50 == 0) {
            checkInvariants(list.state());
            // A failed check inside a helper leaves only that helper. The loop has to ask QtTest
            // for the failure, or it would run on and the step that broke the list would not be
            // named.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString("invariants broken after step %1").arg(step)));
        }
    }
    checkInvariants(list.state());
}

void TestGuestList::rebuildRepairsLines()
{
    ListState s;
    s.meals = {makeMealLine("Fish", 9)};
    // The guest lines are out of order and each has its own trouble. Amy's table field "05" must
    // be read as table 5 and written anew as makeGuestLine writes it, while "x1" and "0 " both
    // come to mean no table.
    s.guests = {
        fitText(makeGuestLine("Zed", "Fish", 0), 58),
        makeGuestLine("Amy", "Venison", 0).substr(0, 56) + "05", // meal not offered, table "05"
        makeGuestLine("Bob", "", 0).substr(0, 56) + "x1",        // no number
        makeGuestLine("Cy", "", 0).substr(0, 56) + "0 ",         // table 0 written out
    };
    for (int i = 0; i < kTableCapacity + 2; ++i)
        s.guests.push_back(makeGuestLine("Seat" + std::to_string(100 + i), "", 7));
    s.reserves = {"Walt", "Abe"};
    s.guestCount = 3;
    // tableIndex counts from 0 and table() from 1, so this is the guest count of table 1, where no
    // line seats anyone. The rebuild must bring it back to 0 from the lines.
    s.tableIndex[0][0] = 44; // nonsense stored for table 1
    QVERIFY(!derivedDataConsistent(s));

    rebuildDerived(s);
    QVERIFY(derivedDataConsistent(s));
    QCOMPARE(q(s.guests[0]), q(makeGuestLine("Amy", "Venison", 5)));
    QCOMPARE(q(s.reserves[0]), QString("Abe"));
    QCOMPARE(int(s.meals.size()), 2); // Venison is on offer again
    QCOMPARE(q(s.meals[0]), q(makeMealLine("Fish", 1)));
    QCOMPARE(q(s.meals[1]), q(makeMealLine("Venison", 1)));
    QCOMPARE(int(s.table(7)[0]), kTableCapacity);
    QCOMPARE(s.guestsWithoutTable, 3 + 2); // Zed, Bob, Cy and the two seats past 50
    // Table 5 with Amy and table 7. Two guests more than table 7 holds were written to it; it
    // keeps kTableCapacity of them and the other two lose their table.
    QCOMPARE(s.tablesInUse, 2);
    QCOMPARE(s.guestCount, int(s.guests.size()));
    QCOMPARE(int(s.table(1)[0]), 0);

    // The repaired list behaves like any other.
    GuestList list;
    list.replaceAll(s);
    checkInvariants(list.state());
    list.addMeal("Trout", 0);
    list.removeGuest(list.findGuest("Amy"));
    checkInvariants(list.state());
}

void TestGuestList::mealCountStaysInItsColumns()
{
    // A meal line's count has four columns: 9999 guests fill a meal. Every table
    // is filled on the way.
    GuestList list;
    list.addMeal("Fish", 0);
    // The remainder deals the guests out over all tables in turn, so after kMaxTable *
    // kTableCapacity guests each table is exactly full. The rest are added without a table, as no
    // seat is left.
    for (int i = 0; i < kMaxMealGuests; ++i)
        list.addGuest("Guest " + std::to_string(i), 0, i < kMaxTable * kTableCapacity ? 1 + i % kMaxTable : 0);
    QCOMPARE(list.tablesInUse(), kMaxTable);
    QCOMPARE(list.guestsAtTable(kMaxTable), kTableCapacity);
    QVERIFY(list.mealFull(0));
    QCOMPARE(q(list.meals().at(0)), QString("Fish").leftJustified(20) + " 9999");
    checkInvariants(list.state());
    list.removeGuest(0);
    QVERIFY(!list.mealFull(0));

    // Ten thousand guests on one meal cannot be shown: the cut line "1000" is
    // not taken as their count, and the guests past 9999 lose their meal.
    ListState s;
    s.meals = {makeMealLine("Fish", 1000), makeMealLine("Veal", 1)};
    for (int i = 0; i < kMaxMealGuests + 1; ++i)
        s.guests.push_back(makeGuestLine("G" + std::to_string(100000 + i), "Fish", 0));
    s.guests.push_back(makeGuestLine("H", "Veal", 3));
    // Everything else is as it should be.
    s.guestCount = s.guestsWithMeal = kMaxMealGuests + 2;
    s.guestsWithoutTable = kMaxMealGuests + 1;
    s.tablesInUse = 1;
    s.table(3)[0] = 1;
    // The 10000 Fish guests take positions 0 to 9999, so "H" stands at 10000. With this and the
    // counters above in agreement with the lines, the Fish count is the one fault left for the
    // check to find.
    s.table(3)[1] = int16_t(kMaxMealGuests + 1);
    QVERIFY(!derivedDataConsistent(s));

    rebuildDerived(s);
    QVERIFY(derivedDataConsistent(s));
    QCOMPARE(mealCount(s.meals[0]), kMaxMealGuests);
    QCOMPARE(mealCount(s.meals[1]), 1);
    // 9999 with Fish and one with Veal. The guest at position 9999 is the ten thousandth with Fish
    // and ends with a blank meal, which is the single guest without one.
    QCOMPARE(s.guestsWithMeal, kMaxMealGuests + 1);
    QCOMPARE(s.guestsWithoutMeal, 1);
    QVERIFY(isBlank(guestMeal(s.guests[size_t(kMaxMealGuests)]))); // the last of the Fish guests
    list.replaceAll(s);
    checkInvariants(list.state());
}

void TestGuestList::sameNamesAndCaseTwinMeals()
{
    // Change mode lets two guests share a name, and a list file may offer meals
    // that differ only in case; then a changed meal or meal count can move a line.
    // The counters, the index and a view's copy must follow every move.
    GuestList list;
    MirrorObserver view;
    view.list = &list;
    // No listReplaced by hand is needed here, unlike where a filled list gets its mirror: the list
    // is still empty, and so is the copy.
    list.addObserver(&view);
    const char *names[] = {"Smith", "SMITH", "smith", "O'Neil", "Oneil"};
    const char *meals[] = {"Fish", "FISH", "fish", "Beef"};
    // Compares the padded names byte for byte. "FISH" therefore may join "Fish", which is the case
    // this test is about, while the very same name is kept from being offered twice.
    auto offered = [&](const char *meal) {
        return std::any_of(list.meals().begin(), list.meals().end(),
                           [&](std::string_view m) { return mealName(m) == fitText(meal, kMealWidth); });
    };
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int step = 0; step < 3000; ++step) {
        const int op = pick(8);
        if (op < 4) {
            int t = pick(3);
            if (t && list.guestsAtTable(t) >= kTableCapacity)
                t = 0;
            // Gives -1 up to the last meal position, and -1 when no meal is on offer, so the
            // position is valid in each state of the list.
            list.addGuest(names[pick(5)], pick(list.mealsOnOffer() + 1) - 1, t);
        } else if (op == 4 && list.guestCount()) {
            list.removeGuest(pick(list.guestCount()));
        } else if (op == 5 && list.mealsOnOffer()) {
            const char *meal = meals[pick(4)];
            if (!offered(meal))
                list.renameMeal(pick(list.mealsOnOffer()), meal);
        } else if (op == 6 && list.mealsOnOffer() && pick(4) == 0) {
            list.removeMeal(pick(list.mealsOnOffer()));
        } else if (op == 7) {
            const char *meal = meals[pick(4)];
            if (!offered(meal))
                list.addMeal(meal, 0);
        }
        // Asked after every step, since a later change could hide a line that was moved wrongly.
        // The invariants are checked once in 25 steps.
        if (!view.inStep())
            QFAIL(qPrintable(QString("the view lost step after step %1").arg(step)));
        if (step % 25 == 0) {
            checkInvariants(list.state());
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString("invariants broken after step %1").arg(step)));
        }
    }
    checkInvariants(list.state());
    list.removeObserver(&view);
}

void TestGuestList::rebuildMergesSameNamedMeals()
{
    ListState s;
    // The two Fish counts add up to the three guests, but the same name twice is a fault in
    // itself. The merged line's 3 is counted from the guest lines. The state's counters were left
    // at zero and must be filled in as well.
    s.meals = {makeMealLine("Fish", 2), makeMealLine("Fish", 1), makeMealLine("Veal", 0)};
    s.guests = {makeGuestLine("Ann", "Fish", 0), makeGuestLine("Bob", "Fish", 3), makeGuestLine("Cy", "Fish", 0)};
    QVERIFY(!derivedDataConsistent(s));
    rebuildDerived(s);
    QVERIFY(derivedDataConsistent(s));
    QCOMPARE(int(s.meals.size()), 2);
    QCOMPARE(q(s.meals[0]), q(makeMealLine("Fish", 3)));
    QCOMPARE(s.guestsWithMeal, 3);
    for (const auto &g : s.guests)
        QCOMPARE(q(guestMeal(g)).trimmed(), QString("Fish"));
}

namespace {

// A consistent list of many guests with every kind of line: seated and not,
// with a meal and without.
ListState sampleState()
{
    GuestList list;
    for (const char *meal : {"Beef", "Fish", "Veal"})
        list.addMeal(meal, 0);
    // 7 and 400 have no common factor, so i * 7 % 400 takes each value from 0 to 399 once and the
    // guests arrive out of order with names that differ. i % 4 - 1 gives 100 guests no meal and
    // 100 each of the three meals; every fifth guest has no table, the others sit at tables 1 to
    // 12. Later tests count on these numbers.
    for (int i = 0; i < 400; ++i)
        list.addGuest("Guest " + std::to_string(1000 + i * 7 % 400), i % 4 - 1, i % 5 ? 1 + i % 12 : 0);
    list.addReserve("Walt");
    return list.state();
}

// Every field an edit or a load can leave behind, compared between two lists.
void compareLists(const GuestList &got, const GuestList &want)
{
    QCOMPARE(got.guests(), want.guests());
    QCOMPARE(got.reserves(), want.reserves());
    QCOMPARE(got.meals(), want.meals());
    QCOMPARE(got.guestCount(), want.guestCount());
    QCOMPARE(got.tablesInUse(), want.tablesInUse());
    QCOMPARE(got.guestsWithMeal(), want.guestsWithMeal());
    QCOMPARE(got.guestsWithoutMeal(), want.guestsWithoutMeal());
    QCOMPARE(got.guestsWithoutTable(), want.guestsWithoutTable());
    for (int t = 1; t <= kTableRecords; ++t) {
        const TableRecord &a = got.table(t);
        const TableRecord &b = want.table(t);
        // Must come before the comparison of the positions: it returns on a difference, so the
        // next line can use one count for both records. Positions behind the count are left out,
        // as a list may keep old ones there.
        QCOMPARE(a[0], b[0]);
        QVERIFY2(std::equal(a.begin() + 1, a.begin() + 1 + a[0], b.begin() + 1), qPrintable(QString::number(t)));
    }
}

} // namespace

void TestGuestList::consistencyCheckFindsEachFault_data()
{
    // Each name must have its branch in the test below. A name without one would leave the state
    // consistent, and the row would fail where the fault is expected to be seen.
    QTest::addColumn<QString>("fault");
    for (const char *fault :
         {"guest count", "tables in use", "with meal", "without table", "without meal", "meal count", "seat missing",
          "seat out of order", "table 100 used", "table field 0", "table field 05", "unoffered meal", "nameless meal",
          "same meal twice", "guests unsorted"})
        QTest::newRow(fault) << QString(fault);
}

// The check on opening reads the lines without copying them; each kind of
// disagreement between the lines and what is stored must still be seen, and
// the rebuild must settle it.
void TestGuestList::consistencyCheckFindsEachFault()
{
    QFETCH(QString, fault);
    ListState s = sampleState();
    QVERIFY(derivedDataConsistent(s));
    // Position of the first guest at a table. It holds only for a table with somebody at it, which
    // sampleState sees to for tables 1 to 12.
    auto seated = [&](int t) { return size_t(s.table(t)[1]); };
    // Each branch spoils the state in one place. "table field 05" is written over a guest who does
    // sit at table 5, so the number still agrees with the index and only its spelling is wrong;
    // that must be found too. The overwrites use column 33 for the meal and column 56 for the
    // table.
    if (fault == "guest count")
        ++s.guestCount;
    else if (fault == "tables in use")
        --s.tablesInUse;
    else if (fault == "with meal")
        ++s.guestsWithMeal;
    else if (fault == "without table")
        --s.guestsWithoutTable;
    else if (fault == "without meal")
        ++s.guestsWithoutMeal;
    else if (fault == "meal count")
        s.meals.set(1, makeMealLine(mealName(s.meals[1]), mealCount(s.meals[1]) + 1));
    else if (fault == "seat missing")
        --s.table(3)[0];
    else if (fault == "seat out of order")
        std::swap(s.table(3)[1], s.table(3)[2]);
    else if (fault == "table 100 used")
        s.table(100)[0] = 1;
    else if (fault == "table field 0")
        s.guests.overwrite(seated(4), 56, " 0");
    else if (fault == "table field 05")
        s.guests.overwrite(seated(5), 56, "05");
    else if (fault == "unoffered meal")
        s.guests.overwrite(seated(6), 33, fitText("Lamb", 20));
    else if (fault == "nameless meal")
        s.meals.push_back(makeMealLine("", 0));
    else if (fault == "same meal twice")
        s.meals.push_back(makeMealLine("Veal", 0));
    else if (fault == "guests unsorted") {
        // Copied into a string of its own, because the next line overwrites the place it was read
        // from.
        const std::string tenth(s.guests[10]);
        s.guests.set(10, s.guests[11]);
        s.guests.set(11, tenth);
    }
    QVERIFY(!derivedDataConsistent(s));
    rebuildDerived(s);
    QVERIFY(derivedDataConsistent(s));
    GuestList list;
    list.replaceAll(s);
    checkInvariants(list.state());
}

// A meal many guests share is renamed or removed in place: the views hear of
// it once, as one range, and stay in step.
void TestGuestList::mealRenameTellsViewsOnce()
{
    struct RangeObserver : MirrorObserver {
        int ranges = 0, single = 0, first = -1, last = -1;
        void linesReplaced(ListKind kind, int from, int to) override
        {
            // Renaming a meal changes the meal's own line too. Only notices about guest lines
            // count towards the one range expected.
            if (kind == ListKind::Guests) {
                ++ranges;
                first = from;
                last = to;
            }
            // The inherited method has to be called as well: the mirror's copy must still take the
            // new lines, or inStep() would fail below.
            MirrorObserver::linesReplaced(kind, from, to);
        }
        void lineReplaced(ListKind kind, int p) override
        {
            single += kind == ListKind::Guests ? 1 : 0;
            MirrorObserver::lineReplaced(kind, p);
        }
    };
    GuestList list;
    list.replaceAll(sampleState());
    RangeObserver view;
    view.list = &list;
    list.addObserver(&view);
    // The list was filled before the observer was attached, so the mirror is given its first copy
    // by hand.
    view.listReplaced();
    const int fish = list.findMeal("Fish");
    std::vector<int> had;
    for (int p = 0; p < list.guestCount(); ++p) {
        if (isBlank(guestMeal(list.guests()[size_t(p)])) == false &&
            mealName(list.meals()[size_t(fish)]) == guestMeal(list.guests()[size_t(p)]))
            had.push_back(p);
    }
    // One guest in four of the 400 from sampleState.
    QCOMPARE(int(had.size()), 100);

    const ListState before = list.state();
    EditHistory history(list);
    // The guests' names all differ, so a new meal cannot change their order and the lines can be
    // rewritten where they stand.
    list.renameMeal(fish, "Trout");
    QCOMPARE(view.ranges, 1);
    // `had` is in rising order, so its ends are the first and last changed lines. The range runs
    // across the lines in between, including those of guests with another meal.
    QCOMPARE(view.first, had.front());
    QCOMPARE(view.last, had.back());
    QVERIFY(view.inStep());
    for (int p : had)
        QCOMPARE(q(guestMeal(list.guests()[size_t(p)])), QString("Trout").leftJustified(20));
    QCOMPARE(mealCount(list.meals()[size_t(list.findMeal("Trout"))]), 100);
    checkInvariants(list.state());
    const ListState renamed = list.state();
    // Undo and redo, too, rewrite the lines in place and tell the views once.
    history.undo();
    QCOMPARE(list.guests(), before.guests);
    QCOMPARE(list.meals(), before.meals);
    QCOMPARE(view.ranges, 2);
    QVERIFY(view.inStep());
    history.redo();
    QCOMPARE(list.guests(), renamed.guests);
    QCOMPARE(list.meals(), renamed.meals);
    QCOMPARE(view.ranges, 3);

    list.removeMeal(list.findMeal("Trout"));
    QCOMPARE(view.ranges, 4);
    QVERIFY(view.inStep());
    // The 100 who never had a meal and the 100 who have just lost Trout.
    QCOMPARE(list.guestsWithoutMeal(), 200);
    checkInvariants(list.state());
    list.removeObserver(&view);
}

// The quick sort of long lists must give exactly the order of a plain stable
// sort by the one collation: case twins, short lines, equal lines, any byte.
void TestGuestList::sortLinesMatchesAStableSort()
{
    std::mt19937 rng(31);
    // The zero byte is appended as a char, since inside the literal it would end the string. 0xE9
    // and 0xC9 are one accented letter in lower and upper case in Windows-1252, and are negative
    // where char is signed.
    const std::string alphabet = std::string("aAbB zZ-9") + char(0) + char(0xE9) + char(0xC9);
    for (int round = 0; round < 50; ++round) {
        LineList lines;
        for (int i = 0; i < 400; ++i) {
            std::string line;
            // 0 to 11 characters. About one line in twelve is empty, so each round has equal lines
            // to keep in order.
            const int n = int(rng() % 12);
            for (int k = 0; k < n; ++k)
                line.push_back(alphabet[rng() % alphabet.size()]);
            lines.push_back(line);
        }
        // Equal lines tagged apart only by where they stood, to see that they keep their order.
        std::vector<std::pair<std::string, int>> tagged;
        for (size_t i = 0; i < lines.size(); ++i)
            tagged.emplace_back(lines[i], int(i));
        std::stable_sort(tagged.begin(), tagged.end(),
                         [](const auto &a, const auto &b) { return compareLines(a.first, b.first) < 0; });
        std::vector<std::string> expected;
        for (const auto &t : tagged)
            expected.push_back(t.first);
        sortLines(lines);
        QCOMPARE(lines, expected);
    }
}

void TestGuestList::bulkAddMatchesOneByOne_data()
{
    QTest::addColumn<int>("start");   // guests already on the list
    QTest::addColumn<int>("entries"); // guests handed over at once
    QTest::addColumn<bool>("twins");  // names and meals that differ only in case
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("into an empty list") << 0 << 3000 << false << 1u;
    QTest::newRow("into a long list") << 2000 << 1500 << false << 2u;
    QTest::newRow("names and meals differing in case") << 300 << 800 << true << 3u;
    QTest::newRow("tables and meals filling up") << 4000 << 3000 << false << 4u;
    QTest::newRow("past the guest limit") << kMaxGuests - 40 << 100 << false << 5u;
}

// The bulk path must leave exactly what adding the same guests one at a time
// leaves: lines, counters, meal counts and table index, skipping the guests
// addGuest could not take.
void TestGuestList::bulkAddMatchesOneByOne()
{
    QFETCH(int, start);
    QFETCH(int, entries);
    QFETCH(bool, twins);
    QFETCH(unsigned, seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char *twinNames[] = {"Smith", "SMITH", "smith", "O'Neil", "Oneil"};
    // The number at the end makes each name of this kind unique. The batch passes start + i, so
    // its numbers go on after those of the starting list; with `twins`, about half the names come
    // from the five fixed ones instead.
    auto name = [&](int i) {
        return twins && pick(2) ? std::string(twinNames[pick(5)])
                                : "G" + std::to_string(pick(1000000)) + "-" + std::to_string(i);
    };

    // The same starting list for both roads.
    GuestList begin;
    for (const char *meal : twins ? std::vector<const char *>{"Fish", "FISH", "Beef"}
                                  : std::vector<const char *>{"Beef", "Fish", "Lamb", "Veal"})
        begin.addMeal(meal, 0);
    std::vector<NewGuest> first;
    for (int i = 0; i < start; ++i)
        first.push_back({name(i), pick(begin.mealsOnOffer() + 1) - 1, pick(3) ? 1 + pick(kMaxTable) : 0});
    begin.addGuests(first);
    GuestList bulk, plain;
    bulk.replaceAll(begin.state());
    plain.replaceAll(begin.state());

    std::vector<NewGuest> batch;
    for (int i = 0; i < entries; ++i) {
        // The meal position runs from -1 to mealsOnOffer(), and the highest value is already one
        // past the last meal. With four meals that is -1 to 4, where 4 must be skipped.
        NewGuest g{name(start + i), pick(bulk.mealsOnOffer() + 2) - 1, pick(4) ? 1 + pick(kMaxTable) : 0};
        if (pick(50) == 0)
            g.table = pick(2) ? 100 : -1; // no such table
        if (pick(50) == 0)
            g.mealPosition = pick(2) ? bulk.mealsOnOffer() : -2; // no such meal
        batch.push_back(g);
    }

    // One at a time: a meal is the one named when the batch was handed over.
    std::vector<std::string> mealAt;
    // Adding a guest changes a meal's count, which can move its line among its case twins. A
    // position from the batch is therefore turned into a name now, and the name is looked up again
    // for each guest.
    for (const auto &m : plain.meals())
        mealAt.push_back(mealName(m));
    int taken = 0;
    for (const NewGuest &g : batch) {
        // At the limit no later guest can fit either, so the loop ends. The other refusals concern
        // one guest and only skip that one.
        if (plain.guestCount() >= kMaxGuests)
            break;
        int meal = -1;
        if (g.mealPosition >= 0 && g.mealPosition < int(mealAt.size())) {
            for (int m = 0; m < plain.mealsOnOffer(); ++m) {
                if (mealName(plain.meals()[size_t(m)]) == mealAt[size_t(g.mealPosition)])
                    meal = m;
            }
            if (plain.mealFull(meal))
                continue;
        } else if (g.mealPosition != -1) {
            continue;
        }
        // The range is tested first, so guestsAtTable is asked only about tables that exist.
        if (g.table != 0 && (g.table < 1 || g.table > kMaxTable || plain.guestsAtTable(g.table) >= kTableCapacity))
            continue;
        plain.addGuest(g.name, meal, g.table);
        ++taken;
    }

    // Attached after the starting list was loaded, so that the bulk addition is the step that undo
    // takes back.
    EditHistory history(bulk);
    MirrorObserver view;
    view.list = &bulk;
    bulk.addObserver(&view);
    view.listReplaced();
    CountingObserver seen;
    bulk.addObserver(&seen);
    // Clears the mark so that the check further down shows that addGuests itself sets it.
    bulk.setDataChanged(false);
    QCOMPARE(bulk.addGuests(batch), taken);
    QVERIFY(taken > 0);
    compareLists(bulk, plain);
    checkInvariants(bulk.state());
    QVERIFY(view.inStep());
    QCOMPARE(seen.whole, 1);
    QCOMPARE(seen.done, 1);
    // Guests come in the one reset; only a meal line that moves among its case twins comes apart.
    if (!twins)
        QCOMPARE(seen.inserted + seen.removed, 0);
    QVERIFY(bulk.dataChanged());

    // One step: undo gives the list before it back, redo the list after it.
    QCOMPARE(history.undoName(), stepname::importGuests(taken));
    history.undo();
    compareLists(bulk, begin);
    QVERIFY(view.inStep());
    history.redo();
    compareLists(bulk, plain);
    QVERIFY(view.inStep());
    bulk.removeObserver(&view);
    bulk.removeObserver(&seen);
}

void TestGuestList::guardsHoldInEveryBuild_data()
{
    QTest::addColumn<Setup>("setup");
    // The lambdas have no captures and so convert to plain function pointers. The rows name
    // Operation explicitly because `<<` would otherwise be given the lambda's own type, which is
    // not the column's.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("done"); // false: refused

    const Setup guestLimit = [](GuestList &l) { loadGuests(l, kMaxGuests, 0); };
    const Setup belowGuestLimit = [](GuestList &l) { loadGuests(l, kMaxGuests - 1, 0); };
    // Both meal setups load the same number of guests. Here all of them have Fish; in the next one
    // the last guest has none, so Fish can take exactly one more.
    const Setup fullMeal = [](GuestList &l) { loadGuests(l, kMaxMealGuests, kMaxMealGuests); };
    const Setup belowFullMeal = [](GuestList &l) { loadGuests(l, kMaxMealGuests, kMaxMealGuests - 1); };
    const Setup fullTable = [](GuestList &l) { smallDinner(l, kTableCapacity); };
    const Setup belowFullTable = [](GuestList &l) { smallDinner(l, kTableCapacity - 1); };
    const Setup dinner = [](GuestList &l) { smallDinner(l, 3); };
    const Setup fullReserve = [](GuestList &l) {
        for (int r = 0; r < kMaxReserves; ++r)
            l.addReserve("Reserve " + std::to_string(r));
    };
    const Setup tenMeals = [](GuestList &l) {
        for (int m = 0; m < kMaxMeals; ++m)
            l.addMeal("Meal " + std::to_string(m), 0);
    };

    // clang-format off
    QTest::newRow("guest past the 16-bit limit") << guestLimit << Operation([](GuestList &l) { return l.addGuest("Zz New", -1, 0); }) << false;
    QTest::newRow("last guest the limit allows") << belowGuestLimit << Operation([](GuestList &l) { return l.addGuest("Zz New", -1, 0); }) << true;
    QTest::newRow("guest at a full table") << fullTable << Operation([](GuestList &l) { return l.addGuest("Zz New", -1, 7); }) << false;
    QTest::newRow("last seat of a table") << belowFullTable << Operation([](GuestList &l) { return l.addGuest("Zz New", -1, 7); }) << true;
    QTest::newRow("guest at table 100") << dinner << Operation([](GuestList &l) { return l.addGuest("Zz New", -1, 100); }) << false;
    QTest::newRow("guest at table -1") << dinner << Operation([](GuestList &l) { return l.addGuest("Zz New", -1, -1); }) << false;
    // Position 1 is Fish, as loadGuests lists Chicken first.
    QTest::newRow("guest with a full meal") << fullMeal << Operation([](GuestList &l) { return l.addGuest("Zz New", 1, 0); }) << false;
    QTest::newRow("last guest a meal can count") << belowFullMeal << Operation([](GuestList &l) { return l.addGuest("Zz New", 1, 0); }) << true;
    QTest::newRow("guest with a meal past the list") << dinner << Operation([](GuestList &l) { return l.addGuest("Zz New", 2, 0); }) << false;
    QTest::newRow("guest with meal position -2") << dinner << Operation([](GuestList &l) { return l.addGuest("Zz New", -2, 0); }) << false;
    QTest::newRow("remove guest -1") << dinner << Operation([](GuestList &l) { return l.removeGuest(-1); }) << false;
    // Positions run from 0 to guestCount() - 1, so the count itself is the first one past the end.
    QTest::newRow("remove guest past the list") << dinner << Operation([](GuestList &l) { return l.removeGuest(l.guestCount()); }) << false;
    QTest::newRow("101st reserve name") << fullReserve << Operation([](GuestList &l) { return l.addReserve("Zz New"); }) << false;
    QTest::newRow("remove reserve past the list") << dinner << Operation([](GuestList &l) { return l.removeReserve(1); }) << false;
    QTest::newRow("11th meal") << tenMeals << Operation([](GuestList &l) { return l.addMeal("Extra", 0); }) << false;
    QTest::newRow("meal without a name") << dinner << Operation([](GuestList &l) { return l.addMeal("    ", 0); }) << false;
    QTest::newRow("meal offered already") << dinner << Operation([](GuestList &l) { return l.addMeal("Fish", 0); }) << false;
    QTest::newRow("meal differing only in case") << dinner << Operation([](GuestList &l) { return l.addMeal("FISH", 0); }) << true;
    // A meal comes onto the list with no guests, so a count of 3 would disagree with the guest
    // lines from the start.
    QTest::newRow("meal with a count nobody has") << dinner << Operation([](GuestList &l) { return l.addMeal("Veal", 3); }) << false;
    QTest::newRow("remove meal past the list") << dinner << Operation([](GuestList &l) { return l.removeMeal(2); }) << false;
    QTest::newRow("rename meal onto another") << dinner << Operation([](GuestList &l) { return l.renameMeal(l.findMeal("Fish"), "Chicken"); }) << false;
    QTest::newRow("rename meal to no name") << dinner << Operation([](GuestList &l) { return l.renameMeal(0, ""); }) << false;
    QTest::newRow("rename meal past the list") << dinner << Operation([](GuestList &l) { return l.renameMeal(-1, "Veal"); }) << false;
    // Allowed, and treated as a change like any other: the row expects the changed mark to be set
    // and one step in the history.
    QTest::newRow("rename meal to its own name") << dinner << Operation([](GuestList &l) { return l.renameMeal(l.findMeal("Fish"), "Fish"); }) << true;
    // clang-format on
}

void TestGuestList::guardsHoldInEveryBuild()
{
    QFETCH(Setup, setup);
    QFETCH(Operation, operation);
    QFETCH(bool, done);
    GuestList list;
    setup(list);
    EditHistory history(list);
    // The setup may have set the mark. Cleared here, with the history attached after the setup,
    // both tell about the tested operation alone.
    list.setDataChanged(false);
    const ListState before = list.state();
    CountingObserver seen;
    list.addObserver(&seen);

    QCOMPARE(operation(list), done);
    // Taken off before the results are checked, because the accepted case returns early and `seen`
    // is destroyed before `list`.
    list.removeObserver(&seen);
    if (done) {
        QVERIFY(list.dataChanged());
        QCOMPARE(history.size(), size_t(1));
        checkInvariants(list.state());
        return;
    }
    // Refused: nothing changed, nobody was told of a change, no step recorded.
    QVERIFY(sameState(list.state(), before));
    QVERIFY(!list.dataChanged());
    // The counters only go up, so a sum of zero means that each of them is zero.
    QCOMPARE(seen.inserted + seen.removed + seen.replaced + seen.whole + seen.done, 0);
    QCOMPARE(history.size(), size_t(0));
    checkInvariants(list.state());
}

// The model needs no application object, so this main creates none. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestGuestList)
#include "test_guestlist.moc"
