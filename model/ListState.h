// The whole state of one dinner's list as plain data: the three sorted lists of
// lines, the table index, the counters and the heading.
#pragma once

#include "model/LineList.h"

#include <array>
#include <cstdint>
#include <string>

namespace corv {

inline constexpr int kTableRecords = 100; // tables 1-100; 100 is never used
inline constexpr int kMaxTable = 99;
inline constexpr int kTableCapacity = 50;
inline constexpr int kMaxReserves = 100;
inline constexpr int kMaxMeals = 10;
inline constexpr int kMaxGuests = 32767;    // the file's 16-bit counters
inline constexpr int kMaxMealGuests = 9999; // a meal line's count has four columns
inline constexpr int kHeadingWidth = 40;
inline constexpr const char *kDefaultHeading = "Corvelantine";

// Element 0: guests seated at the table; elements 1-50: their guest positions in
// ascending order. Only the first `count` positions mean anything.
using TableRecord = std::array<int16_t, kTableCapacity + 1>;
using TableIndex = std::array<TableRecord, kTableRecords>;

enum class ListKind { Guests, Reserves, Meals };

struct ListState {
    LineList guests;
    LineList reserves;
    LineList meals;

    int guestCount = 0;
    int tablesInUse = 0;
    int guestsWithMeal = 0;
    int guestsWithoutTable = 0;
    int guestsWithoutMeal = 0;

    std::string listHeading = kDefaultHeading;
    TableIndex tableIndex{};

    TableRecord &table(int t) { return tableIndex[size_t(t - 1)]; }
    const TableRecord &table(int t) const { return tableIndex[size_t(t - 1)]; }

    LineList &lines(ListKind kind);
    const LineList &lines(ListKind kind) const;
};

// Puts lines in the order of the sorted lists (compareLines); equal lines keep
// their order. Quicker than a plain stable sort by comparing a folded prefix first.
void sortLines(LineList &lines);

// Repairs a list read from a file: meal lines without a name are dropped, table
// fields that are not a table number 1-99 are rewritten or cleared, a meal no
// meal line offers gets one (while there is room), guests past a table's
// capacity lose their seat, guests past the count a meal line can show lose
// their meal, every list is sorted, and the counters, meal counts and table
// index are computed from the lines.
void rebuildDerived(ListState &state);

// True when counters, meal counts and the table index agree with the lines,
// every meal line names a meal and every list is in sorted order.
bool derivedDataConsistent(const ListState &state);

} // namespace corv
