// The plain first-fit seating the optimiser is measured against: parties in the
// order of their first guest, each at the first table with room for all of it,
// else guest by guest at the first table with a free seat; who finds none stays
// without a seat. It is what the Seating menu did before it knew any wishes.
#pragma once

#include "plan/SeatingOutcome.h"
#include "plan/SeatingProblem.h"

namespace corv {

SeatingOutcome firstFitSeating(const SeatingProblem &problem);

} // namespace corv
