// Fixed-width text lines: the guest, reserve and meal lines are both the shown
// and the stored form of an entry. Lines hold Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace corv {

inline constexpr int kNameWidth = 30;
inline constexpr int kMealWidth = 20;
// Every guest line, with a table or without (two blanks), has the width of its
// file record, so the sort order never depends on whether a line was read or made.
inline constexpr int kGuestLineWidth = 58;
inline constexpr int kMealLineWidth = 25;
inline constexpr int kMealColumn = 33;      // 0-based start of the meal field
inline constexpr int kTableColumn = 56;     // 0-based start of the table field
inline constexpr int kMealCountColumn = 21; // 0-based start of a meal line's count

// Pads with blanks on the right or cuts to exactly `width` characters.
std::string fitText(std::string_view text, int width);

// Right-aligns a number in `width` characters, blank-filled on the left. A number
// with more digits than the field keeps its leading digits.
std::string rightAlign(long value, int width);
// Right-aligns a number in at least `width` characters; a longer number is kept whole.
std::string padNumber(long value, int width);

// Characters [from, from + width) of a line, blank-padded when the line is shorter.
std::string column(std::string_view line, int from, int width);

// The numeric value at the start of a text: leading blanks skipped, an optional
// sign, then decimal digits; no number at all reads as 0.
long leadingNumber(std::string_view text);

// Leading and trailing blanks removed.
std::string trimmed(std::string_view text);
std::string trimmedLeft(std::string_view text);

bool isBlank(std::string_view text);

// Letters A-Z (case folded) and digits of a text, in order; everything else dropped.
std::string comparisonKey(std::string_view text);

// The one collation of the sorted lists: ASCII letters folded, ties by byte value.
int compareLines(std::string_view a, std::string_view b);

// Field access by column position.
std::string guestName(std::string_view guestLine); // columns 1-30
std::string guestMeal(std::string_view guestLine); // columns 34-53, 20 blanks = no meal
int guestTable(std::string_view guestLine);        // value of columns 57-58, 0 = none
std::string mealName(std::string_view mealLine);   // columns 1-20
int mealCount(std::string_view mealLine);          // value of columns 22-25

// 58 characters; the table field is two blanks when table is 0.
std::string makeGuestLine(std::string_view name, std::string_view mealField, int table);
// The same line written into `out`, whose room is reused: many lines, one allocation.
void writeGuestLine(std::string &out, std::string_view name, std::string_view mealField, int table);
// The same line written over kGuestLineWidth characters at `out`.
void writeGuestLine(char *out, std::string_view name, std::string_view mealField, int table);
std::string makeReserveLine(std::string_view name);
std::string makeMealLine(std::string_view name, int count);

} // namespace corv
