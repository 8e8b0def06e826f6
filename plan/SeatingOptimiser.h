// The seating optimiser: places the guests of a problem at its tables so that
// as many as the free seats allow get one, then as few wishes as it can find a
// way to are broken, then as few guests as possible sit away from their party,
// then the tables fill evenly (SeatingScore, compared in that order).
//
// It never breaks a hard rule: no table gets more guests than its seats (nor
// than 50), nobody is placed at a table kept as it is, and a guest who may not
// move stays. It starts from a greedy seating (the largest parties first, each
// where it clashes least and the table is emptiest) and improves it by
// simulated annealing over moves and swaps of whole parties and of single
// guests. The random numbers come from a fixed seed and the effort is counted in
// steps, not time, so the same problem always gives the same seating.
#pragma once

#include "plan/SeatingOutcome.h"
#include "plan/SeatingProblem.h"

#include <cstdint>
#include <functional>

namespace corv {

struct SeatingOptions {
    std::uint64_t seed = 20270102;
    long long steps = 0; // annealing steps; 0 chooses by the number of guests to place
    // Called now and then with the share done (0 to 1); returning false stops the
    // search and gives an outcome marked cancelled.
    std::function<bool(double)> progress;
};

SeatingOutcome optimiseSeating(const SeatingProblem &problem, const SeatingOptions &options = {});

// The steps optimiseSeating takes by default for this many guests to place.
long long defaultSeatingSteps(int guestsToPlace);

} // namespace corv
