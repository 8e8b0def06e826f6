// What the seating optimiser is asked: the guests as numbers, the wishes about
// them, and the tables they may go to. It knows nothing of the list or the plan
// file; whoever asks builds it from them.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace corv {

struct SeatingTable {
    int seats = 10;   // the most guests the table may hold (taken as 0 to 50)
    bool open = true; // false: kept as it is, nobody is placed there
    int number = 0;   // the table's number, for the caller; the optimiser ignores it
};

struct SeatingProblem {
    int guestCount = 0;
    // Per guest: the index of the table it sits at and may not leave, or -1 for a
    // guest to place. Empty means every guest is to be placed.
    std::vector<int> fixedTable;
    std::vector<SeatingTable> tables;
    // Wishes. A party's guests sit at one table; an apart pair's two guests do not
    // share one. Indices that are out of range or repeated are ignored.
    std::vector<std::vector<int>> parties;
    std::vector<std::pair<int, int>> apart;

    int fixedTableOf(int guest) const
    {
        return guest >= 0 && std::size_t(guest) < fixedTable.size() ? fixedTable[std::size_t(guest)] : -1;
    }
};

} // namespace corv
