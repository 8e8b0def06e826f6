// The entry dialog's own texts: status-line hints and refusal messages.
#pragma once

namespace corv::entrytext {

inline constexpr const char *kAdded = "Entry ADDED Successfully";

inline constexpr const char *kNameHint = "Name = 3 to 30 characters long";
inline constexpr const char *kMealNameHint = "Meal = 3 to 20 characters long";
inline constexpr const char *kMealFieldHint = "Meal = Blank or meal from List";
inline constexpr const char *kTableHint = "Table = Blank or 1 to 99";

inline constexpr const char *kErrorTitle = "ERROR";
inline constexpr const char *kNameLength = "Name Must Be 3 To 30 Characters";
inline constexpr const char *kMealLength = "Meal Must Be 3 To 20 Characters";
inline constexpr const char *kBadTable = "Table # Must Be Blank or = 1 To 99";
inline constexpr const char *kTableFull = "Selected Table is FULL, The Limit is 50 guests";
inline constexpr const char *kInReserveList = "Name Is Allready In The Reserve List";
inline constexpr const char *kInGuestList = "Name Is Allready In The guest List";
inline constexpr const char *kInMealList = "Meal Is Allready In The Meal List";
// The list file counts guests in 16 bits.
inline constexpr const char *kGuestListFull = "The guest List is FULL, The Limit is 32767 guests";
// A meal line counts its guests in four columns.
inline constexpr const char *kMealFull = "Selected Meal is FULL, The Limit is 9999 guests";

} // namespace corv::entrytext
