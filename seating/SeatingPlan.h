// The seating rule: which guest without a table goes to which table. The plan is
// computed from the list without changing it; SeatingMoves applies it.
#pragma once

#include "model/ListState.h"

#include <string>
#include <vector>

namespace corv {

struct SeatingRequest {
    int seatsPerTable = 10; // taken as 1 to 50
    int firstTable = 1;     // the range is taken within 1 to 99
    int lastTable = kMaxTable;
};

struct SeatingPlacement {
    int position = -1; // the guest's position when the plan was made
    std::string line;  // the guest's line then
    int table = 0;
};

struct SeatingPlan {
    std::vector<SeatingPlacement> placements; // in list order
    std::vector<int> unseated;                // positions of guests left without a table
};

// Guests without a table, in list order, go to the lowest-numbered table in the
// range with a free seat under the size, counting who already sits there. Guests
// whose names share their first word (a family, name first) all go to the lowest
// table that has room for all of them; when no table in the range has, they are
// seated one by one like everybody else. Who does not fit is left unseated.
SeatingPlan planSeating(const ListState &list, const SeatingRequest &request);

// The first word of a name (up to the first blank), as a comparison key.
std::string familyKey(std::string_view guestLine);

} // namespace corv
