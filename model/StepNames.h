// The names of undo steps as the Edit menu shows them after "Undo " and "Redo ".
// Names and meals are the entries' own text (Windows-1252), blanks trimmed.
#pragma once

#include <string>
#include <string_view>

namespace corv::stepname {

std::string addGuest(std::string_view name);
std::string changeGuest(std::string_view name);
std::string deleteGuest(std::string_view name);
std::string addReserve(std::string_view name);
std::string changeReserve(std::string_view name);
std::string deleteReserve(std::string_view name);
std::string addMeal(std::string_view meal);
std::string renameMeal(std::string_view meal);
std::string deleteMeal(std::string_view meal);
// A drag and drop: a reserve name becomes a guest, a guest a reserve name.
std::string moveToGuests(std::string_view name);
std::string moveToReserve(std::string_view name);
std::string switchEntries(std::string_view guest, std::string_view reserve);
std::string giveMeal(std::string_view meal, std::string_view guest);
std::string changeHeading();
// Many guests at once, as an import or a seating makes them.
std::string importGuests(int count);
std::string seatGuests(int count);
std::string seatGuest(std::string_view name, int table);
std::string reseatGuests(int count);
// Guests taken to a table, or back to no table, in the table plan.
std::string seatGuestsAt(int count, int table);
std::string unseatGuest(std::string_view name);
std::string unseatGuests(int count);
// Several tables of the plan dragged at once.
std::string moveTables(int count);
// The table plan.
std::string addTable(int table);
std::string moveTable(int table);
std::string tableProperties(int table);
std::string removeTable(int table);
// The seating wishes.
std::string keepTogether(int count);
std::string keepApart(std::string_view guest, std::string_view other);
std::string leaveParty(std::string_view guest);
std::string stopKeepingApart(std::string_view guest, std::string_view other);
// A change of many entries at once that nobody named.
std::string changeMany();

} // namespace corv::stepname
