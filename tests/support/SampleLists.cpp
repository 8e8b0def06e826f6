/*
 * Fills guest lists with data that depends only on the arguments, the larger list building on the
 * plain one.
 */
#include "support/SampleLists.h"

#include "model/GuestList.h"

#include <QTest>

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
        // The last five guests get table 0. The others go up in fifties, so guest 49 sits at table
        // 1 and guest 50 at table 2, returning to table 1 at guest 4950.
        const int table = g + 5 < guests ? 1 + (g / 50) % 99 : 0;
        // The remainder runs 0 to 5, giving -1 (no meal) and then meal positions 0 to 4.
        list.addGuest(name, g % 6 - 1, table);
    }
}

std::vector<std::string> everyCharacter(size_t width)
{
    std::string all;
    // The counter is an int because an 8-bit one could never pass 0xff and end the loop.
    for (int b = 0x20; b <= 0xff; ++b)
        all.push_back(char(b));
    std::vector<std::string> runs;
    for (size_t at = 0; at < all.size(); at += width)
        runs.push_back(all.substr(at, width));
    return runs;
}

void fillEveryCharacterList(GuestList &list)
{
    fillSampleList(list, 1200);
    list.setListHeading("\xC0ngel \x80 \x8A\x9A \xDF\xFF \x85 Gala");
    int meal = list.mealsOnOffer();
    for (const std::string &name : everyCharacter(20)) {
        if (list.mealsOnOffer() == 10)
            break;
        QVERIFY(list.addMeal(name, 0));
    }
    int table = 90;
    // The 224 characters make eight runs, the last of 14, so tables 90 to 97 are used.
    for (const std::string &name : everyCharacter(30)) {
        QVERIFY(list.addGuest(name, meal, table));
        meal = meal + 1 < list.mealsOnOffer() ? meal + 1 : 0;
        table = table < 99 ? table + 1 : 90;
        QVERIFY(list.addReserve(name.substr(0, 29)));
    }
    // A tab, a line end and other control bytes a file may bring.
    QVERIFY(list.addGuest("Ctl\x01\x09\x0A\x0D\x1B\x1F|end", 0, 91));
}

} // namespace corv::test
