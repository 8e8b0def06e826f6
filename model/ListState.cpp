#include "model/ListState.h"

#include "model/Lines.h"

#include <algorithm>

namespace corv {

LineList &ListState::lines(ListKind kind)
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

const LineList &ListState::lines(ListKind kind) const
{
    return const_cast<ListState *>(this)->lines(kind);
}

namespace {

bool lineLess(std::string_view a, std::string_view b)
{
    return compareLines(a, b) < 0;
}

// The first eight bytes of a line with ASCII letters folded, as one number whose
// order never contradicts compareLines (a shorter line pads with 0).
uint64_t foldedPrefix(std::string_view line)
{
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i) {
        unsigned char c = i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        key = (key << 8) | c;
    }
    return key;
}

// A fixed-width field of a line without copying it: the line's own bytes when
// they cover the field, else a blank-padded copy in `buf` (at least `width` long).
std::string_view fieldOf(std::string_view line, size_t from, size_t width, char *buf)
{
    if (line.size() >= from + width)
        return line.substr(from, width);
    std::fill(buf, buf + width, ' ');
    if (line.size() > from)
        std::copy(line.begin() + long(from), line.end(), buf);
    return {buf, width};
}

// The meal field of a guest line (columns 34-53).
struct MealField {
    char buf[kMealWidth];
    std::string_view text;
    explicit MealField(std::string_view line) : text(fieldOf(line, kMealColumn, kMealWidth, buf)) {}
};

// The table field of a guest line (columns 57-58) and its value.
struct TableField {
    char buf[2];
    std::string_view text;
    int value;
    explicit TableField(std::string_view line)
        : text(fieldOf(line, kTableColumn, 2, buf)), value(int(leadingNumber(text)))
    {}
    bool blank() const { return text[0] == ' ' && text[1] == ' '; }
    // A table number 1-99 written as the list writes it: right-aligned in two columns.
    bool canonical() const
    {
        if (value < 1 || value > kMaxTable)
            return false;
        const char tens = value < 10 ? ' ' : char('0' + value / 10);
        return text[0] == tens && text[1] == char('0' + value % 10);
    }
};

// The meal names on offer, read once.
std::vector<std::string> mealNames(const LineList &meals)
{
    std::vector<std::string> names;
    names.reserve(meals.size());
    for (const auto &m : meals)
        names.push_back(mealName(m));
    return names;
}

// Position of the first meal name equal to the meal field, or -1.
int offeredAt(const std::vector<std::string> &names, std::string_view meal)
{
    for (size_t m = 0; m < names.size(); ++m) {
        if (names[m] == meal)
            return int(m);
    }
    return -1;
}

// What the counters and index must be for the given (sorted) lines.
struct Derived {
    int tablesInUse = 0, guestsWithMeal = 0, guestsWithoutTable = 0, guestsWithoutMeal = 0;
    std::vector<int> mealCounts;
    std::array<std::vector<int16_t>, kTableRecords> seats;
    bool tableOverflow = false;
    bool mealOverflow = false;  // a count that does not fit a meal line
    bool unofferedMeal = false; // a guest's meal that no meal line offers
    bool oddTableField = false; // a table field that is not blank nor a table number 1-99
};

Derived derive(const ListState &s)
{
    Derived d;
    const std::vector<std::string> names = mealNames(s.meals);
    d.mealCounts.assign(s.meals.size(), 0);
    for (size_t p = 0; p < s.guests.size(); ++p) {
        const std::string_view g = s.guests[p];
        const MealField meal(g);
        if (isBlank(meal.text)) {
            ++d.guestsWithoutMeal;
        } else {
            ++d.guestsWithMeal;
            const int m = offeredAt(names, meal.text);
            if (m < 0)
                d.unofferedMeal = true;
            else if (++d.mealCounts[size_t(m)] > kMaxMealGuests)
                d.mealOverflow = true;
        }
        const TableField table(g);
        if (!table.blank() && !table.canonical())
            d.oddTableField = true;
        const int t = table.value;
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

void sortLines(LineList &lines)
{
    struct Entry {
        uint64_t key;
        uint32_t at;
    };
    std::vector<Entry> order(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        order[i] = {foldedPrefix(lines[i]), uint32_t(i)};
    std::sort(order.begin(), order.end(), [&](const Entry &a, const Entry &b) {
        if (a.key != b.key)
            return a.key < b.key;
        const int c = compareLines(lines[a.at], lines[b.at]);
        return c != 0 ? c < 0 : a.at < b.at;
    });
    std::vector<uint32_t> from;
    from.reserve(order.size());
    for (const Entry &e : order)
        from.push_back(e.at);
    lines.arrange(from);
}

void rebuildDerived(ListState &s)
{
    // A meal line without a name offers nothing: a guest's blank meal field means
    // no meal, so no guest can have it, and choosing it would count a meal nobody has.
    for (size_t m = s.meals.size(); m-- > 0;) {
        if (isBlank(mealName(s.meals[m])))
            s.meals.erase(m);
    }
    // Two meal lines of one name (a rename onto another meal could once make them)
    // become one: the guests keep their meal and its count is recomputed.
    for (size_t i = 0; i < s.meals.size(); ++i) {
        for (size_t j = s.meals.size() - 1; j > i; --j) {
            if (mealName(s.meals[j]) == mealName(s.meals[i]))
                s.meals.erase(j);
        }
    }

    // A table field that is not a table number 1-99 as the list writes it is put
    // right: a number in range is rewritten, anything else means no table.
    for (size_t p = 0; p < s.guests.size(); ++p) {
        const std::string_view g = s.guests[p];
        const TableField table(g);
        if (table.blank() || table.canonical())
            continue;
        const bool valid = table.value >= 1 && table.value <= kMaxTable;
        s.guests.set(p, makeGuestLine(guestName(g), guestMeal(g), valid ? table.value : 0));
    }

    // A guest's meal that no meal line offers gets its meal line back while there
    // is room; past ten meals the guest has no meal.
    std::vector<std::string> names = mealNames(s.meals);
    for (size_t p = 0; p < s.guests.size(); ++p) {
        const std::string_view g = s.guests[p];
        const MealField meal(g);
        if (isBlank(meal.text) || offeredAt(names, meal.text) >= 0)
            continue;
        if (int(s.meals.size()) < kMaxMeals) {
            s.meals.push_back(makeMealLine(meal.text, 0));
            names.push_back(mealName(s.meals.back()));
        } else {
            s.guests.set(p, makeGuestLine(guestName(g), std::string(), guestTable(g)));
        }
    }

    for (auto *list : {&s.guests, &s.reserves, &s.meals})
        sortLines(*list);

    // Guests past a table's capacity lose their seat rather than overrun the index,
    // and guests past what a meal line can count lose their meal.
    Derived d = derive(s);
    if (d.tableOverflow || d.mealOverflow) {
        std::array<int, kTableRecords> seated{};
        std::vector<int> served(s.meals.size(), 0);
        const std::vector<std::string> offered = mealNames(s.meals);
        for (size_t p = 0; p < s.guests.size(); ++p) {
            const std::string_view g = s.guests[p];
            const int t = guestTable(g);
            const MealField meal(g);
            const int m = isBlank(meal.text) ? -1 : offeredAt(offered, meal.text);
            const bool unseat = t >= 1 && t <= kMaxTable && ++seated[size_t(t - 1)] > kTableCapacity;
            const bool unserve = m >= 0 && ++served[size_t(m)] > kMaxMealGuests;
            if (unseat || unserve)
                s.guests.set(p, makeGuestLine(guestName(g), unserve ? std::string_view() : meal.text, unseat ? 0 : t));
        }
        sortLines(s.guests);
        d = derive(s);
    }

    s.guestCount = int(s.guests.size());
    s.tablesInUse = d.tablesInUse;
    s.guestsWithMeal = d.guestsWithMeal;
    s.guestsWithoutTable = d.guestsWithoutTable;
    s.guestsWithoutMeal = d.guestsWithoutMeal;
    for (size_t m = 0; m < s.meals.size(); ++m)
        s.meals.set(m, makeMealLine(mealName(s.meals[m]), d.mealCounts[m]));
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
    const Derived d = derive(s);
    if (d.tableOverflow || d.mealOverflow || d.unofferedMeal || d.oddTableField ||
        s.guestCount != int(s.guests.size()) || s.tablesInUse != d.tablesInUse ||
        s.guestsWithMeal != d.guestsWithMeal || s.guestsWithoutTable != d.guestsWithoutTable ||
        s.guestsWithoutMeal != d.guestsWithoutMeal)
        return false;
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
