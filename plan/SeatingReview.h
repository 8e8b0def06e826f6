// Judges a seating: its score, and which wishes it breaks and why.
#pragma once

#include "plan/SeatingInstance.h"
#include "plan/SeatingOutcome.h"

#include <vector>

namespace corv {

// tableOf: per guest, the index of its table in the problem or -1 for no seat;
// guests who may not move are taken at their own table whatever it says.
SeatingScore scoreSeating(const SeatingInstance &instance, const std::vector<int> &tableOf);
std::vector<BrokenWish> brokenWishes(const SeatingInstance &instance, const std::vector<int> &tableOf);

// The whole outcome of a seating: the tables, who has no seat, the broken wishes and the score.
SeatingOutcome reviewSeating(const SeatingInstance &instance, std::vector<int> tableOf);

} // namespace corv
