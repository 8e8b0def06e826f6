// A long random run of the edits the windows make, through the entry rules and
// the same model calls as the main window, with a save and a re-open every few
// steps: every re-opened list must be exactly the list held, needing no repair.
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "ui/entry/EntryRules.h"

#include <QTest>

#include <cctype>
#include <random>

using namespace corv;

namespace {

// Names that collide: each base comes in case and separator variants, so adds
// are refused as duplicates and changes make guests that differ only in case.
const char *const kNames[] = {"Jones Bob", "Smith Al", "Brown Cy",  "Adams Dee", "Young Yves",
                              "Zed Zulu",  "Ng Mai",   "Olsen Per", "Quinn Ray", "Baker Ann"};
// Eleven names for a list that the run lets grow to kMaxMeals, so even a full list leaves a name
// to ask for. The shortest, Eel, has the three letters a meal name needs at least.
const char *const kMeals[] = {"Fish", "Chicken", "Beef", "Veal", "Lamb", "Tofu", "Duck", "Pork", "Soup", "Rice", "Eel"};

// Holds one guest list with its history, edit state and entry rules, and changes them by one
// random edit per step(). The choices are drawn from the one generator the seed starts, so the
// test's own draws are part of the run as well.
class Run {
public:
    explicit Run(unsigned seed) : rng_(seed), history_(list_), rules_(list_, edit_) {}

    // Gives 0 to n - 1, and 0 for an empty range without drawing a number. The plain remainder is
    // used because the standard fixes the output of mt19937 but not that of its distributions.
    int pick(int n) { return n <= 0 ? 0 : int(rng_() % unsigned(n)); }
    // pick(100) gives 0 to 99, so chance(30) is true for 0 to 29.
    bool chance(int percent) { return pick(100) < percent; }

    // Each outcome has one chance in four: "Jones Bob" becomes "JONES BOB", "jones bob",
    // "Jones-Bob" or stays as it is. A base without a space, such as "Fish", is unchanged in two
    // of the four.
    std::string variant(std::string base)
    {
        switch (pick(4)) {
        case 0:
            // The cast matters because toupper and tolower are undefined for negative values,
            // which a plain char may hold.
            for (char &c : base)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 1:
            for (char &c : base)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            break;
        case 2:
            for (char &c : base)
                c = c == ' ' ? '-' : c;
            break;
        default:
            break;
        }
        return base;
    }

    std::string someName()
    {
        // Now and then the case twin of a guest already there.
        if (list_.guestCount() > 0 && chance(30))
            return variant(trimmed(guestName(list_.guests()[size_t(pick(list_.guestCount()))])));
        // Reached in 70 of 100 calls once there are guests, so 35 give a variant of a fixed name
        // and 35 a numbered one.
        if (chance(50))
            return variant(kNames[pick(std::size(kNames))]);
        return "Guest " + std::to_string(pick(1000));
    }

    // Blank in 35 of 100 calls, otherwise "1" to "9". Keeping to nine tables seats many guests
    // together.
    std::string tableText()
    {
        if (chance(35))
            return {};
        return std::to_string(1 + pick(9));
    }

    // The rules were built on edit_, so the list and mode must be set there before the call.
    // Callers set the selection and moveFlag beforehand; a meal of -1 means none. A refusal is an
    // ordinary outcome here, and step() ignores it.
    EntryOutcome entry(char list, char mode, std::string name, int meal = -1, std::string table = {})
    {
        edit_.entryList = list;
        edit_.entryMode = mode;
        EntryInput in;
        in.name = std::move(name);
        in.mealPosition = meal;
        in.tableText = std::move(table);
        return rules_.validateAndCommit(in);
    }

    // One of the edits the windows make, chosen at random.
    void step()
    {
        // Counted before the edit. Each case makes at most one edit, so the counts still hold when
        // they are used as ranges and limits.
        const int guests = list_.guestCount(), reserves = list_.reserveCount(), meals = list_.mealsOnOffer();
        // Cleared on each step, or an add that follows a move would be taken for a move too.
        edit_.moveFlag = false;
        // Five of the eighteen numbers add a guest, which makes the list tend to grow; only 15
        // falls to the default case.
        switch (pick(18)) {
        case 0:
        case 1:
        case 2:
        case 16:
        case 17:
            // pick(meals + 1) - 1 runs from -1, no meal, to the last position: with 3 meals it
            // gives -1, 0, 1 or 2.
            entry('g', 'a', someName(), pick(meals + 1) - 1, tableText());
            break;
        case 3:
            if (reserves < kMaxReserves)
                entry('r', 'a', someName());
            break;
        case 4:
        case 5:
            if (guests > 0) {
                edit_.selGuest = pick(guests);
                entry('g', 'c', someName(), pick(meals + 1) - 1, tableText());
            }
            break;
        case 6:
            if (reserves > 0) {
                edit_.selReserve = pick(reserves);
                entry('r', 'c', someName());
            }
            break;
        case 7:
            if (guests > 0)
                list_.removeGuest(pick(guests));
            break;
        case 8:
            if (reserves > 0)
                list_.removeReserve(pick(reserves));
            break;
        case 9: // a reserve name moved to the guests, by the entry dialog
            if (reserves > 0) {
                edit_.selReserve = pick(reserves);
                edit_.moveFlag = true;
                entry('g', 'a', trimmed(list_.reserves()[size_t(edit_.selReserve)]), pick(meals + 1) - 1, tableText());
            }
            break;
        case 10: // a guest moved to the reserve list
            if (guests > 0 && reserves < kMaxReserves) {
                edit_.selGuest = pick(guests);
                edit_.moveFlag = true;
                entry('r', 'a', trimmed(guestName(list_.guests()[size_t(edit_.selGuest)])));
            }
            break;
        case 11:
            if (guests > 0 && reserves > 0)
                switchEntries(pick(guests), pick(reserves));
            break;
        case 12:
            if (guests > 0 && meals > 0)
                dropMeal(pick(guests), pick(meals));
            break;
        case 13:
            if (meals < kMaxMeals) // the window disables Add a Meal at ten
                entry('m', 'a', variant(kMeals[pick(std::size(kMeals))]));
            break;
        case 14: // rename, often to a case twin of its own name
            if (meals > 0) {
                edit_.selMeal = pick(meals);
                const std::string own = trimmed(mealName(list_.meals()[size_t(edit_.selMeal)]));
                entry('m', 'c', chance(50) ? variant(own) : variant(kMeals[pick(std::size(kMeals))]));
            }
            break;
        default:
            // Removing a meal is tried first. Otherwise an undo is made in 60 of 100 cases where
            // one is possible, and a redo is tried when the undo was not possible or not drawn.
            if (meals > 0 && chance(40))
                list_.removeMeal(pick(meals));
            else if (history_.canUndo() && chance(60))
                history_.undo();
            else if (history_.canRedo())
                history_.redo();
            break;
        }
    }

    // As the main window switches a guest and a reserve name.
    void switchEntries(int g, int r)
    {
        // Own copies, because both lines are still needed after they have left the list.
        const std::string guest(list_.guests()[size_t(g)]);
        const std::string reserve(list_.reserves()[size_t(r)]);
        StepGuard step(list_.history(), stepname::switchEntries(guestName(guest), reserve));
        // Both names leave before either is added, so neither stands in both lists at once and a
        // full reserve list has room again.
        list_.removeReserve(r);
        list_.removeGuest(g);
        list_.addReserve(guestName(guest));
        const std::string meal = guestMeal(guest);
        // The former reserve name takes over the guest's meal and table. A blank meal is passed as
        // -1 and is not looked up.
        list_.addGuest(column(reserve, 0, kNameWidth), isBlank(meal) ? -1 : exactMeal(meal), guestTable(guest));
    }

    // As the main window gives a dropped meal to a guest.
    void dropMeal(int g, int m)
    {
        const std::string line(list_.guests()[size_t(g)]);
        // A full meal is refused unless the guest already has it: removing that guest below frees
        // the place that the new line takes.
        if (list_.mealFull(m) && guestMeal(line) != mealName(list_.meals()[size_t(m)]))
            return;
        const std::string meal = mealName(list_.meals()[size_t(m)]);
        StepGuard step(list_.history(), stepname::giveMeal(meal, guestName(line)));
        list_.removeGuest(g);
        list_.addGuest(guestName(line), exactMeal(meal), guestTable(line));
    }

    // Looks first for a meal equal to the field letter for letter at full width, and uses findMeal
    // only when there is none. The meal keeps its position even if findMeal would settle on
    // another line.
    int exactMeal(const std::string &field) const
    {
        for (size_t m = 0; m < list_.meals().size(); ++m) {
            if (mealName(list_.meals()[m]) == fitText(field, kMealWidth))
                return int(m);
        }
        return list_.findMeal(field);
    }

    GuestList &list() { return list_; }

private:
    // The order of these members matters: history_ and rules_ are built on list_ and edit_, which
    // must come before them.
    std::mt19937 rng_;
    GuestList list_;
    EditHistory history_;
    EditState edit_;
    EntryRules rules_;
};

// Entry 0 of a table record is the number of entries in use. With 2 there, entries 1 and 2 are
// compared and the rest is ignored, since leftovers beyond the count carry no meaning. Tables
// count from 1.
bool sameMeaningfulIndex(const ListState &a, const ListState &b)
{
    for (int t = 1; t <= kTableRecords; ++t) {
        const TableRecord &x = a.table(t), &y = b.table(t);
        if (x[0] != y[0] || !std::equal(x.begin() + 1, x.begin() + 1 + x[0], y.begin() + 1))
            return false;
    }
    return true;
}

// Turns the lines into strings that QCOMPARE can print when they differ. Latin-1 gives one
// character for each byte, so no difference is lost.
template <typename Lines> QStringList lines(const Lines &list)
{
    QStringList out;
    for (const auto &l : list)
        out << QString::fromLatin1(l.data(), qsizetype(l.size()));
    return out;
}

} // namespace

class TestEditSaveOpen : public QObject {
    Q_OBJECT
private slots:
    void reopenedListIsTheListHeld_data();
    void reopenedListIsTheListHeld();
};

void TestEditSaveOpen::reopenedListIsTheListHeld_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    for (unsigned seed : {1u, 20261222u, 424242u})
        QTest::addRow("seed %u", seed) << seed << 20000;
}

void TestEditSaveOpen::reopenedListIsTheListHeld()
{
    QFETCH(unsigned, seed);
    QFETCH(int, steps);
    Run run(seed);
    GuestList &list = run.list();
    int reopened = 0, mostGuests = 0, nextSave = 1;
    for (int i = 1; i <= steps; ++i) {
        run.step();
        mostGuests = std::max(mostGuests, list.guestCount());
        if (i < nextSave)
            continue;
        // The next save comes 3 to 8 steps later: after one at step 1, at step 4 to 9.
        nextSave = i + 3 + run.pick(6);

        // Checked before writing, so that a fault left by an edit is not blamed on the writer or
        // reader.
        QVERIFY2(derivedDataConsistent(list.state()), qPrintable(QStringLiteral("step %1").arg(i)));
        const std::string bytes = ListFileWriter().toBytes(list.state());
        QVERIFY(!bytes.empty());
        ListFileReader reader;
        QVERIFY2(reader.read(bytes), reader.errorString().c_str());
        QVERIFY2(!reader.repaired(), qPrintable(QStringLiteral("the list saved at step %1 needed repair").arg(i)));
        const ListState &held = list.state(), &read = reader.state();
        QCOMPARE(lines(read.guests), lines(held.guests));
        QCOMPARE(lines(read.reserves), lines(held.reserves));
        QCOMPARE(lines(read.meals), lines(held.meals));
        QCOMPARE(read.guestCount, held.guestCount);
        QCOMPARE(read.tablesInUse, held.tablesInUse);
        QCOMPARE(read.guestsWithMeal, held.guestsWithMeal);
        QCOMPARE(read.guestsWithoutTable, held.guestsWithoutTable);
        QCOMPARE(read.guestsWithoutMeal, held.guestsWithoutMeal);
        QCOMPARE(read.listHeading, held.listHeading);
        QVERIFY(sameMeaningfulIndex(read, held));
        // Usually the window opens what it saved and goes on from there.
        if (run.chance(70)) {
            // Later steps then edit the list as read from the bytes. The references held and read
            // must not be used after this point.
            list.replaceAll(reader.takeState());
            ++reopened;
        }
    }
    qInfo("%d steps, %d re-opens, up to %d guests", steps, reopened, mostGuests);
}

QTEST_APPLESS_MAIN(TestEditSaveOpen)
#include "test_editsaveopen.moc"
