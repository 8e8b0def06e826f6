#include "support/SampleLists.h"

#include "model/GuestList.h"

#include <cstdio>

namespace corv::test {

void fillSampleList(GuestList &list, int guests)
{
    for (const char *meal : {"Chicken", "Fish", "Beef", "Lamb", "Tofu"})
        list.addMeal(meal, 0);
    for (const char *name : {"Reserve Ann", "Reserve Bob", "Reserve Cy"})
        list.addReserve(name);
    for (int g = 0; g < guests; ++g) {
        char name[32];
        std::snprintf(name, sizeof name, "Guest %05d", g);
        const int table = g + 5 < guests ? 1 + (g / 50) % 99 : 0;
        list.addGuest(name, g % 6 - 1, table);
    }
}

} // namespace corv::test
