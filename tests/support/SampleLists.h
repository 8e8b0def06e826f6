// A list of a chosen number of guests, the same in every test program that builds
// one, so a helper process can save exactly what the test expects.
#pragma once

#include <string>
#include <vector>

namespace corv {
class GuestList;
}

namespace corv::test {

// Five meals, three reserve names and `guests` guests: most seated (50 a table),
// every sixth without a meal, the last few without a table.
void fillSampleList(GuestList &list, int guests);

// The bytes 0x20-0xFF in runs of `width` characters, the last run shorter.
std::vector<std::string> everyCharacter(size_t width);

// The sample list of 1,200 guests, with a heading, meals, guests (at tables
// 90-99) and reserve names holding every character a line can hold, and a
// guest whose name holds control bytes a file may bring.
void fillEveryCharacterList(GuestList &list);

} // namespace corv::test
