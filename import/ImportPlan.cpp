#include "import/ImportPlan.h"

#include "import/ImportTexts.h"
#include "import/PlainLetters.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/NameKeyFilter.h"
#include "ui/entry/TableText.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace corv {

namespace {

std::string_view trimmedField(std::string_view text)
{
    // Blanks, tabs and the no-break space a spreadsheet may leave around a value.
    auto blankAt = [&](size_t i, bool fromEnd) {
        if (text[i] == ' ' || text[i] == '\t')
            return size_t(1);
        if (!fromEnd && i + 1 < text.size() && text.substr(i, 2) == "\xC2\xA0")
            return size_t(2);
        if (fromEnd && i >= 1 && text.substr(i - 1, 2) == "\xC2\xA0")
            return size_t(2);
        return size_t(0);
    };
    while (!text.empty()) {
        const size_t n = blankAt(0, false);
        if (!n)
            break;
        text.remove_prefix(n);
    }
    while (!text.empty()) {
        const size_t n = blankAt(text.size() - 1, true);
        if (!n)
            break;
        text.remove_suffix(n);
    }
    return text;
}

std::string replaceArg(const char *pattern, const std::string &value)
{
    std::string s(pattern);
    const size_t at = s.find("%1");
    if (at != std::string::npos)
        s.replace(at, 2, value);
    return s;
}

// True when the key filter would keep every character: letters, digits and
// single separators, no blank at either end (the common case, taken quickly).
bool typesAsItIs(std::string_view text, char list)
{
    const NameKeyFilter filter(list);
    bool afterSeparator = true;
    for (char c : text) {
        if (NameKeyFilter::isOrdinary(c)) {
            afterSeparator = false;
        } else if (filter.isSeparator(c) && !afterSeparator) {
            afterSeparator = true;
        } else {
            return false;
        }
    }
    return !afterSeparator || text.empty();
}

enum class Target { Guest, Reserve, Meal, Unknown };

Target targetOf(std::string_view text)
{
    if (text.empty())
        return Target::Guest;
    switch (text[0]) {
    case 'g':
    case 'G':
        return Target::Guest;
    case 'r':
    case 'R':
        return Target::Reserve;
    case 'm':
    case 'M':
        return Target::Meal;
    default:
        return Target::Unknown;
    }
}

class Planner {
public:
    Planner(const GuestList &list, const CsvTable &table, const ImportColumns &columns, char separator)
        : list_(list), table_(table), columns_(columns), separator_(separator)
    {
        guestKeys_.reserve(list.guests().size() + table.rows.size());
        plan_.guests.reserve(table.rows.size());
        for (const std::string &line : list.guests())
            guestKeys_.insert(comparisonKey(guestName(line)));
        for (const std::string &line : list.reserves())
            reserveKeys_.insert(comparisonKey(line));
        for (const std::string &line : list.meals())
            meals_.emplace(comparisonKey(mealName(line)), Meal{mealName(line), mealCount(line), -1});
        for (int t = 1; t <= kMaxTable; ++t)
            seated_[size_t(t)] = list.guestsAtTable(t);
        guests_ = list.guestCount();
        reserves_ = list.reserveCount();
        mealsOnOffer_ = list.mealsOnOffer();
    }

    ImportPlan run(const ImportProgress &progress)
    {
        const size_t first = columns_.headerRow ? 1 : 0;
        const int total = int(table_.rows.size() - std::min(first, table_.rows.size()));
        for (size_t i = first; i < table_.rows.size(); ++i) {
            if (progress && (i - first) % 1024 == 0 && !progress(int(i - first), total)) {
                plan_.cancelled = true;
                break;
            }
            planRow(int(i));
        }
        return std::move(plan_);
    }

private:
    struct Meal {
        std::string name; // the meal field, 20 characters
        int count = 0;
        int field = -1; // into plan_.mealFields once a guest has it
    };

    std::string_view field(const CsvRow &row, int column) const
    {
        if (column < 0 || column >= int(row.fields.size()))
            return {};
        std::string_view text = trimmedField(row.fields[size_t(column)]);
        // The apostrophe a spreadsheet (or our export) puts before a cell that
        // would otherwise be a formula is not part of the text.
        if (text.size() >= 2 && text[0] == '\'' && std::string_view("=+-@").find(text[1]) != std::string_view::npos)
            text.remove_prefix(1);
        return text;
    }

    std::string nameText(const CsvRow &row) const
    {
        if (columns_.name != ImportColumns::kNone)
            return std::string(field(row, columns_.name));
        std::string_view a = field(row, columns_.firstName);
        std::string_view b = field(row, columns_.lastName);
        if (columns_.lastNameFirst)
            std::swap(a, b);
        std::string joined(a);
        if (!a.empty() && !b.empty())
            joined.push_back(' ');
        joined += b;
        return joined;
    }

    // The text as the field would hold it had it been typed: plain letters, then
    // the key filter, leading and trailing blanks dropped.
    std::string typed(std::string_view text, char list) const
    {
        if (typesAsItIs(text, list))
            return std::string(text);
        const std::string plain = letters_.plain(text);
        return trimmed(NameKeyFilter(list).filterInsertion({}, plain, {}));
    }

    void note(int index, std::string reason, bool refused)
    {
        const CsvRow &row = table_.rows[size_t(index)];
        ImportNote n;
        n.row = row.number;
        n.rowIndex = index;
        for (size_t i = 0; i < row.fields.size(); ++i) {
            if (i)
                n.text.push_back(separator_);
            n.text += row.fields[i];
        }
        n.reason = std::move(reason);
        n.refused = refused;
        if (refused)
            ++plan_.refusedCount;
        plan_.notes.push_back(std::move(n));
    }

    void refuse(int index, const char *message) { note(index, message, true); }

    void planRow(int index)
    {
        using namespace entrytext;
        const CsvRow &row = table_.rows[size_t(index)];
        ++plan_.dataRows;
        const Target target = targetOf(field(row, columns_.list));
        if (target == Target::Unknown)
            return refuse(index, importtext::kUnknownList);
        if (target == Target::Meal)
            return planMealRow(index, row);

        const bool guest = target == Target::Guest;
        if (guest && guests_ >= kMaxGuests)
            return refuse(index, kGuestListFull);
        if (!guest && reserves_ >= kMaxReserves)
            return refuse(index, importtext::kReserveListFull);

        const std::string given = nameText(row);
        const std::string name = typed(given, guest ? 'g' : 'r');
        if (name.size() < 3 || name.size() > size_t(kNameWidth))
            return refuse(index, kNameLength);

        std::vector<std::string> changes;
        if (name != given)
            changes.push_back(replaceArg(importtext::kNameTakenAs, name));

        int table = 0;
        Meal *meal = nullptr;
        std::string newMeal;
        const std::string_view tableText = field(row, columns_.table);
        const std::string_view mealText = field(row, columns_.meal);
        if (guest) {
            if (!readTableText(tableText, table))
                return refuse(index, kBadTable);
            if (table > 0 && seated_[size_t(table)] >= kTableCapacity)
                return refuse(index, kTableFull);
            if (!mealText.empty()) {
                const std::string mealName = typed(mealText, 'm');
                if (mealName.size() < 3 || mealName.size() > size_t(kMealWidth))
                    return refuse(index, kMealLength);
                auto it = meals_.find(comparisonKey(mealName));
                if (it != meals_.end()) {
                    if (it->second.count >= kMaxMealGuests)
                        return refuse(index, kMealFull);
                    meal = &it->second;
                } else {
                    if (mealsOnOffer_ >= kMaxMeals)
                        return refuse(index, importtext::kMealListFull);
                    newMeal = mealName;
                    if (mealName != mealText)
                        changes.push_back(replaceArg(importtext::kMealTakenAs, mealName));
                }
            }
        } else if (!tableText.empty() || !mealText.empty()) {
            changes.push_back(importtext::kReserveHasNoSeat);
        }

        const std::string key = comparisonKey(name);
        if (reserveKeys_.count(key))
            return refuse(index, kInReserveList);
        if (guestKeys_.count(key))
            return refuse(index, kInGuestList);

        if (!guest) {
            reserveKeys_.insert(key);
            ++reserves_;
            plan_.reserves.push_back(name);
        } else {
            if (!newMeal.empty())
                meal = addMeal(newMeal);
            guestKeys_.insert(key);
            ++guests_;
            if (table > 0)
                ++seated_[size_t(table)];
            int mealField = -1;
            if (meal) {
                ++meal->count;
                if (meal->field < 0) {
                    meal->field = int(plan_.mealFields.size());
                    plan_.mealFields.push_back(meal->name);
                }
                mealField = meal->field;
            }
            plan_.guests.push_back(PlannedGuest{name, mealField, table});
        }
        if (!changes.empty())
            ++plan_.changedCount;
        for (std::string &change : changes)
            note(index, std::move(change), false);
    }

    Meal *addMeal(const std::string &name)
    {
        ++mealsOnOffer_;
        plan_.newMeals.push_back(name);
        return &meals_.emplace(comparisonKey(name), Meal{fitText(name, kMealWidth), 0, -1}).first->second;
    }

    void planMealRow(int index, const CsvRow &row)
    {
        using namespace entrytext;
        const std::string_view given = field(row, columns_.meal);
        const std::string name = typed(given, 'm');
        if (name.size() < 3 || name.size() > size_t(kMealWidth))
            return refuse(index, kMealLength);
        if (meals_.count(comparisonKey(name)))
            return refuse(index, kInMealList);
        if (mealsOnOffer_ >= kMaxMeals)
            return refuse(index, importtext::kMealListFull);
        addMeal(name);
        ++plan_.mealRows;
        if (name != given) {
            ++plan_.changedCount;
            note(index, replaceArg(importtext::kMealTakenAs, name), false);
        }
    }

    const GuestList &list_;
    const CsvTable &table_;
    const ImportColumns &columns_;
    char separator_;
    PlainLetters letters_;
    ImportPlan plan_;
    std::unordered_set<std::string> guestKeys_;
    std::unordered_set<std::string> reserveKeys_;
    std::unordered_map<std::string, Meal> meals_; // by comparison key
    std::array<int, kMaxTable + 1> seated_{};
    int guests_ = 0;
    int reserves_ = 0;
    int mealsOnOffer_ = 0;
};

} // namespace

ImportPlan planImport(const GuestList &list, const CsvTable &table, const ImportColumns &columns, char separator,
                      const ImportProgress &progress)
{
    return Planner(list, table, columns, separator).run(progress);
}

} // namespace corv
