#include "seating/SeatingMoves.h"

#include "model/EditHistory.h"
#include "model/Lines.h"
#include "model/StepNames.h"

namespace corv {

int mealPositionOf(const GuestList &list, const std::string &mealField)
{
    if (isBlank(mealField))
        return -1;
    const std::string wanted = fitText(mealField, kMealWidth);
    const auto &meals = list.meals();
    for (size_t m = 0; m < meals.size(); ++m)
        if (mealName(meals[m]) == wanted)
            return int(m);
    return list.findMeal(mealField);
}

void seatGuest(GuestList &list, int position, int table)
{
    const std::string line(list.guests()[size_t(position)]);
    const std::string name = guestName(line);
    const std::string meal = guestMeal(line);
    StepGuard step(list.history(), stepname::seatGuest(name, table));
    // Found again after the removal: lowering the meal's count may reorder
    // meals whose names differ only in case. A refused seat leaves the guest as it was.
    if (!list.removeGuest(position) || !list.addGuest(name, mealPositionOf(list, meal), table))
        step.abandon();
}

namespace {
// Where the planned guest's line is now: at its planned position unless the
// list changed in between.
int currentPosition(const GuestList &list, const SeatingPlacement &placement)
{
    const auto &guests = list.guests();
    if (placement.position >= 0 && size_t(placement.position) < guests.size() &&
        guests[size_t(placement.position)] == placement.line)
        return placement.position;
    for (size_t p = 0; p < guests.size(); ++p)
        if (guests[p] == placement.line)
            return int(p);
    return -1;
}
} // namespace

int applySeatingPlan(GuestList &list, const SeatingPlan &plan)
{
    // The whole plan is one step of the history.
    StepGuard step(list.history(), stepname::seatGuests(int(plan.placements.size())));
    int seated = 0;
    for (const SeatingPlacement &placement : plan.placements) {
        const int position = currentPosition(list, placement);
        if (position < 0 || guestTable(placement.line) != 0 || !tableHasFreeSeat(list, placement.table))
            continue;
        seatGuest(list, position, placement.table);
        ++seated;
    }
    if (auto *history = list.history())
        history->nameStep(stepname::seatGuests(seated));
    return seated;
}

bool tableHasFreeSeat(const GuestList &list, int table)
{
    return table >= 1 && table <= kMaxTable && list.guestsAtTable(table) < kTableCapacity;
}

bool seatReserveName(GuestList &list, int reservePosition, int table, const std::string &mealField)
{
    if (reservePosition < 0 || reservePosition >= list.reserveCount() || !tableHasFreeSeat(list, table) ||
        list.guestCount() >= kMaxGuests)
        return false;
    const std::string name = column(list.reserves()[size_t(reservePosition)], 0, kNameWidth);
    StepGuard step(list.history(), stepname::seatGuest(name, table));
    if (!list.removeReserve(reservePosition))
        return false;
    int meal = mealPositionOf(list, mealField);
    if (meal >= 0 && list.mealFull(meal))
        meal = -1;
    if (list.addGuest(name, meal, table))
        return true;
    // Refused: the name goes back to the reserve list, with or without a history.
    if (list.history())
        step.abandon();
    else
        list.addReserve(name);
    return false;
}

} // namespace corv
