// Seating the list by its wishes: the optimiser's problem made from the list and
// its table plan, the optimiser's answer turned into moves, and the moves carried
// out through the model's operations as one undo step.
#pragma once

#include "plan/PlanWishes.h"
#include "plan/SeatingOutcome.h"
#include "plan/SeatingProblem.h"

#include <string>
#include <vector>

namespace corv {

class GuestList;
class TablePlan;

enum class SeatingMode {
    Unseated, // guests without a table are seated; nobody else moves
    Everyone, // every guest may move, except those at tables kept as they are
};

struct WishSeatingRequest {
    SeatingMode mode = SeatingMode::Unseated;
    int newTableSeats = 10; // the seats of a table the plan does not place (1-50)
    int firstTable = 1;     // the tables the guests may go to (taken within 1-99)
    int lastTable = 99;
};

struct SeatingMove {
    std::string line; // the guest's line when planned
    int from = 0;     // its table then (0: none)
    int to = 0;       // its table after (0: none)
};

struct WishSeating {
    // The problem's guests are the list's guest positions when planned.
    SeatingProblem problem;
    std::vector<int> numbers;       // per problem table: its number
    std::vector<std::string> lines; // per guest: its line when planned
    PlanWishes wishes;              // the wishes as planned; the problem's wishes by the same index
    SeatingOutcome outcome;
    std::vector<SeatingMove> moves; // in list order
    std::vector<int> unseated;      // positions of the guests to place left without a table
    SeatingMode mode = SeatingMode::Unseated;
};

// The problem for the list as it is: the tables in the range the plan places or
// that have guests (kept tables aside), and when their free seats cannot take
// every guest to place, more tables of the range in number order. A table the
// plan places has its own seats; any other has newTableSeats. Without a plan
// there are no wishes and no table of its own.
WishSeating prepareWishSeating(const GuestList &list, const TablePlan *plan, const WishSeatingRequest &request);

// Takes the optimiser's outcome and works out the moves.
void takeOutcome(WishSeating &seating, SeatingOutcome outcome);

// The moves as one undo step ("Seat 12 Guests", "Re-seat 12 Guests"). A guest no
// longer on the list as planned is passed over. Returns the guests moved.
int applyWishSeating(GuestList &list, const WishSeating &seating);

} // namespace corv
