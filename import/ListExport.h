// The guest list and the reserve list as one CSV file (UTF-8 with a byte-order
// mark, a header row Name, Meal, Table, List, Party), which imports back into the
// same list with the same parties.
#pragma once

#include "model/ListState.h"
#include "plan/PlanWishes.h"

#include <string>

namespace corv {

// Guests, then reserve names, then the meals on offer that no guest has (so that
// an import gives back the same meal list), each in list order. A field that a
// spreadsheet would run as a formula gets an apostrophe before it. A guest or
// reserve name in one of the parties of `wishes` has the party's number (its
// place in the wishes, from 1) in the Party column; the others leave it blank.
std::string exportLists(const ListState &state, const PlanWishes *wishes = nullptr);

} // namespace corv
