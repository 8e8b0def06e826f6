/*
 * Builds the text of each undo step's name from the entries or numbers the caller passes in. Steps
 * about a named entry go through one helper that joins a verb phrase to the trimmed text, and some
 * add a second name or a destination behind it. Steps about several guests or tables put a number
 * into the phrase instead. Nothing is stored and no list is read, so the functions can be called
 * in any order.
 */
#include "model/StepNames.h"

#include "model/Lines.h"

namespace corv::stepname {

namespace {
// Puts one blank after `what` and none after the name, so a caller that goes on must begin its
// next piece with a blank.
std::string named(const char *what, std::string_view name)
{
    // The conversion to std::string comes first because adding ' ' to a bare const char * would
    // move the pointer, not append.
    return std::string(what) + ' ' + trimmed(name);
}
} // namespace

std::string addGuest(std::string_view name)
{
    return named("Add Guest", name);
}

std::string changeGuest(std::string_view name)
{
    return named("Change Guest", name);
}

std::string deleteGuest(std::string_view name)
{
    return named("Delete Guest", name);
}

std::string addReserve(std::string_view name)
{
    return named("Add Reserve Name", name);
}

std::string changeReserve(std::string_view name)
{
    return named("Change Reserve Name", name);
}

std::string deleteReserve(std::string_view name)
{
    return named("Delete Reserve Name", name);
}

std::string addMeal(std::string_view meal)
{
    return named("Add Meal", meal);
}

std::string renameMeal(std::string_view meal)
{
    return named("Rename Meal", meal);
}

std::string deleteMeal(std::string_view meal)
{
    return named("Delete Meal", meal);
}

std::string moveToGuests(std::string_view name)
{
    return named("Move", name) + " to Guest List";
}

std::string moveToReserve(std::string_view name)
{
    return named("Move", name) + " to Reserve List";
}

std::string switchEntries(std::string_view guest, std::string_view reserve)
{
    // The helper trims only the first name; the second needs its own trim.
    return named("Switch", guest) + " / " + trimmed(reserve);
}

std::string giveMeal(std::string_view meal, std::string_view guest)
{
    // Both arguments have the same type, so swapped ones still compile: the meal comes first.
    return named("Give", meal) + " to " + trimmed(guest);
}

std::string changeHeading()
{
    return "Change Heading";
}

std::string importGuests(int count)
{
    // Only 1 takes the singular; 0 gives "Import 0 Guests". The parentheses are needed because +
    // binds tighter than ?:.
    return "Import " + std::to_string(count) + (count == 1 ? " Guest" : " Guests");
}

std::string seatGuests(int count)
{
    return "Seat " + std::to_string(count) + (count == 1 ? " Guest" : " Guests");
}

std::string reseatGuests(int count)
{
    return "Re-seat " + std::to_string(count) + (count == 1 ? " Guest" : " Guests");
}

std::string keepTogether(int count)
{
    return "Keep " + std::to_string(count) + " Guests Together";
}

std::string keepApart(std::string_view guest, std::string_view other)
{
    // The blank before "Apart" parts it from the first name: "Keep A Apart from B".
    return named("Keep", guest) + named(" Apart from", other);
}

std::string leaveParty(std::string_view guest)
{
    return named("Take", guest) + " out of the Party";
}

std::string stopKeepingApart(std::string_view guest, std::string_view other)
{
    return named("Let", guest) + named(" Sit with", other);
}

std::string seatGuest(std::string_view name, int table)
{
    return named("Seat", name) + " at Table " + std::to_string(table);
}

std::string seatGuestsAt(int count, int table)
{
    // Takes singular and plural from seatGuests: 1 and 4 give "Seat 1 Guest at Table 4".
    return seatGuests(count) + " at Table " + std::to_string(table);
}

std::string unseatGuest(std::string_view name)
{
    return named("Unseat", name);
}

std::string unseatGuests(int count)
{
    return "Unseat " + std::to_string(count) + (count == 1 ? " Guest" : " Guests");
}

std::string addTable(int table)
{
    return "Add Table " + std::to_string(table);
}

std::string moveTable(int table)
{
    return "Move Table " + std::to_string(table);
}

std::string tableProperties(int table)
{
    return "Table " + std::to_string(table) + " Properties";
}

std::string removeTable(int table)
{
    return "Remove Table " + std::to_string(table);
}

std::string moveTables(int count)
{
    return "Move " + std::to_string(count) + " Tables";
}

std::string changeMany()
{
    return "Change Many Entries";
}

} // namespace corv::stepname
