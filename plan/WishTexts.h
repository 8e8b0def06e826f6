// The words for the seating wishes, as the seating dialog and the report show
// them: a party, an apart pair, and a broken wish with its reason. Windows-1252,
// like the names they hold.
#pragma once

#include "plan/PlanWishes.h"
#include "plan/SeatingOutcome.h"

#include <array>
#include <string>
#include <vector>

namespace corv {

// "Ann Lee, Bob Lee, Cy Lee"
std::string partyText(const std::vector<std::string> &party);
// "Dan Moss and Eve Pike"
std::string apartText(const std::array<std::string, 2> &pair);
// "tables 1, 2" or "table 3"
std::string tablesText(const std::vector<int> &numbers);

// "Not together at tables 1, 2: Ann Lee, Bob Lee, Cy Lee (no table has more than 2 free seats)"
// numbers: the problem's table numbers by index.
std::string brokenWishText(const PlanWishes &wishes, const BrokenWish &wish, const std::vector<int> &numbers);

} // namespace corv
