// Guests taken to a table or back to no table, as the table plan does it: each
// guest changed through the entry dialog's rules, all of them one undo step.
#pragma once

#include <string>
#include <vector>

namespace corv {

class GuestList;

struct GuestMoveOutcome {
    bool refused = false;
    std::string message; // the entry dialog's refusal text, shown titled "ERROR"
    int moved = 0;
};

// The names are guest names as their lines hold them; a name the list no longer
// holds, and a guest already at `table`, are passed over. table 0 takes the guests
// off their tables. Refused whole, nothing changed: a table outside 0-99, or one
// that would hold more than 50 guests.
GuestMoveOutcome moveGuests(GuestList &list, const std::vector<std::string> &names, int table);

// Whether moveGuests would take these guests to `table` (the same checks, nothing changed).
bool guestsFitTable(const GuestList &list, const std::vector<std::string> &names, int table);

} // namespace corv
