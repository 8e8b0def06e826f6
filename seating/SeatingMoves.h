// Seating changes made through the model's own operations: a guest taken to a
// table, a seating plan applied, a reserve name seated in a free place.
#pragma once

#include "model/GuestList.h"
#include "seating/SeatingPlan.h"

#include <string>

namespace corv {

// The meal line of exactly this name; by comparison key only when none is exact.
// -1 for a blank field or a meal no longer on offer.
int mealPositionOf(const GuestList &list, const std::string &mealField);

// Gives the guest without a table at `position` the table; meal and name stay.
void seatGuest(GuestList &list, int position, int table);

// Applies the plan to the list it was made from. A placement whose guest is no
// longer there unchanged, or whose table has filled up, is skipped. Returns the
// number of guests seated.
int applySeatingPlan(GuestList &list, const SeatingPlan &plan);

// True when table t (1-99) can take one more guest.
bool tableHasFreeSeat(const GuestList &list, int table);

// The reserve name at `reservePosition` becomes a guest at `table` with the meal
// named by mealField (blank or not on offer: none; a meal that can take no more
// guests: none either). Returns false, changing nothing, when the table is full,
// the guest list is full or the position is not a reserve name.
bool seatReserveName(GuestList &list, int reservePosition, int table, const std::string &mealField);

} // namespace corv
