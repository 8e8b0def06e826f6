/*
 * Works out, without changing the list, which guest lacking a table gets which one. Those guests
 * are first grouped by the key of their first word; each group then looks for one table that holds
 * it whole, and failing that its members take single free seats. Both searches share a seat count
 * that starts from the list's own tables and rises with each placement, so earlier families get
 * first choice.
 */
#include "seating/SeatingPlan.h"

#include "model/Lines.h"

#include <algorithm>
#include <array>
#include <map>

namespace corv {

std::string familyKey(std::string_view guestLine)
{
    const std::string name = trimmed(guestName(guestLine));
    return comparisonKey(name.substr(0, name.find(' ')));
}

SeatingPlan planSeating(const ListState &list, const SeatingRequest &request)
{
    SeatingPlan plan;
    const int size = std::clamp(request.seatsPerTable, 1, kTableCapacity);
    const int first = std::max(request.firstTable, 1);
    // A request for tables 120 to 130 becomes 120 to 99: both searches find nothing and everybody
    // is left unseated.
    const int last = std::min(request.lastTable, kMaxTable);

    std::array<int, kMaxTable + 1> seated{};
    for (int t = 1; t <= kMaxTable; ++t)
        seated[size_t(t)] = list.table(t)[0];
    auto freeAt = [&](int t) { return std::max(0, size - seated[size_t(t)]); };

    // Families in the order of their first member; a name whose first word is
    // not a key of its own (no letters or digits) is a family of one.
    std::vector<std::vector<int>> families;
    std::map<std::string, size_t> familyOf;
    for (size_t p = 0; p < list.guests.size(); ++p) {
        if (guestTable(list.guests[p]) != 0)
            continue;
        const std::string key = familyKey(list.guests[p]);
        auto found = key.empty() ? familyOf.end() : familyOf.find(key);
        if (found == familyOf.end()) {
            if (!key.empty())
                familyOf.emplace(key, families.size());
            families.push_back({int(p)});
        } else {
            families[found->second].push_back(int(p));
        }
    }

    auto place = [&](int position, int table) {
        plan.placements.push_back({position, std::string(list.guests[size_t(position)]), table});
        ++seated[size_t(table)];
    };

    for (const std::vector<int> &family : families) {
        int together = 0;
        // With 10 seats, 8 taken at table 1 and 6 at table 2, a family of three skips table 1 (2
        // free) and gets table 2 (4 free).
        for (int t = first; t <= last && together == 0; ++t)
            if (freeAt(t) >= int(family.size()))
                together = t;
        for (int position : family) {
            int table = together;
            // Skipped when the family has a common table; otherwise restarted for each member,
            // because the previous one may have taken the last seat.
            for (int t = first; t <= last && table == 0; ++t)
                if (freeAt(t) > 0)
                    table = t;
            if (table == 0)
                plan.unseated.push_back(position);
            else
                place(position, table);
        }
    }

    auto byPosition = [](const SeatingPlacement &a, const SeatingPlacement &b) { return a.position < b.position; };
    std::sort(plan.placements.begin(), plan.placements.end(), byPosition);
    std::sort(plan.unseated.begin(), plan.unseated.end());
    return plan;
}

} // namespace corv
