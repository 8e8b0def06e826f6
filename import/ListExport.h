// The guest list and the reserve list as one CSV file (UTF-8 with a byte-order
// mark, a header row Name, Meal, Table, List), which imports back into the same list.
#pragma once

#include "model/ListState.h"

#include <string>

namespace corv {

// Guests, then reserve names, then the meals on offer that no guest has (so that
// an import gives back the same meal list), each in list order. A field that a
// spreadsheet would run as a formula gets an apostrophe before it.
std::string exportLists(const ListState &state);

} // namespace corv
