// A list of a chosen number of guests, the same in every test program that builds
// one, so a helper process can save exactly what the test expects.
#pragma once

namespace corv {
class GuestList;
}

namespace corv::test {

// Five meals, three reserve names and `guests` guests: most seated (50 a table),
// every sixth without a meal, the last few without a table.
void fillSampleList(GuestList &list, int guests);

} // namespace corv::test
