// A seating problem checked and indexed once: each table's free seats, the
// wishes with their unusable entries dropped, and each guest's own wishes. The
// optimiser, its review and the first-fit baseline all read it.
#pragma once

#include "plan/SeatingProblem.h"

#include <utility>
#include <vector>

namespace corv {

struct SeatingInstance {
    explicit SeatingInstance(const SeatingProblem &problem);

    int guests = 0;
    int tables = 0;
    std::vector<int> fixed;     // per guest: the table it may not leave, or -1
    std::vector<int> seats;     // per table: its seats, 0 to 50
    std::vector<bool> open;     // per table: may take guests
    std::vector<int> fixedLoad; // per table: guests who may not leave it
    std::vector<int> freeSeats; // per table: seats left for guests to place (0 when kept)
    std::vector<int> movable;   // the guests to place, ascending
    int seatsFree = 0;          // the sum of freeSeats

    // Parties by the problem's index: valid members, each once, ascending.
    std::vector<std::vector<int>> party;
    // Apart pairs by the problem's index; {-1, -1} for one that names no two guests.
    std::vector<std::pair<int, int>> apart;
    std::vector<std::vector<int>> partiesOf;               // per guest: its parties
    std::vector<std::vector<std::pair<int, int>>> apartOf; // per guest: (the other guest, the pair)

    // How many of the guests to place get a seat: all of them, or every free seat.
    int toSeat() const;
};

} // namespace corv
