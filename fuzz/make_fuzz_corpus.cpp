// Writes a handful of well-formed list files into a folder, as seeds for the fuzzer.
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace corv;

namespace {

// Binary mode keeps the platform from translating line-end bytes. A failed write is reported on
// stderr under the file's name and answered with false.
bool save(const std::string &dir, const char *name, const GuestList &list)
{
    std::ofstream out(dir + "/" + name, std::ios::binary);
    ListFileWriter writer;
    if (!writer.write(out, list.state())) {
        std::fprintf(stderr, "%s: %s\n", name, writer.errorString().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    GuestList list;
    // The &= still calls save after an earlier failure, so one bad file does not hold back the
    // rest; it only turns the exit status to 1.
    ok &= save(dir, "empty.LST", list);

    list.addMeal("Chicken", 0);
    list.addMeal("Fish", 0);
    list.addMeal("Veal", 0);
    // One guest with both a meal and a table, one without a table (0), one without a meal (-1).
    list.addGuest("Adams John", 0, 5);
    list.addGuest("Brown Mary", 1, 0);
    list.addGuest("Clark Ann", -1, 12);
    list.addReserve("Zed Zulu");
    list.setListHeading("Smith Wedding");
    ok &= save(dir, "small.LST", list);

    // Edits leave shifted positions and leftovers behind the table counts.
    for (int g = 0; g < 40; ++g)
        list.addGuest("Guest " + std::to_string(g), g % 4 - 1, g % 7);
    // Takes out guests 0, 3, 6 and so on to 39, 14 of the 40, each found by name because removals
    // shift positions.
    for (int g = 0; g < 40; g += 3)
        list.removeGuest(list.findGuest("Guest " + std::to_string(g)));
    list.renameMeal(list.findMeal("Fish"), "Salmon");
    ok &= save(dir, "edited.LST", list);

    list.resetList();
    for (int m = 0; m < kMaxMeals; ++m)
        list.addMeal("Meal " + std::to_string(m), 0);
    for (int r = 0; r < kMaxReserves; ++r)
        list.addReserve("Reserve " + std::to_string(r));
    // Seats kTableCapacity guests at table 99; the remainder keeps each meal index below
    // kMaxMeals.
    for (int g = 0; g < kTableCapacity; ++g)
        list.addGuest("Seated " + std::to_string(g), g % kMaxMeals, 99);
    ok &= save(dir, "full.LST", list);
    return ok ? 0 : 1;
}
