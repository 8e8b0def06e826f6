// The lists the benchmarks measure: a full list at the format's limit (32,767
// guests, 100 reserve names, 10 meals, 99 full tables) and smaller ones made the
// same way, with the plain baselines the figures are compared with.
#pragma once

#include "model/ListState.h"

#include <string>
#include <vector>

namespace corv::bench {

// The sizes every size-dependent figure is taken at.
inline constexpr int kSizes[] = {1000, 4000, 16000, kMaxGuests};

// A name spread over the alphabet, so that insertions land all over the list.
std::string guestName(int i);

// A consistent list: the first 4,950 guests fill the 99 tables, the rest have
// none; every twelfth guest has no meal, the others share the ten meals evenly.
ListState benchList(int guests);

// The list file of benchList(guests).
std::string benchFile(int guests);

// The plain baseline of opening: the guest, reserve and meal records read into
// lines and each list sorted.
std::vector<std::string> readAndSortLines(const std::string &bytes);

} // namespace corv::bench
