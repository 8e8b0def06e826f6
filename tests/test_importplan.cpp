// The import planner takes quick paths (text that types as it stands, meal texts
// worked out once, keys looked up and inserted in one go). On any rows it must
// give the plan a plain reading of the entry rules gives: every text through the
// transliterator and the key filter, keys compared as comparisonKey makes them.
#include "import/CsvTable.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"
#include "import/ImportTexts.h"
#include "import/PlainLetters.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/NameKeyFilter.h"
#include "ui/entry/TableText.h"

#include <QTest>

#include <array>
#include <map>
#include <random>
#include <set>

using namespace corv;

namespace {

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The rules read row by row, the slow and obvious way.
class PlainPlanner {
public:
    // Copies the list's keys, meals, seats and counts, so each row is judged against the list plus
    // the rows accepted before it. The table and columns are held by reference and must outlive
    // the planner.
    PlainPlanner(const GuestList &list, const CsvTable &table, const ImportColumns &columns, char separator)
        : table_(table), columns_(columns), separator_(separator)
    {
        for (std::string_view line : list.guests())
            guestKeys_.insert(comparisonKey(guestName(line)));
        for (std::string_view line : list.reserves())
            reserveKeys_.insert(comparisonKey(line));
        // The meal's text is kept beside its key because a guest row shows the meal as the list
        // spells it: a row asking for FISH comes out with Fish.
        for (std::string_view line : list.meals())
            meals_[comparisonKey(mealName(line))] = Meal{std::string(mealName(line)), mealCount(line)};
        for (int t = 1; t <= kMaxTable; ++t)
            seated_[size_t(t)] = list.guestsAtTable(t);
        guests_ = list.guestCount();
        reserves_ = list.reserveCount();
        mealsOnOffer_ = list.mealsOnOffer();
    }

    // Puts the lines in the order describe uses, since the two results are compared line by line.
    // Planning fills the keys and counts, so a second call would start from a list already
    // changed.
    QStringList run()
    {
        for (size_t i = columns_.headerRow ? 1 : 0; i < table_.rowCount(); ++i)
            planRow(table_.row(i));
        return guestsOut_ + reservesOut_ + mealsOut_ + notesOut_ +
               QStringList{QStringLiteral("rows %1 refused %2 changed %3 meal rows %4")
                               .arg(dataRows_)
                               .arg(refused_)
                               .arg(changed_)
                               .arg(mealRows_)};
    }

private:
    struct Meal {
        std::string field;
        int count = 0;
    };

    // Takes one blank off either end per pass until none is left, so mixed runs go too. A no-break
    // space is the two bytes C2 A0 in UTF-8 and has to go as a pair. Blanks inside the text stay.
    static std::string trimmedField(std::string text)
    {
        for (;;) {
            if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
                text.erase(0, 1);
            else if (text.rfind("\xC2\xA0", 0) == 0)
                text.erase(0, 2);
            else if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
                text.pop_back();
            else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\xC2\xA0") == 0)
                text.erase(text.size() - 2);
            else
                return text;
        }
    }

    std::string field(const CsvRow &row, int column) const
    {
        // A negative column, or one past the end of a short row, reads as an empty cell.
        if (column < 0 || column >= int(row.size()))
            return {};
        std::string text = trimmedField(std::string(row[size_t(column)]));
        // The apostrophe goes when =, +, - or @ follows it, so '=Sum becomes =Sum while 'Neil
        // keeps its mark. This comes after trimming, so blanks before the apostrophe do not hide
        // it.
        if (text.size() >= 2 && text[0] == '\'' && std::string("=+-@").find(text[1]) != std::string::npos)
            text.erase(0, 1);
        return text;
    }

    std::string typed(const std::string &text, char list) const
    {
        // Transliterates first, because the key filter discards bytes outside ASCII and would lose
        // the letter altogether. The whole text is filtered as if pasted into an empty field, and
        // the trim then takes off a blank the filter let through at an end.
        return trimmed(NameKeyFilter(list).filterInsertion({}, letters_.plain(text), {}));
    }

    static std::string taken(const char *pattern, const std::string &value)
    {
        std::string s(pattern);
        return s.replace(s.find("%1"), 2, value);
    }

    // Writes the row's cells untrimmed, joined by the separator. Refusals are counted here, but
    // changed rows are counted in planRow, since one row can write several change notes.
    void note(const CsvRow &row, const std::string &reason, bool refused)
    {
        std::string text;
        for (size_t i = 0; i < row.size(); ++i)
            text += (i ? std::string(1, separator_) : std::string()) + std::string(row[i]);
        // The three texts go into a single arg call, which fills them in one pass; chained calls
        // would take a %1 in a cell's text for a placeholder.
        notesOut_ << QStringLiteral("note %1 %2 %3 | %4")
                         .arg(row.number)
                         .arg(refused ? "refused" : "changed", q(reason), q(text));
        refused_ += refused ? 1 : 0;
    }

    // The new meal starts at 0, and planRow counts the guest who brought it in afterwards. The
    // stored field is fitted to kMealWidth to match the padded meal field of a guest line.
    void addMeal(const std::string &name)
    {
        ++mealsOnOffer_;
        mealsOut_ << QStringLiteral("new meal %1").arg(q(name));
        meals_[comparisonKey(name)] = Meal{fitText(name, kMealWidth), 0};
    }

    // The order of the checks is part of the result: a row with several faults is refused for the
    // first one met. Keys, seats and meals change after the last check, so a refused row leaves
    // none of them behind for later rows.
    void planRow(const CsvRow &row)
    {
        using namespace entrytext;
        ++dataRows_;
        const std::string list = field(row, columns_.list);
        // An empty cell means a guest; otherwise the first letter decides in either case, so R, r
        // and Reserve agree. The cast matters because tolower is undefined for a negative char,
        // which a non-ASCII byte can be.
        const char kind = list.empty() ? 'g' : char(std::tolower(static_cast<unsigned char>(list[0])));
        if (kind != 'g' && kind != 'r' && kind != 'm')
            return note(row, importtext::kUnknownList, true);
        if (kind == 'm') {
            const std::string given = field(row, columns_.meal);
            const std::string name = typed(given, 'm');
            if (name.size() < 3 || name.size() > size_t(kMealWidth))
                return note(row, kMealLength, true);
            if (meals_.count(comparisonKey(name)))
                return note(row, kInMealList, true);
            if (mealsOnOffer_ >= kMaxMeals)
                return note(row, importtext::kMealListFull, true);
            addMeal(name);
            ++mealRows_;
            if (name != given) {
                ++changed_;
                note(row, taken(importtext::kMealTakenAs, name), false);
            }
            return;
        }
        const bool guest = kind == 'g';
        if (guest && guests_ >= kMaxGuests)
            return note(row, kGuestListFull, true);
        if (!guest && reserves_ >= kMaxReserves)
            return note(row, importtext::kReserveListFull, true);

        std::string given;
        if (columns_.name != ImportColumns::kNone) {
            given = field(row, columns_.name);
        } else {
            std::string a = field(row, columns_.firstName);
            std::string b = field(row, columns_.lastName);
            if (columns_.lastNameFirst)
                std::swap(a, b);
            // With one part empty no blank is added; typed would trim it off again, and the row
            // would be noted as changed for a blank the file never had.
            given = a.empty() || b.empty() ? a + b : a + ' ' + b;
        }
        const std::string name = typed(given, guest ? 'g' : 'r');
        if (name.size() < 3 || name.size() > size_t(kNameWidth))
            return note(row, kNameLength, true);
        // Changes wait here until the row is accepted, so a refused row gets its reason and no
        // change notes.
        std::vector<std::string> changes;
        if (name != given)
            changes.push_back(taken(importtext::kNameTakenAs, name));

        int table = 0;
        // Points into meals_ itself, so raising the count below is seen by later rows.
        Meal *meal = nullptr;
        std::string newMeal;
        const std::string tableText = field(row, columns_.table);
        const std::string mealText = field(row, columns_.meal);
        if (guest) {
            if (!readTableText(tableText, table))
                return note(row, kBadTable, true);
            // Table 0 stands for no table and has no limit. The index relies on readTableText
            // yielding no number above kMaxTable.
            if (table > 0 && seated_[size_t(table)] >= kTableCapacity)
                return note(row, kTableFull, true);
            if (!mealText.empty()) {
                const std::string mealName = typed(mealText, 'm');
                if (mealName.size() < 3 || mealName.size() > size_t(kMealWidth))
                    return note(row, kMealLength, true);
                auto it = meals_.find(comparisonKey(mealName));
                // A known meal is taken without a note even if the row spelled it differently; a
                // change of spelling is noted just for a new meal.
                if (it != meals_.end()) {
                    if (it->second.count >= kMaxMealGuests)
                        return note(row, kMealFull, true);
                    meal = &it->second;
                } else {
                    if (mealsOnOffer_ >= kMaxMeals)
                        return note(row, importtext::kMealListFull, true);
                    // Held by name for now: a guest refused below as a duplicate must not leave a
                    // new meal on the list.
                    newMeal = mealName;
                    if (mealName != mealText)
                        changes.push_back(taken(importtext::kMealTakenAs, mealName));
                }
            }
        } else if (!tableText.empty() || !mealText.empty()) {
            // The table and meal cells are not checked for a reserve name, so a table of x earns
            // this note instead of a refusal.
            changes.push_back(importtext::kReserveHasNoSeat);
        }

        // Guest and reserve rows alike are looked up in both sets, the reserve one first, so a
        // name found in both is refused as a reserve name.
        const std::string key = comparisonKey(name);
        if (reserveKeys_.count(key))
            return note(row, kInReserveList, true);
        if (guestKeys_.count(key))
            return note(row, kInGuestList, true);
        if (guest) {
            // addMeal has to run before the pointer is taken, as it puts in the entry with count 0
            // that this guest then raises to 1.
            if (!newMeal.empty()) {
                addMeal(newMeal);
                meal = &meals_[comparisonKey(newMeal)];
            }
            guestKeys_.insert(key);
            ++guests_;
            if (table > 0)
                ++seated_[size_t(table)];
            if (meal)
                ++meal->count;
            guestsOut_ << QStringLiteral("guest %1|%2|%3").arg(q(name), meal ? q(meal->field) : QString()).arg(table);
        } else {
            reserveKeys_.insert(key);
            ++reserves_;
            reservesOut_ << QStringLiteral("reserve %1").arg(q(name));
        }
        // Counts the row once, though a changed name and a changed meal write two notes.
        if (!changes.empty())
            ++changed_;
        for (const std::string &change : changes)
            note(row, change, false);
    }

    const CsvTable &table_;
    const ImportColumns &columns_;
    char separator_;
    PlainLetters letters_;
    std::set<std::string> guestKeys_, reserveKeys_;
    std::map<std::string, Meal> meals_;
    std::array<int, kMaxTable + 1> seated_{};
    int guests_ = 0, reserves_ = 0, mealsOnOffer_ = 0;
    int dataRows_ = 0, refused_ = 0, changed_ = 0, mealRows_ = 0;
    QStringList guestsOut_, reservesOut_, mealsOut_, notesOut_;
};

// The planner's plan in the same words.
QStringList describe(const ImportPlan &plan)
{
    QStringList out;
    // Guest lines hold padded fields, so the name is trimmed and a blank meal becomes an empty
    // text. A named meal keeps its padding, as the plain planner's field does.
    for (std::string_view g : plan.guests)
        out << QStringLiteral("guest %1|%2|%3")
                   .arg(q(trimmed(guestName(g))), isBlank(guestMeal(g)) ? QString() : q(guestMeal(g)))
                   .arg(guestTable(g));
    for (const std::string &r : plan.reserves)
        out << QStringLiteral("reserve %1").arg(q(r));
    for (const std::string &m : plan.newMeals)
        out << QStringLiteral("new meal %1").arg(q(m));
    for (const ImportNote &n : plan.notes)
        out << QStringLiteral("note %1 %2 %3 | %4")
                   .arg(n.row)
                   .arg(n.refused ? "refused" : "changed", q(n.reason), q(n.text));
    out << QStringLiteral("rows %1 refused %2 changed %3 meal rows %4")
               .arg(plan.dataRows)
               .arg(plan.refusedCount)
               .arg(plan.changedCount)
               .arg(plan.mealRows);
    return out;
}

} // namespace

class TestImportPlan : public QObject {
    Q_OBJECT
private slots:
    void quickPathsGiveThePlainPlan();
};

// Random rows over a list that already holds guests, reserve names and meals,
// with one table nearly full: case twins, letters to transliterate, blanks and
// no-break spaces around fields, separators the key filter drops, formula
// apostrophes, too short and too long texts, every list and table value.
void TestImportPlan::quickPathsGiveThePlainPlan()
{
    GuestList list;
    QVERIFY(list.addMeal("Fish", 0));
    QVERIFY(list.addMeal("Vegan", 0));
    QVERIFY(list.addReserve("Bo Ek"));
    std::vector<NewGuest> seated;
    seated.push_back({"Anna Berg", 0, 3});
    // Leaves two places at table 7: two more guests fit, and the next row asking for it is refused
    // as full.
    for (int i = 0; i < kTableCapacity - 2; ++i)
        seated.push_back({"Seated " + std::to_string(i), i % 2, 7});
    QCOMPARE(list.addGuests(seated), int(seated.size()));

    // Up to four of these make a name. Jo alone is too short, BO EK twins the reserve name already
    // held, and Bartholomew-Maximilian twice is past the 30 characters a name may have.
    const std::vector<std::string> names = {"Ann",        "ANN",         "ann",
                                            "Anna",       "anna berg",   "Zo\u00eb",
                                            "Zoe",        "ZO\u00cb",    "Bj\u00f6rk",
                                            "\u00c5sa",   "\u0141ukasz", "S\u00f8ren",
                                            "O'Neil",     "Mary-Ann",    "Berg",
                                            "BERG",       "Jo",          "A",
                                            "12",         "7",           "\u65e5\u672c",
                                            "\u03a9mega", "'=Sum",       "'-5",
                                            "'+x",        "'@me",        "\u00a0",
                                            " ",          "\t",          ",",
                                            "-",          "--",          "'",
                                            ".",          "&",           "\xff",
                                            "Seated 3",   "BO EK",       "Bartholomew-Maximilian"};
    const std::vector<std::string> joins = {"", " ", "  ", "-", "\t", ", ", "\u00a0"};
    const std::vector<std::string> meals = {
        "",           "",       "",       "Fish",   "FISH",           "fish",       " Fish ",
        "Cr\u00e8me", "Creme",  "Vegan",  "vegan!", "Meal 1",         "Meal 2",     "Meal 3",
        "Meal 4",     "Meal 5", "Meal 6", "Meal 7", "Meal 8",         "Meal 9",     "Meal 10",
        "Meal 11",    "Beef",   "Pork",   "Lamb",   "Duck",           "Tofu",       "Crab",
        "Dish",       "FYSH",   "Ve",     "'=Fish", "Zo\u00eb's Pie", "\u00a0Fish", "A very long meal name here"};
    const std::vector<std::string> tables = {"",   "",    "0",  "1",   "3",  "7", "7", "7",
                                             "99", "100", "-1", " 7 ", "7a", "x", "07"};
    const std::vector<std::string> lists = {"",  "",  "",     "Guest", "g", "guest",    "Reserve",
                                            "r", "R", "Meal", "m",     "x", " Reserve", "\u00a0g"};

    std::mt19937 random(20261222);
    const auto pick = [&](const std::vector<std::string> &from) { return from[random() % from.size()]; };
    const auto name = [&] {
        std::string text;
        const int pieces = int(random() % 5);
        for (int p = 0; p < pieces; ++p)
            text += (p ? pick(joins) : std::string()) + pick(names);
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        // Some files are mostly reserve names, to run past the reserve list's limit.
        const bool reserveHeavy = round % 4 == 3;
        CsvTable table;
        const int rows = 1 + int(random() % 300);
        int number = 0;
        for (int r = 0; r < rows; ++r) {
            // The six cells take the places the column numbers below point to: whole name 0, first
            // name 1, last name 2, meal 3, table 4, list 5.
            table.addField(name());
            table.addField(name());
            table.addField(name());
            table.addField(pick(meals));
            table.addField(pick(tables));
            table.addField(reserveHeavy && random() % 3 ? std::string("Reserve") : pick(lists));
            // Row numbers go up by 1 or 2, so a note giving the row's index instead of its number
            // would show.
            number += 1 + int(random() % 3 == 0); // blank rows between some
            table.endRow(number);
        }
        table.columns = 6;
        ImportColumns columns;
        if (random() % 3) {
            columns.name = 0;
        } else {
            columns.firstName = 1;
            columns.lastName = 2;
            columns.lastNameFirst = random() % 2;
        }
        columns.meal = random() % 5 ? 3 : ImportColumns::kNone;
        columns.table = random() % 5 ? 4 : ImportColumns::kNone;
        columns.list = random() % 5 ? 5 : ImportColumns::kNone;
        columns.headerRow = random() % 4 == 0;
        const char separator = ",;\t"[random() % 3];

        const QStringList quick = describe(planImport(list, table, columns, separator));
        const QStringList plain = PlainPlanner(list, table, columns, separator).run();
        if (quick != plain) {
            // QCOMPARE leaves the function at the first difference, so this loop reports the first
            // line that differs; the comparison after it catches a plan that is merely longer.
            for (qsizetype i = 0; i < std::min(quick.size(), plain.size()); ++i)
                QCOMPARE(quick[i], plain[i]);
        }
        QCOMPARE(quick, plain);
    }
}

QTEST_APPLESS_MAIN(TestImportPlan)
#include "test_importplan.moc"
