#include "import/ImportStep.h"

#include "model/EditHistory.h"
#include "model/StepNames.h"

#include "import/ImportPlan.h"
#include "model/GuestList.h"
#include "model/Lines.h"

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
    // The first eight characters of each meal field tell the meals apart at once,
    // mostly; the whole field is compared only where they agree.
    auto head = [](std::string_view field) {
        uint64_t h = 0;
        std::memcpy(&h, field.data(), std::min<size_t>(field.size(), 8));
        return h;
    };
    std::vector<std::string_view> fields;
    std::vector<uint64_t> heads;
    for (std::string_view m : s.meals) {
        fields.push_back(std::string_view(m).substr(0, kMealWidth));
        heads.push_back(head(fields.back()));
    }
    for (size_t p = 0; p < s.guests.size(); ++p) {
        const std::string_view line = s.guests[p];
        const std::string_view meal = line.substr(std::min<size_t>(line.size(), kMealColumn), kMealWidth);
        if (isBlank(meal)) {
            ++s.guestsWithoutMeal;
        } else {
            ++s.guestsWithMeal;
            const uint64_t h = head(meal);
            for (size_t m = 0; m < fields.size(); ++m) {
                if (heads[m] == h && fields[m] == meal) {
                    ++served[m];
                    break;
                }
            }
        }
        const int t = guestTable(line);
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

void applyImport(GuestList &list, const ImportPlan &plan)
{
    if (plan.empty())
        return;
    ListState state = list.state();

    LineList meals;
    for (const std::string &meal : plan.newMeals)
        meals.push_back(makeMealLine(meal, 0));
    mergeIn(state.meals, std::move(meals));

    LineList guests;
    guests.reserve(plan.guests.size(), plan.guests.size() * size_t(kGuestLineWidth));
    std::string line;
    for (const PlannedGuest &g : plan.guests) {
        writeGuestLine(line, g.name, g.meal < 0 ? std::string_view() : plan.mealFields[size_t(g.meal)], g.table);
        guests.push_back(line);
    }
    mergeIn(state.guests, std::move(guests));

    LineList reserves;
    for (std::string_view name : plan.reserves)
        reserves.push_back(makeReserveLine(name));
    mergeIn(state.reserves, std::move(reserves));

    countFromLines(state);
    // One step of the history: undo takes the whole import back.
    StepGuard step(list.history(), stepname::importGuests(int(plan.guests.size() + plan.reserves.size())));
    list.replaceLines(std::move(state));
}

} // namespace corv
