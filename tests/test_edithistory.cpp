/*
 * Checks that the undo history of a guest list brings back earlier lists exactly. Edits go
 * straight to the list or through history.step, and an EditHistory attached to that list turns
 * them into steps. The central test takes a Snapshot after each random edit, walks the history
 * back and forward, and compares each stop with its record, while a Mirror follows the same walk
 * through notifications alone. RandomEditor must report truthfully whether an edit took place,
 * because records and steps are matched by number. The other tests cover the saved point,
 * grouping, refusals, reported positions and memory.
 */
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"

#include <QTest>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header comes only with clang).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace corv;

namespace {

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer has an allocator of its own, which mallinfo2 knows nothing of.
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts bytes in blocks handed out and not yet freed, so the difference between two
    // calls leaves out temporaries released in between.
    return mallinfo2().uordblks;
#endif
}

// Everything a list file holds, plus the flag: what "the same list" means here.
struct Snapshot {
    ListState state;
    bool changed = false;
    std::string file;
    std::string undoName, redoName;
};

// The state is copied and also written out as file bytes, so a snapshot stays fixed while the list
// goes on changing. The undo and redo names are recorded too, but difference ignores them; the
// random runs compare undoName themselves.
Snapshot snap(const GuestList &list, const EditHistory &history)
{
    ListFileWriter writer;
    return {list.state(), list.dataChanged(), writer.toBytes(list.state()), history.undoName(), history.redoName()};
}

// Names the first field that differs, so a failure says what undo got wrong.
QString difference(const Snapshot &a, const Snapshot &b)
{
    // Lines are compared before the values derived from them: a wrong guest line can upset the
    // table index and the counters too, and only the first difference is named.
    if (a.state.guests != b.state.guests)
        return QStringLiteral("guest lines");
    if (a.state.reserves != b.state.reserves)
        return QStringLiteral("reserve lines");
    if (a.state.meals != b.state.meals)
        return QStringLiteral("meal lines");
    for (int t = 1; t <= kTableRecords; ++t) {
        if (a.state.table(t) != b.state.table(t))
            return QStringLiteral("table index, table %1").arg(t);
    }
    if (a.state.guestCount != b.state.guestCount || a.state.tablesInUse != b.state.tablesInUse ||
        a.state.guestsWithMeal != b.state.guestsWithMeal || a.state.guestsWithoutTable != b.state.guestsWithoutTable ||
        a.state.guestsWithoutMeal != b.state.guestsWithoutMeal)
        return QStringLiteral("counters");
    if (a.state.listHeading != b.state.listHeading)
        return QStringLiteral("heading");
    if (a.changed != b.changed)
        return QStringLiteral("dataChanged");
    if (a.file != b.file)
        return QStringLiteral("list file bytes");
    return {};
}

// The lines as a view keeps them, from the notifications alone.
struct Mirror : GuestListObserver {
    // The starting copy is taken here; after that the copy changes through notifications alone, so
    // the Mirror has to be registered as an observer before the next edit or it falls behind.
    explicit Mirror(const GuestList &l) : list(l)
    {
        for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals})
            of(kind) = l.lines(kind).toVector();
    }
    // The kind is used as the array index, so the ListKind values must be 0 to 2 in the order
    // guests, reserves, meals, which inStep relies on.
    std::vector<std::string> &of(ListKind kind) { return copy[int(kind)]; }
    void lineInserted(ListKind kind, int p) override
    {
        // Insertion and replacement read the text back from the list, so the list must already
        // hold the new line at p when it notifies. A removal needs only the position.
        of(kind).insert(of(kind).begin() + p, std::string(list.lines(kind)[size_t(p)]));
    }
    void lineRemoved(ListKind kind, int p) override { of(kind).erase(of(kind).begin() + p); }
    void lineReplaced(ListKind kind, int p) override { of(kind)[size_t(p)] = list.lines(kind)[size_t(p)]; }
    void listReplaced() override
    {
        for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals})
            of(kind) = list.lines(kind).toVector();
    }
    bool inStep() const { return copy[0] == list.guests() && copy[1] == list.reserves() && copy[2] == list.meals(); }
    const GuestList &list;
    std::vector<std::string> copy[3];
};

// Makes random edits the way the windows make them: only what the entry dialog
// and the drops would accept, each of the program's kinds of step.
class RandomEditor {
public:
    RandomEditor(GuestList &list, EditHistory &history, unsigned seed) : list_(list), history_(history), rng_(seed) {}

    // One edit; false when the chosen kind had nothing to act on.
    bool edit()
    {
        // pick(13) draws 0 to 12; the one value without a case, 11, falls to default and moves a
        // guest to the reserves. The result has to be exact: the caller takes a snapshot for each
        // true, and the test then demands one history step for each of them.
        switch (pick(13)) {
        case 12:
            return importMany();
        case 0:
            return addGuest();
        case 1:
            return addMany();
        case 2:
            return removeAt(ListKind::Guests);
        case 3:
            return changeGuest();
        case 4:
            return addReserve();
        case 5:
            return removeAt(ListKind::Reserves);
        case 6:
            return addMeal();
        case 7:
            return mealStep();
        case 8:
            return switchEntries();
        case 9:
            return giveMeal();
        case 10:
            // This reports an edit even when the heading drawn is already set, so setting an equal
            // heading has to count as a step too.
            list_.setListHeading(pick(2) ? "Smith Wedding" : "  Dinner " + std::to_string(pick(100)));
            return true;
        default:
            return moveToReserve();
        }
    }

private:
    // Both bounds are part of the range, hence n - 1, and n must be at least 1, so callers test
    // for an empty list first. A seed repeats its run with the same build, but another standard
    // library may map the generator's numbers differently.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    std::string freshName()
    {
        // Short names, so that many sort next to each other.
        for (;;) {
            std::string n = "G" + std::to_string(pick(5000));
            if (list_.findGuest(n) < 0 && list_.findReserve(n) < 0)
                return n;
        }
    }
    int freeTable()
    {
        // Table 0 means no table. One draw in four asks for it outright, and a drawn table that is
        // already at kTableCapacity is turned into it as well.
        if (pick(4) == 0)
            return 0;
        const int t = 1 + pick(6); // few tables, so they fill and hold many positions
        return list_.guestsAtTable(t) < kTableCapacity ? t : 0;
    }
    int anyMeal() { return list_.mealsOnOffer() == 0 || pick(5) == 0 ? -1 : pick(list_.mealsOnOffer()); }
    bool addGuest()
    {
        list_.addGuest(freshName(), anyMeal(), freeTable());
        return true;
    }
    bool addMany()
    {
        // Some runs long enough to be taken back in one pass, some not.
        std::vector<NewGuest> guests;
        const int n = 1 + pick(40);
        // Tables 1 to 8 are drawn without looking at their free seats, so it is left to addGuests
        // what goes in. Only a batch that added something counts as an edit.
        for (int i = 0; i < n; ++i)
            guests.push_back({"Bulk" + std::to_string(pick(100000)), anyMeal(), pick(3) ? 1 + pick(8) : 0});
        return list_.addGuests(guests) > 0;
    }
    bool removeAt(ListKind kind)
    {
        const int n = int(list_.lines(kind).size());
        if (n == 0)
            return false;
        // Meals must not be passed in: anything other than Guests is removed from the reserve
        // list, whichever list the size was taken from.
        if (kind == ListKind::Guests)
            list_.removeGuest(pick(n));
        else
            list_.removeReserve(pick(n));
        return true;
    }
    bool changeGuest()
    {
        if (list_.guestCount() == 0)
            return false;
        const int g = pick(list_.guestCount());
        const std::string line(list_.guests()[size_t(g)]);
        // A change makes no duplicate test: now and then take another guest's name.
        const std::string name =
            pick(3) == 0 ? guestName(list_.guests()[size_t(pick(list_.guestCount()))]) : freshName();
        const int table = pick(2) ? guestTable(line) : freeTable();
        // The seat is tested after the removal, inside the step. A guest who keeps a full table
        // has just left it, so one seat is free and the table number survives. For table 0 both
        // branches give 0.
        history_.step(stepname::changeGuest(guestName(line)), [&] {
            list_.removeGuest(g);
            list_.addGuest(name, anyMeal(), list_.guestsAtTable(table) < kTableCapacity ? table : 0);
        });
        return true;
    }
    bool addReserve()
    {
        if (list_.reserveCount() >= kMaxReserves)
            return false;
        list_.addReserve(freshName());
        return true;
    }
    bool addMeal()
    {
        if (list_.mealsOnOffer() >= kMaxMeals)
            return false;
        const std::string meal = "Meal" + std::to_string(pick(40));
        if (list_.findMeal(meal) >= 0)
            return false;
        list_.addMeal(meal, 0);
        return true;
    }
    bool mealStep()
    {
        if (list_.mealsOnOffer() == 0)
            return false;
        const int m = pick(list_.mealsOnOffer());
        if (pick(2)) {
            list_.removeMeal(m);
            return true;
        }
        const std::string meal = (pick(2) ? "Meal" : "AMeal") + std::to_string(pick(40));
        if (list_.findMeal(meal) >= 0)
            return false;
        list_.renameMeal(m, meal);
        return true;
    }
    bool switchEntries()
    {
        if (list_.guestCount() == 0 || list_.reserveCount() == 0)
            return false;
        const int g = pick(list_.guestCount());
        const int r = pick(list_.reserveCount());
        const std::string guest(list_.guests()[size_t(g)]);
        const std::string reserve(list_.reserves()[size_t(r)]);
        history_.step(stepname::switchEntries(guestName(guest), reserve), [&] {
            // Both removals come first, so the reserve list has room for the guest and the guest's
            // seat is free for the newcomer. g and r both stay valid because the two removals
            // touch different lists.
            list_.removeReserve(r);
            list_.removeGuest(g);
            list_.addReserve(guestName(guest));
            // A guest line holds its meal by name while addGuest wants a position, so the name is
            // looked up again; a blank name has to become -1, the value for no meal.
            const std::string meal = guestMeal(guest);
            list_.addGuest(reserve, isBlank(meal) ? -1 : list_.findMeal(meal), guestTable(guest));
        });
        return true;
    }
    bool giveMeal()
    {
        if (list_.guestCount() == 0 || list_.mealsOnOffer() == 0)
            return false;
        const int g = pick(list_.guestCount());
        const int m = pick(list_.mealsOnOffer());
        const std::string line(list_.guests()[size_t(g)]);
        const std::string meal = mealName(list_.meals()[size_t(m)]);
        // The guest has to leave before coming back, or the seat would be missing at a full table.
        // Giving a meal the guest already has still counts as an edit.
        history_.step(stepname::giveMeal(meal, guestName(line)), [&] {
            list_.removeGuest(g);
            list_.addGuest(guestName(line), list_.findMeal(meal), guestTable(line));
        });
        return true;
    }
    bool importMany()
    {
        // As an import does it: the new lines merged in and everything derived
        // counted again, as one change of the whole list.
        ListState next = list_.state();
        const int n = 1 + pick(20);
        std::vector<int> seated(kTableRecords, 0);
        for (int i = 0; i < n; ++i) {
            std::string name;
            do
                name = "Imp" + std::to_string(pick(1000));
            while (list_.findGuest(name) >= 0 || list_.findReserve(name) >= 0 ||
                   std::any_of(next.guests.begin(), next.guests.end(),
                               [&](std::string_view g) { return trimmed(guestName(g)) == name; }));
            int t = 1 + pick(kMaxTable);
            // guestsAtTable knows only the guests already in the list, so seats handed out by this
            // import are counted in seated. With one seat left, the first newcomer brings the sum
            // to kTableCapacity and gets it; the second brings it to one more and goes to table 0.
            if (list_.guestsAtTable(t) + ++seated[size_t(t - 1)] > kTableCapacity)
                t = 0;
            const int m = anyMeal();
            next.guests.push_back(makeGuestLine(name, m < 0 ? std::string() : mealName(list_.meals()[size_t(m)]), t));
        }
        // freshName looks at the list and not at next. That is enough, because its names begin
        // with G and the imported ones with Imp.
        if (pick(2) && list_.reserveCount() < kMaxReserves)
            next.reserves.push_back(makeReserveLine(freshName()));
        // This has to follow the last added line: until then the table index and counters in next
        // are those of the old list.
        rebuildDerived(next);
        history_.step(stepname::importGuests(n), [&] { list_.replaceLines(std::move(next)); });
        return true;
    }
    bool moveToReserve()
    {
        if (list_.guestCount() == 0 || list_.reserveCount() >= kMaxReserves)
            return false;
        const int g = pick(list_.guestCount());
        const std::string name = guestName(list_.guests()[size_t(g)]);
        history_.step(stepname::moveToReserve(name), [&] {
            list_.removeGuest(g);
            list_.addReserve(name);
        });
        return true;
    }

    GuestList &list_;
    EditHistory &history_;
    std::mt19937 rng_;
};

// A list as a file brings it: positions left behind the counts of every table.
std::string fileWithLeftovers()
{
    GuestList list;
    list.addMeal("Fish", 0);
    list.addMeal("Veal", 0);
    // Meals run through none, Fish and Veal, tables through 1 to 4: number 5 asks for Veal and
    // table 2. Even numbers ask for table 1 or 3, so the removal loop empties those two while
    // tables 2 and 4 stay occupied.
    for (int i = 0; i < 30; ++i)
        list.addGuest("Old" + std::to_string(i), i % 3 - 1, 1 + i % 4);
    for (int i = 0; i < 30; i += 2)
        list.removeGuest(list.findGuest("Old" + std::to_string(i)));
    list.addReserve("Zed Quinn");
    list.setListHeading("Smith Wedding");
    ListFileWriter writer;
    return writer.toBytes(list.state());
}

} // namespace

class TestEditHistory : public QObject {
    Q_OBJECT
private slots:
    void randomRunsUndoAndRedoExactly_data();
    void randomRunsUndoAndRedoExactly();
    void savedPointRule_data();
    void savedPointRule();
    void operationsOutsideAStepAreStepsOfTheirOwn_data();
    void operationsOutsideAStepAreStepsOfTheirOwn();
    void compoundStepIsOneStep();
    void emptyStepIsNotKept();
    void stepRefusedHalfwayIsTakenBack();
    void newEditDropsTheRedoBranch();
    void undoIsRefusedWhileAStepIsOpen();
    void undoTellsWhereTheEntryIs();
    void longHistoryStaysSmall();
};

void TestEditHistory::randomRunsUndoAndRedoExactly_data()
{
    // Values must have exactly the type of their column, which is why the last row says 99u: QTest
    // does not convert an int for the unsigned seed column.
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("edits");
    for (unsigned seed = 1; seed <= 6; ++seed)
        QTest::addRow("empty list, seed %u", seed) << seed << false << 150;
    for (unsigned seed = 11; seed <= 14; ++seed)
        QTest::addRow("opened file, seed %u", seed) << seed << true << 150;
    QTest::addRow("long run") << 99u << false << 1500;
}

void TestEditHistory::randomRunsUndoAndRedoExactly()
{
    QFETCH(unsigned, seed);
    QFETCH(bool, fromFile);
    QFETCH(int, edits);

    GuestList list;
    EditHistory history(list);
    if (fromFile) {
        ListFileReader reader;
        QVERIFY(reader.read(fileWithLeftovers()));
        // The history is already attached while the file is loaded. Loading must leave no step
        // behind, since the count below allows only for the edits.
        list.replaceAll(reader.takeState());
    }
    Mirror view(list);
    list.addObserver(&view);

    RandomEditor editor(list, history, seed);
    // held[0] is the list before any edit and held[i] the list after edit i, so 150 edits end with
    // 151 entries. An attempt that did nothing adds no entry and is drawn again.
    std::vector<Snapshot> held{snap(list, history)};
    while (int(held.size()) <= edits) {
        if (editor.edit())
            held.push_back(snap(list, history));
    }
    QCOMPARE(history.size(), size_t(edits));

    for (int i = edits; i > 0; --i) {
        // Before step i is undone the history must offer the name it offered right after edit i;
        // afterwards the list must equal entry i - 1.
        QCOMPARE(q(history.undoName()), q(held[size_t(i)].undoName));
        history.undo();
        QVERIFY2(
            difference(snap(list, history), held[size_t(i - 1)]).isEmpty(),
            qPrintable(
                QStringLiteral("undo to %1: %2").arg(i - 1).arg(difference(snap(list, history), held[size_t(i - 1)]))));
        QVERIFY(view.inStep());
    }
    QVERIFY(!history.canUndo());
    QVERIFY(!list.dataChanged());
    for (int i = 1; i <= edits; ++i) {
        history.redo();
        QVERIFY2(
            difference(snap(list, history), held[size_t(i)]).isEmpty(),
            qPrintable(QStringLiteral("redo to %1: %2").arg(i).arg(difference(snap(list, history), held[size_t(i)]))));
        QVERIFY(view.inStep());
    }
    QVERIFY(!history.canRedo());
    QVERIFY(derivedDataConsistent(list.state()));
    // view is declared after list and so destroyed before it; taking it off here leaves the list
    // no pointer to a dead observer.
    list.removeObserver(&view);
}

void TestEditHistory::savedPointRule_data()
{
    // Each word is one action, each letter after the colon the flag after it
    // (y: dataChanged set, n: clear). add: a guest added; save: the list saved;
    // new / open: File New, File Open.
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("flags");
    QTest::newRow("undo back to the saved point") << "add save add undo"
                                                  << "ynyn";
    QTest::newRow("redo back to the saved point") << "add save undo redo"
                                                  << "ynyn";
    // The save is at two steps. The undos lead to one and to zero, and the redo only gets back to
    // one, so the flag stays set after each.
    QTest::newRow("undo past the saved point") << "add add save undo undo redo"
                                               << "yynyyy";
    QTest::newRow("undo to the start of a fresh list") << "add add undo undo"
                                                       << "yyyn";
    // The save is at one step. The add after the undo replaces that step, so the saved list can no
    // longer be reached, and going back to zero steps leaves the flag set.
    QTest::newRow("edit after undo loses the saved point") << "add save undo add undo"
                                                           << "ynyyy";
    // Here the save is at zero steps, before the branch that is dropped, so it stays reachable:
    // the last two undos go from two steps to zero and clear the flag.
    QTest::newRow("edit after undo keeps an earlier save") << "save add add undo add undo undo"
                                                           << "nyyyyyn";
    QTest::newRow("save after undo") << "add add undo save redo undo"
                                     << "yyynyn";
    QTest::newRow("new starts an empty history") << "add add new add undo"
                                                 << "yynyn";
    QTest::newRow("open starts an empty history") << "add open add undo redo"
                                                  << "ynyny";
    // The save is at one step, then lost sets the flag by hand. The undo returns to that step, yet
    // the flag stays set because the file no longer holds it.
    QTest::newRow("file no longer the saved point") << "add save add lost undo"
                                                    << "ynyyy";
}

void TestEditHistory::savedPointRule()
{
    QFETCH(QString, actions);
    QFETCH(QString, flags);
    GuestList list;
    EditHistory history(list);
    const QString file = QString::fromStdString(fileWithLeftovers());
    int names = 0;
    const QStringList words = actions.split(' ');
    const QString &expected = flags;
    QCOMPARE(words.size(), expected.size());
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w == "add") {
            // The number runs on through undo, New and Open, so no add repeats a name used earlier
            // in the row.
            list.addGuest("Guest" + std::to_string(names++), -1, 0);
        } else if (w == "save") {
            list.setDataChanged(false); // what a successful save does
        } else if (w == "lost") {
            list.setDataChanged(true); // the file now holds no point of the history
        } else if (w == "undo") {
            QVERIFY(history.canUndo());
            history.undo();
        } else if (w == "redo") {
            QVERIFY(history.canRedo());
            history.redo();
        } else if (w == "new") {
            // The history is not told directly: resetting the list has to empty it, and so does
            // replaceAll under "open".
            list.resetList();
            QVERIFY(!history.canUndo() && !history.canRedo());
        } else if (w == "open") {
            ListFileReader reader;
            QVERIFY(reader.read(file.toStdString()));
            list.replaceAll(reader.takeState());
            QVERIFY(!history.canUndo() && !history.canRedo());
        }
        QVERIFY2(list.dataChanged() == (expected[i] == 'y'),
                 qPrintable(QStringLiteral("after %1 (action %2)").arg(w).arg(i + 1)));
    }
}

void TestEditHistory::operationsOutsideAStepAreStepsOfTheirOwn_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name");
    QTest::newRow("add guest") << "addGuest"
                               << "Add Guest Smith";
    QTest::newRow("delete guest") << "removeGuest"
                                  << "Delete Guest Brown";
    QTest::newRow("add reserve name") << "addReserve"
                                      << "Add Reserve Name Jones";
    QTest::newRow("delete reserve name") << "removeReserve"
                                         << "Delete Reserve Name Zed Quinn";
    QTest::newRow("add meal") << "addMeal"
                              << "Add Meal Veal";
    QTest::newRow("delete meal") << "removeMeal"
                                 << "Delete Meal Fish";
    QTest::newRow("rename meal") << "renameMeal"
                                 << "Rename Meal Fish";
    QTest::newRow("heading") << "setListHeading"
                             << "Change Heading";
}

void TestEditHistory::operationsOutsideAStepAreStepsOfTheirOwn()
{
    QFETCH(QString, operation);
    QFETCH(QString, name);
    GuestList list;
    list.addMeal("Fish", 0);
    list.addGuest("Brown", 0, 12);
    list.addReserve("Zed Quinn");
    // The history is attached after the list is filled, so those three additions are not steps and
    // the count below is 1. The changed flag is compared through before and not expected to be
    // clear.
    EditHistory history(list);
    const Snapshot before = snap(list, history);

    if (operation == "addGuest")
        list.addGuest("  Smith", 0, 3);
    else if (operation == "removeGuest")
        list.removeGuest(0);
    else if (operation == "addReserve")
        list.addReserve("Jones");
    else if (operation == "removeReserve")
        list.removeReserve(0);
    else if (operation == "addMeal")
        list.addMeal("Veal", 0);
    else if (operation == "removeMeal")
        list.removeMeal(0);
    else if (operation == "renameMeal")
        list.renameMeal(0, "Salmon");
    else if (operation == "setListHeading")
        list.setListHeading("Smith Wedding");
    else {
        ListState next = list.state();
        next.guests.push_back(makeGuestLine("Cole", "", 12));
        next.reserves.clear();
        rebuildDerived(next);
        list.replaceLines(next);
    }

    QCOMPARE(history.size(), size_t(1));
    QCOMPARE(q(history.undoName()), name);
    QVERIFY(list.dataChanged());
    const Snapshot after = snap(list, history);
    history.undo();
    QCOMPARE(difference(snap(list, history), before), QString());
    QCOMPARE(q(history.redoName()), name);
    history.redo();
    QCOMPARE(difference(snap(list, history), after), QString());
}

void TestEditHistory::compoundStepIsOneStep()
{
    GuestList list;
    EditHistory history(list);
    list.addMeal("Fish", 0);
    const Snapshot before = snap(list, history);
    history.step(stepname::importGuests(312), [&] {
        // 312 is 7 times 44 plus 4, so tables 1 to 4 get 45 guests each and tables 5 to 7 get 44.
        // kTableCapacity must therefore be at least 45 for everyone to go in. Meals alternate
        // between none and Fish.
        for (int i = 0; i < 312; ++i)
            list.addGuest("Imported " + std::to_string(i), i % 2 - 1, 1 + i % 7);
        // A nested step is part of the outer one.
        history.step("inner", [&] { list.addReserve("Jones"); });
    });
    QCOMPARE(history.size(), size_t(2));
    QCOMPARE(q(history.undoName()), QStringLiteral("Import 312 Guests"));
    history.undo();
    QCOMPARE(difference(snap(list, history), before), QString());
    QCOMPARE(q(history.undoName()), QStringLiteral("Add Meal Fish"));
    history.redo();
    QCOMPARE(list.guestCount(), 312);
    QCOMPARE(list.reserveCount(), 1);
}

void TestEditHistory::emptyStepIsNotKept()
{
    GuestList list;
    EditHistory history(list);
    history.step(stepname::importGuests(0), [] {});
    StepGuard guard(&history, "nothing");
    QVERIFY(history.stepOpen());
    QCOMPARE(history.size(), size_t(0));
    QVERIFY(!list.dataChanged());
}

void TestEditHistory::stepRefusedHalfwayIsTakenBack()
{
    // A guest moved to a full table: the removal went through, the addition is
    // refused, and the whole step is taken back instead of losing the guest.
    GuestList list;
    EditHistory history(list);
    for (int i = 0; i < kTableCapacity; ++i)
        list.addGuest("Seated" + std::to_string(i), -1, 5);
    list.addGuest("Brown", -1, 6);
    // Clearing the flag makes this the saved point, so the last check can show that abandoning the
    // step returns to it and does not leave the list marked as changed.
    list.setDataChanged(false);
    const Snapshot before = snap(list, history);
    const size_t steps = history.size();
    {
        StepGuard step(&history, stepname::changeGuest("Brown"));
        QVERIFY(list.removeGuest(list.findGuest("Brown")));
        QVERIFY(!list.addGuest("Brown", -1, 5));
        step.abandon();
    }
    QCOMPARE(difference(snap(list, history), before), QString());
    QCOMPARE(history.size(), steps);
    QVERIFY(!list.dataChanged());
}

void TestEditHistory::newEditDropsTheRedoBranch()
{
    GuestList list;
    EditHistory history(list);
    list.addGuest("Smith", -1, 0);
    list.addGuest("Brown", -1, 0);
    history.undo();
    QCOMPARE(q(history.redoName()), QStringLiteral("Add Guest Brown"));
    list.addReserve("Jones");
    QVERIFY(!history.canRedo());
    // One step was kept after the undo and one added, which makes two; the undone step is gone, so
    // two undos empty both lists.
    QCOMPARE(history.size(), size_t(2));
    history.undo();
    history.undo();
    QCOMPARE(list.guestCount(), 0);
    QCOMPARE(list.reserveCount(), 0);
}

void TestEditHistory::undoIsRefusedWhileAStepIsOpen()
{
    GuestList list;
    EditHistory history(list);
    list.addGuest("Smith", -1, 0);
    history.beginStep("open");
    QVERIFY(!history.canUndo());
    QVERIFY(!history.undo().any);
    QCOMPARE(list.guestCount(), 1);
    // The open step held no change, so closing it leaves the earlier guest addition as the step
    // that can be undone.
    history.endStep();
    QVERIFY(history.canUndo());
}

void TestEditHistory::undoTellsWhereTheEntryIs()
{
    GuestList list;
    EditHistory history(list);
    list.addMeal("Fish", 0);
    list.addGuest("Adams", -1, 0);
    list.addGuest("Cole", -1, 0);
    list.addGuest("Brown", 0, 5); // position 1, with a meal count rewritten first
    auto place = history.undo();
    QVERIFY(place.any);
    QCOMPARE(int(place.kind), int(ListKind::Guests));
    QCOMPARE(place.position, 1); // Cole, who took Brown's place
    place = history.redo();
    QCOMPARE(place.position, 1);
    QCOMPARE(q(guestName(list.guests()[1])).trimmed(), QStringLiteral("Brown"));
    // Adams, Brown and Cole stand at 0, 1 and 2, so this removes Cole and the undo reports 2.
    list.removeGuest(2);
    place = history.undo(); // the last guest back, at the end of the list
    QCOMPARE(place.position, 2);
    list.setListHeading("Dinner");
    // A heading has no line in the three lists, so no place is reported although the step was
    // undone.
    QVERIFY(!history.undo().any);
}

void TestEditHistory::longHistoryStaysSmall()
{
    // A full list and ten thousand everyday steps: the history holds what the
    // steps changed, so the heap it takes stays under what the list itself takes.
    const size_t start = heapInUse();
    auto list = std::make_unique<GuestList>();
    for (int m = 0; m < kMaxMeals; ++m)
        list->addMeal("Meal" + std::to_string(m), 0);
    // The loop runs on the guest count and not on i, so a refused guest would only cost another
    // round. i % 11 - 1 gives meals -1 to 9, which needs kMaxMeals to be at least 10.
    for (int i = 0; list->guestCount() < kMaxGuests; ++i) {
        const int t = 1 + i % kMaxTable;
        list->addGuest("Guest" + std::to_string(i), i % 11 - 1, list->guestsAtTable(t) < kTableCapacity ? t : 0);
    }
    size_t listBytes = heapInUse() - start;

    EditHistory history(*list);
    std::mt19937 rng(7);
    for (int i = 0; history.size() < 10000; ++i) {
        const int g = int(rng() % unsigned(list->guestCount()));
        const std::string line(list->guests()[size_t(g)]);
        // Of every four rounds one removes a guest and one adds a guest, so the list stays near
        // full while the steps pile up. A change keeps the count level, and only the reserve names
        // grow.
        switch (i % 4) {
        case 0:
            list->addReserve("Reserve" + std::to_string(i));
            break;
        case 1:
            history.step(stepname::changeGuest(guestName(line)), [&] {
                list->removeGuest(g);
                list->addGuest(guestName(line), int(rng() % kMaxMeals), guestTable(line));
            });
            break;
        case 2:
            list->removeGuest(g);
            break;
        default:
            list->addGuest("New" + std::to_string(i), int(rng() % kMaxMeals), 0);
        }
        // A full reserve list loses a name at once, so the next case 0 finds room. This removal is
        // a step of its own and counts toward the 10000.
        if (list->reserveCount() == kMaxReserves)
            list->removeReserve(0);
    }
    // What the list itself gained or lost during the steps, such as reserve names, is part of this
    // difference too.
    size_t historyBytes = heapInUse() - start - listBytes;
    if (listBytes == 0) {
        // An allocator that keeps its own books (a sanitizer's): count the bytes instead.
        for (std::string_view line : list->guests())
            listBytes += line.size() + 16; // the text, its place and its position
        historyBytes = history.memoryBytes();
    }
    qInfo("heap: list of %d guests %zu bytes, history of %zu steps %zu bytes (%.2f of the list)", list->guestCount(),
          listBytes, history.size(), historyBytes, double(historyBytes) / double(listBytes));
    QVERIFY(historyBytes < listBytes);
}

QTEST_APPLESS_MAIN(TestEditHistory)
#include "test_edithistory.moc"
