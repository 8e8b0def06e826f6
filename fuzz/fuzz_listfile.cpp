// Feeds arbitrary bytes to the list-file reader. Whatever it accepts must keep
// the model's invariants, survive a write and read unchanged, and stay editable.
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "model/Lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace corv;

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_listfile: %s\n", what);
        std::abort();
    }
}

bool sameList(const ListState &a, const ListState &b)
{
    if (a.guests != b.guests || a.reserves != b.reserves || a.meals != b.meals)
        return false;
    for (int t = 1; t <= kTableRecords; ++t) {
        const TableRecord &x = a.table(t), &y = b.table(t);
        if (x[0] != y[0] || !std::equal(x.begin() + 1, x.begin() + 1 + x[0], y.begin() + 1))
            return false;
    }
    return a.guestCount == b.guestCount && a.tablesInUse == b.tablesInUse && a.guestsWithMeal == b.guestsWithMeal &&
           a.guestsWithoutTable == b.guestsWithoutTable && a.guestsWithoutMeal == b.guestsWithoutMeal &&
           a.listHeading == b.listHeading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ListFileReader reader;
    if (!reader.read(std::string_view(reinterpret_cast<const char *>(data), size)))
        return 0;
    require(derivedDataConsistent(reader.state()), "a loaded list breaks the model's invariants");

    ListFileWriter writer;
    const std::string again = writer.toBytes(reader.state());
    require(!again.empty(), "a loaded list cannot be written");
    ListFileReader second;
    require(second.read(again), "a written list cannot be read");
    require(!second.repaired(), "a written list needed repair");
    require(sameList(reader.state(), second.state()), "a list changed in a write and read");

    GuestList list;
    list.replaceAll(reader.takeState());
    if (!list.guests().empty())
        list.removeGuest(int(list.guests().size() / 2));
    // A new guest goes through the loaded index: the first table with room, and
    // a meal the input picks, when it can take one.
    if (list.guestCount() < kMaxGuests) {
        int table = 1;
        while (table <= kMaxTable && list.guestsAtTable(table) >= kTableCapacity)
            ++table;
        int meal = int(size % size_t(list.mealsOnOffer() + 1)) - 1;
        if (meal >= 0 && list.mealFull(meal))
            meal = -1;
        list.addGuest("Fuzz Guest", meal, table <= kMaxTable ? table : 0);
    }
    // The entry dialog lets a meal take only a name nobody uses yet.
    const std::string newMeal = fitText("Renamed Meal", kMealWidth);
    const bool nameInUse = std::any_of(list.guests().begin(), list.guests().end(),
                                       [&](std::string_view g) { return guestMeal(g) == newMeal; }) ||
                           list.findMeal(newMeal) >= 0;
    if (!list.meals().empty() && !nameInUse)
        list.renameMeal(0, newMeal);
    if (list.mealsOnOffer() > 1)
        list.removeMeal(1);
    require(derivedDataConsistent(list.state()), "editing a loaded list broke the model's invariants");
    return 0;
}
