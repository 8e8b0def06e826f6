#include "import/ImportStep.h"

#include "model/EditHistory.h"
#include "model/StepNames.h"

#include "import/ImportPlan.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace corv {

namespace {

bool lineLess(std::string_view a, std::string_view b)
{
    return compareLines(a, b) < 0;
}

// The new lines sorted once and merged into the sorted list.
void mergeIn(LineList &lines, LineList added)
{
    // A file in list order (an export) needs no sorting.
    if (!std::is_sorted(added.begin(), added.end(), lineLess))
        sortLines(added);
    if (lines.empty()) {
        lines = std::move(added);
        return;
    }
    // Equal lines: those already in the list first.
    LineList merged;
    size_t characters = 0;
    for (std::string_view l : lines)
        characters += l.size();
    for (std::string_view l : added)
        characters += l.size();
    merged.reserve(lines.size() + added.size(), characters);
    size_t i = 0, k = 0;
    while (i < lines.size() || k < added.size()) {
        if (k == added.size() || (i < lines.size() && !lineLess(added[k], lines[i])))
            merged.push_back(lines[i++]);
        else
            merged.push_back(added[k++]);
    }
    lines = std::move(merged);
}

// Counters, meal counts and the table index from the lines, in one pass.
void countFromLines(ListState &s)
{
    s.guestCount = int(s.guests.size());
    s.guestsWithMeal = s.guestsWithoutMeal = s.guestsWithoutTable = s.tablesInUse = 0;
    for (int t = 1; t <= kTableRecords; ++t)
        s.table(t)[0] = 0;
    std::vector<int> served(s.meals.size(), 0);
    // A meal field is compared as two words and a half: a long list names the
    // same few meals again and again.
    struct Field {
        uint64_t a = 0, b = 0;
        uint32_t c = 0;
        bool operator==(const Field &o) const { return a == o.a && b == o.b && c == o.c; }
    };
    static_assert(kMealWidth == 20);
    auto fieldOf = [](const char *p) {
        Field f;
        std::memcpy(&f.a, p, 8);
        std::memcpy(&f.b, p + 8, 8);
        std::memcpy(&f.c, p + 16, 4);
        return f;
    };
    std::vector<Field> fields;
    for (std::string_view m : s.meals) {
        const std::string name = mealName(m);
        fields.push_back(fieldOf(name.data()));
    }
    for (size_t p = 0; p < s.guests.size(); ++p) {
        const std::string_view line = s.guests[p];
        // A line of full width holds its meal field whole; a shorter one is padded.
        // A field whose first character is no blank is no blank field.
        const std::string meal = line.size() >= size_t(kGuestLineWidth) ? std::string() : guestMeal(line);
        const char *field = meal.empty() ? line.data() + kMealColumn : meal.data();
        if (field[0] == ' ' && isBlank(std::string_view(field, size_t(kMealWidth)))) {
            ++s.guestsWithoutMeal;
        } else {
            ++s.guestsWithMeal;
            const Field f = fieldOf(field);
            for (size_t m = 0; m < fields.size(); ++m) {
                if (fields[m] == f) {
                    ++served[m];
                    break;
                }
            }
        }
        // The table field of a full-width line read in place: one or two digits, or blanks.
        int t = 0;
        const char tens = line.size() >= size_t(kGuestLineWidth) ? line[kTableColumn] : '\0';
        const char units = line.size() >= size_t(kGuestLineWidth) ? line[kTableColumn + 1] : '\0';
        if (units >= '0' && units <= '9' && (tens == ' ' || (tens >= '0' && tens <= '9')))
            t = (tens == ' ' ? 0 : tens - '0') * 10 + (units - '0');
        else
            t = guestTable(line);
        if (t >= 1 && t <= kMaxTable) {
            TableRecord &rec = s.table(t);
            rec[0] = int16_t(rec[0] + 1);
            rec[size_t(rec[0])] = int16_t(p);
        } else {
            ++s.guestsWithoutTable;
        }
    }
    for (int t = 1; t <= kMaxTable; ++t)
        s.tablesInUse += s.table(t)[0] > 0 ? 1 : 0;
    for (size_t m = 0; m < s.meals.size(); ++m) {
        if (mealCount(s.meals[m]) != served[m])
            s.meals.set(m, makeMealLine(mealName(s.meals[m]), served[m]));
    }
}

} // namespace

void applyImport(GuestList &list, ImportPlan &&plan)
{
    if (plan.empty())
        return;
    ListState state = list.state();

    LineList meals;
    for (const std::string &meal : plan.newMeals)
        meals.push_back(makeMealLine(meal, 0));
    mergeIn(state.meals, std::move(meals));

    const int added = int(plan.guests.size() + plan.reserves.size());
    mergeIn(state.guests, std::move(plan.guests));

    LineList reserves;
    for (std::string_view name : plan.reserves)
        reserves.push_back(makeReserveLine(name));
    mergeIn(state.reserves, std::move(reserves));

    countFromLines(state);
    // One step of the history: undo takes the whole import back.
    StepGuard step(list.history(), stepname::importGuests(added));
    list.replaceLines(std::move(state));
}

void applyImport(GuestList &list, const ImportPlan &plan)
{
    applyImport(list, ImportPlan(plan));
}

void applyImport(TablePlan &tablePlan, ImportPlan &&plan)
{
    GuestList &list = tablePlan.list();
    if (plan.empty())
        return;
    std::vector<std::vector<std::string>> parties = std::move(plan.parties);
    const int added = int(plan.guests.size() + plan.reserves.size());
    // The outer step names the whole: undo takes guests and parties back together.
    StepGuard step(list.history(), stepname::importGuests(added));
    applyImport(list, std::move(plan));
    if (parties.empty())
        return;
    PlanWishes wishes = tablePlan.wishes();
    for (auto &party : parties)
        wishes.parties.push_back(std::move(party));
    tablePlan.setWishes(std::move(wishes), stepname::importGuests(added));
}

} // namespace corv
