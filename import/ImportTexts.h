// The import's own texts, beside the entry dialog's refusal messages it shares.
#pragma once

namespace corv::importtext {

inline constexpr const char *kReserveListFull = "The Reserve List is FULL, The Limit is 100 names";
inline constexpr const char *kMealListFull = "Meal Is Not In The Meal List, And The Meal List is FULL (10 meals)";
inline constexpr const char *kUnknownList = "List Must Be Blank, Guest, Reserve or Meal";
inline constexpr const char *kReserveHasNoSeat = "A reserve name has no meal or table: they were left out";
inline constexpr const char *kNameTakenAs = "Name taken as \"%1\"";
inline constexpr const char *kMealTakenAs = "Meal taken as \"%1\"";

} // namespace corv::importtext
