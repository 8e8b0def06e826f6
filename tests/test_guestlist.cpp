#include "model/GuestList.h"
#include "model/Lines.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace corv;

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Counts notifications so tests can check that views hear about every change.
struct CountingObserver : GuestListObserver {
    int inserted = 0, removed = 0, replaced = 0, whole = 0, done = 0;
    int pendingInsert = -1, pendingRemove = -1;
    void lineAboutToBeInserted(ListKind, int p) override { pendingInsert = p; }
    void lineInserted(ListKind, int p) override
    {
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
    std::vector<std::string> copy[3];
    int pendingInsert = -1, pendingRemove = -1;
    bool outOfStep = false;

    std::vector<std::string> &of(ListKind kind) { return copy[int(kind)]; }
    void lineAboutToBeInserted(ListKind, int p) override { pendingInsert = p; }
    void lineInserted(ListKind kind, int p) override
    {
        outOfStep |= p != pendingInsert;
        of(kind).insert(of(kind).begin() + p, list->lines(kind)[size_t(p)]);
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
    void lineReplaced(ListKind kind, int p) override { of(kind)[size_t(p)] = list->lines(kind)[size_t(p)]; }
    void listReplaced() override
    {
        for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals})
            of(kind) = list->lines(kind);
    }
    bool inStep()
    {
        return !outOfStep && of(ListKind::Guests) == list->guests() && of(ListKind::Reserves) == list->reserves() &&
               of(ListKind::Meals) == list->meals();
    }
};

// The invariants, recomputed from the lines in the plainest way.
void checkInvariants(const GuestList &list)
{
    const auto &guests = list.guests();
    QCOMPARE(list.guestCount(), int(guests.size()));
    int withMeal = 0, withoutMeal = 0, withoutTable = 0, tables = 0;
    for (const auto &g : guests) {
        if (isBlank(g.substr(33, 20)))
            ++withoutMeal;
        else
            ++withMeal;
        if (g.size() < 58 || isBlank(g.substr(56, 2)))
            ++withoutTable;
    }
    QCOMPARE(list.guestsWithMeal(), withMeal);
    QCOMPARE(list.guestsWithoutMeal(), withoutMeal);
    QCOMPARE(list.guestsWithoutTable(), withoutTable);
    for (const auto &m : list.meals()) {
        int n = 0;
        for (const auto &g : guests)
            n += g.substr(33, 20) == m.substr(0, 20) ? 1 : 0;
        QCOMPARE(std::stoi(m.substr(21, 4)), n);
    }
    int seated = 0;
    for (int t = 1; t <= 99; ++t) {
        std::vector<int> expected;
        for (size_t p = 0; p < guests.size(); ++p) {
            if (guests[p].size() >= 58 && std::atoi(guests[p].substr(56, 2).c_str()) == t)
                expected.push_back(int(p));
        }
        const TableRecord &rec = list.table(t);
        QCOMPARE(int(rec[0]), int(expected.size()));
        for (size_t j = 0; j < expected.size(); ++j)
            QCOMPARE(int(rec[j + 1]), expected[j]);
        tables += expected.empty() ? 0 : 1;
        seated += int(expected.size());
    }
    QCOMPARE(list.tablesInUse(), tables);
    QCOMPARE(list.guestCount(), seated + list.guestsWithoutTable());
    for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals}) {
        const auto &lines = list.lines(kind);
        for (size_t i = 1; i < lines.size(); ++i)
            QVERIFY(compareLines(lines[i - 1], lines[i]) <= 0);
    }
    QVERIFY(derivedDataConsistent(list.state()));
}

} // namespace

class TestGuestList : public QObject {
    Q_OBJECT
private slots:
    void addGuestWithoutMealOrTable();
    void addGuestShiftsTableIndex();
    void removeGuestUpdatesTables();
    void removeGuestLowersMealCount();
    void removeAndRenameMeal();
    void renameMealWithSameNamedGuests();
    void findByComparisonKey_data();
    void findByComparisonKey();
    void resetKeepsStalePositions();
    void headingMarksChanged();
    void notifications();
    void randomOperationsKeepInvariants();
    void rebuildRepairsLines();
    void rebuildMergesSameNamedMeals();
    void mealCountStaysInItsColumns();
    void sameNamesAndCaseTwinMeals();
};

void TestGuestList::addGuestWithoutMealOrTable()
{
    GuestList list;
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
    QCOMPARE(int(list.table(7)[0]), 2);
    QCOMPARE(int(list.table(7)[1]), 2);
    QCOMPARE(int(list.table(7)[2]), 5);
    list.addGuest("Ee", -1, 7);
    QCOMPARE(int(list.table(7)[0]), 3);
    QCOMPARE(int(list.table(7)[1]), 2);
    QCOMPARE(int(list.table(7)[2]), 4);
    QCOMPARE(int(list.table(7)[3]), 6);
    QCOMPARE(list.tablesInUse(), 1);
    checkInvariants(list);
}

void TestGuestList::removeGuestUpdatesTables()
{
    GuestList list;
    list.addGuest("Alone", -1, 3);
    list.addGuest("One", -1, 5);
    list.addGuest("Two", -1, 5);
    QCOMPARE(list.tablesInUse(), 2);
    list.removeGuest(list.findGuest("Two"));
    QCOMPARE(list.tablesInUse(), 2);
    list.removeGuest(list.findGuest("Alone"));
    QCOMPARE(list.tablesInUse(), 1);
    QCOMPARE(int(list.table(5)[1]), list.findGuest("One"));
    checkInvariants(list);
}

void TestGuestList::removeGuestLowersMealCount()
{
    GuestList list;
    list.addMeal("Beef", 0);
    list.addMeal("Chicken", 0);
    list.addGuest("Ann", 1, 0);
    list.addGuest("Bob", 1, 2);
    QCOMPARE(q(list.meals().at(1)), QString("Chicken").leftJustified(20) + "    2");
    list.removeGuest(0);
    QCOMPARE(q(list.meals().at(1)), QString("Chicken").leftJustified(20) + "    1");
    QCOMPARE(list.guestsWithMeal(), 1);
    checkInvariants(list);
}

void TestGuestList::removeAndRenameMeal()
{
    GuestList list;
    list.addMeal("Fish", 0);
    list.addMeal("Veal", 0);
    for (const char *name : {"Ann", "Bob", "Cy"})
        list.addGuest(name, 0, 4);
    list.addGuest("Dee", 1, 0);

    list.renameMeal(0, "Trout");
    QCOMPARE(list.findMeal("Trout"), 0);
    QCOMPARE(mealCount(list.meals().at(0)), 3);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(q(guestMeal(list.guests().at(size_t(p)))), QString("Trout").leftJustified(20));
    checkInvariants(list);

    list.removeMeal(list.findMeal("Trout"));
    QCOMPARE(list.guestsWithMeal(), 1);
    QCOMPARE(list.guestsWithoutMeal(), 3);
    QCOMPARE(list.mealsOnOffer(), 1);
    checkInvariants(list);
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
    list.renameMeal(list.findMeal("Apple"), "Zzz");
    checkInvariants(list);
    list.removeMeal(list.findMeal("Zest"));
    checkInvariants(list);
}

void TestGuestList::findByComparisonKey_data()
{
    QTest::addColumn<QString>("text");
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
    QCOMPARE(list.findGuest(text.toStdString()), -1);
    list.addGuest("Mary-Ann Smith", -1, 0);
    list.addGuest("Jones", -1, 0);
    // Sorted: "Jones" before "Mary-Ann Smith".
    QCOMPARE(list.findGuest(text.toStdString()), position < 0 ? -1 : 1 - position);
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
    QCOMPARE(int(list.table(12)[2]), 1); // left behind the count
    QCOMPARE(q(list.listHeading()), QString("Corvelantine"));
    QVERIFY(!list.dataChanged());
    list.addGuest("Cy", -1, 12);
    QCOMPARE(int(list.table(12)[1]), 0);
    checkInvariants(list);
}

void TestGuestList::headingMarksChanged()
{
    GuestList list;
    list.setListHeading(std::string(50, 'x'));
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
    QCOMPARE(seen.done, 4);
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
            checkInvariants(list);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString("invariants broken after step %1").arg(step)));
        }
    }
    checkInvariants(list);
}

void TestGuestList::rebuildRepairsLines()
{
    ListState s;
    s.meals = {makeMealLine("Fish", 9)};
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
    QCOMPARE(s.tablesInUse, 2);
    QCOMPARE(s.guestCount, int(s.guests.size()));
    QCOMPARE(int(s.table(1)[0]), 0);

    // The repaired list behaves like any other.
    GuestList list;
    list.replaceAll(s);
    checkInvariants(list);
    list.addMeal("Trout", 0);
    list.removeGuest(list.findGuest("Amy"));
    checkInvariants(list);
}

void TestGuestList::mealCountStaysInItsColumns()
{
    // A meal line's count has four columns: 9999 guests fill a meal. Every table
    // is filled on the way.
    GuestList list;
    list.addMeal("Fish", 0);
    for (int i = 0; i < kMaxMealGuests; ++i)
        list.addGuest("Guest " + std::to_string(i), 0, i < kMaxTable * kTableCapacity ? 1 + i % kMaxTable : 0);
    QCOMPARE(list.tablesInUse(), kMaxTable);
    QCOMPARE(list.guestsAtTable(kMaxTable), kTableCapacity);
    QVERIFY(list.mealFull(0));
    QCOMPARE(q(list.meals().at(0)), QString("Fish").leftJustified(20) + " 9999");
    checkInvariants(list);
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
    s.table(3)[1] = int16_t(kMaxMealGuests + 1);
    QVERIFY(!derivedDataConsistent(s));

    rebuildDerived(s);
    QVERIFY(derivedDataConsistent(s));
    QCOMPARE(mealCount(s.meals[0]), kMaxMealGuests);
    QCOMPARE(mealCount(s.meals[1]), 1);
    QCOMPARE(s.guestsWithMeal, kMaxMealGuests + 1);
    QCOMPARE(s.guestsWithoutMeal, 1);
    QVERIFY(isBlank(guestMeal(s.guests[size_t(kMaxMealGuests)]))); // the last of the Fish guests
    list.replaceAll(s);
    checkInvariants(list);
}

void TestGuestList::sameNamesAndCaseTwinMeals()
{
    // Change mode lets two guests share a name, and a list file may offer meals
    // that differ only in case; then a changed meal or meal count can move a line.
    // The counters, the index and a view's copy must follow every move.
    GuestList list;
    MirrorObserver view;
    view.list = &list;
    list.addObserver(&view);
    const char *names[] = {"Smith", "SMITH", "smith", "O'Neil", "Oneil"};
    const char *meals[] = {"Fish", "FISH", "fish", "Beef"};
    auto offered = [&](const char *meal) {
        return std::any_of(list.meals().begin(), list.meals().end(),
                           [&](const std::string &m) { return mealName(m) == fitText(meal, kMealWidth); });
    };
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int step = 0; step < 3000; ++step) {
        const int op = pick(8);
        if (op < 4) {
            int t = pick(3);
            if (t && list.guestsAtTable(t) >= kTableCapacity)
                t = 0;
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
        if (!view.inStep())
            QFAIL(qPrintable(QString("the view lost step after step %1").arg(step)));
        if (step % 25 == 0) {
            checkInvariants(list);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString("invariants broken after step %1").arg(step)));
        }
    }
    checkInvariants(list);
    list.removeObserver(&view);
}

void TestGuestList::rebuildMergesSameNamedMeals()
{
    ListState s;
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

QTEST_APPLESS_MAIN(TestGuestList)
#include "test_guestlist.moc"
