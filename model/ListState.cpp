#include "model/ListState.h"

#include "model/Lines.h"

#include <algorithm>

namespace corv {

std::vector<std::string> &ListState::lines(ListKind kind)
{
    switch (kind) {
    case ListKind::Guests:
        return guests;
    case ListKind::Reserves:
        return reserves;
    case ListKind::Meals:
        break;
    }
    return meals;
}

const std::vector<std::string> &ListState::lines(ListKind kind) const
{
    return const_cast<ListState *>(this)->lines(kind);
}

namespace {

bool lineLess(const std::string &a, const std::string &b)
{
    return compareLines(a, b) < 0;
}

// What the counters and index must be for the given (sorted) lines.
struct Derived {
    int tablesInUse = 0, guestsWithMeal = 0, guestsWithoutTable = 0, guestsWithoutMeal = 0;
    std::vector<int> mealCounts;
    std::array<std::vector<int16_t>, kTableRecords> seats;
    bool tableOverflow = false;
    bool mealOverflow = false; // a count that does not fit a meal line
};

// Position of the first meal line offering the meal field, or -1.
int offeredAt(const std::vector<std::string> &meals, const std::string &meal)
{
    for (size_t m = 0; m < meals.size(); ++m) {
        if (mealName(meals[m]) == meal)
            return int(m);
    }
    return -1;
}

Derived derive(const ListState &s)
{
    Derived d;
    d.mealCounts.assign(s.meals.size(), 0);
    for (size_t p = 0; p < s.guests.size(); ++p) {
        const std::string &g = s.guests[p];
        std::string meal = guestMeal(g);
        if (isBlank(meal)) {
            ++d.guestsWithoutMeal;
        } else {
            ++d.guestsWithMeal;
            const int m = offeredAt(s.meals, meal);
            if (m >= 0 && ++d.mealCounts[size_t(m)] > kMaxMealGuests)
                d.mealOverflow = true;
        }
        int t = guestTable(g);
        if (t >= 1 && t <= kMaxTable) {
            if (d.seats[size_t(t - 1)].size() < size_t(kTableCapacity))
                d.seats[size_t(t - 1)].push_back(int16_t(p));
            else
                d.tableOverflow = true;
        } else {
            ++d.guestsWithoutTable;
        }
    }
    for (const auto &seat : d.seats)
        d.tablesInUse += seat.empty() ? 0 : 1;
    return d;
}

} // namespace

void rebuildDerived(ListState &s)
{
    // A meal line without a name offers nothing: a guest's blank meal field means
    // no meal, so no guest can have it, and choosing it would count a meal nobody has.
    s.meals.erase(
        std::remove_if(s.meals.begin(), s.meals.end(), [](const std::string &m) { return isBlank(mealName(m)); }),
        s.meals.end());
    // Two meal lines of one name (a rename onto another meal could once make them)
    // become one: the guests keep their meal and its count is recomputed.
    for (size_t i = 0; i < s.meals.size(); ++i) {
        for (size_t j = s.meals.size() - 1; j > i; --j) {
            if (mealName(s.meals[j]) == mealName(s.meals[i]))
                s.meals.erase(s.meals.begin() + long(j));
        }
    }

    // A table field that is not a table number 1-99 as the list writes it is put
    // right: a number in range is rewritten, anything else means no table.
    for (auto &g : s.guests) {
        const std::string field = column(g, kTableColumn, 2);
        if (isBlank(field))
            continue;
        const int t = guestTable(g);
        const bool valid = t >= 1 && t <= kMaxTable;
        if (!valid || field != rightAlign(t, 2))
            g = makeGuestLine(guestName(g), guestMeal(g), valid ? t : 0);
    }

    // A guest's meal that no meal line offers gets its meal line back while there
    // is room; past ten meals the guest has no meal.
    for (auto &g : s.guests) {
        const std::string meal = guestMeal(g);
        if (isBlank(meal))
            continue;
        const bool offered =
            std::any_of(s.meals.begin(), s.meals.end(), [&](const std::string &m) { return mealName(m) == meal; });
        if (offered)
            continue;
        if (int(s.meals.size()) < kMaxMeals)
            s.meals.push_back(makeMealLine(meal, 0));
        else
            g = makeGuestLine(guestName(g), std::string(), guestTable(g));
    }

    for (auto *list : {&s.guests, &s.reserves, &s.meals})
        std::stable_sort(list->begin(), list->end(), lineLess);

    // Guests past a table's capacity lose their seat rather than overrun the index,
    // and guests past what a meal line can count lose their meal.
    Derived d = derive(s);
    if (d.tableOverflow || d.mealOverflow) {
        std::array<int, kTableRecords> seated{};
        std::vector<int> served(s.meals.size(), 0);
        for (auto &g : s.guests) {
            const int t = guestTable(g);
            const std::string meal = guestMeal(g);
            const int m = isBlank(meal) ? -1 : offeredAt(s.meals, meal);
            const bool unseat = t >= 1 && t <= kMaxTable && ++seated[size_t(t - 1)] > kTableCapacity;
            const bool unserve = m >= 0 && ++served[size_t(m)] > kMaxMealGuests;
            if (unseat || unserve)
                g = makeGuestLine(guestName(g), unserve ? std::string() : meal, unseat ? 0 : t);
        }
        std::stable_sort(s.guests.begin(), s.guests.end(), lineLess);
        d = derive(s);
    }

    s.guestCount = int(s.guests.size());
    s.tablesInUse = d.tablesInUse;
    s.guestsWithMeal = d.guestsWithMeal;
    s.guestsWithoutTable = d.guestsWithoutTable;
    s.guestsWithoutMeal = d.guestsWithoutMeal;
    for (size_t m = 0; m < s.meals.size(); ++m)
        s.meals[m] = makeMealLine(mealName(s.meals[m]), d.mealCounts[m]);
    for (int t = 1; t <= kTableRecords; ++t) {
        TableRecord &rec = s.table(t);
        const auto &seat = d.seats[size_t(t - 1)];
        rec[0] = int16_t(seat.size());
        std::copy(seat.begin(), seat.end(), rec.begin() + 1);
    }
}

bool derivedDataConsistent(const ListState &s)
{
    for (const auto *list : {&s.guests, &s.reserves, &s.meals}) {
        if (!std::is_sorted(list->begin(), list->end(), lineLess))
            return false;
    }
    for (size_t i = 0; i < s.meals.size(); ++i) {
        for (size_t j = i + 1; j < s.meals.size(); ++j) {
            if (mealName(s.meals[i]) == mealName(s.meals[j]))
                return false;
        }
    }
    Derived d = derive(s);
    if (d.tableOverflow || d.mealOverflow || s.guestCount != int(s.guests.size()) || s.tablesInUse != d.tablesInUse ||
        s.guestsWithMeal != d.guestsWithMeal || s.guestsWithoutTable != d.guestsWithoutTable ||
        s.guestsWithoutMeal != d.guestsWithoutMeal)
        return false;
    for (const auto &g : s.guests) {
        const std::string field = column(g, kTableColumn, 2);
        const int t = guestTable(g);
        if (!isBlank(field) && (t < 1 || t > kMaxTable || field != rightAlign(t, 2)))
            return false;
        const std::string meal = guestMeal(g);
        if (!isBlank(meal) &&
            std::none_of(s.meals.begin(), s.meals.end(), [&](const std::string &m) { return mealName(m) == meal; }))
            return false;
    }
    for (size_t m = 0; m < s.meals.size(); ++m) {
        if (isBlank(mealName(s.meals[m])) || s.meals[m] != makeMealLine(mealName(s.meals[m]), d.mealCounts[m]))
            return false;
    }
    for (int t = 1; t <= kTableRecords; ++t) {
        const TableRecord &rec = s.table(t);
        const auto &seat = d.seats[size_t(t - 1)];
        if (rec[0] != int16_t(seat.size()) || !std::equal(seat.begin(), seat.end(), rec.begin() + 1))
            return false;
    }
    return true;
}

} // namespace corv
