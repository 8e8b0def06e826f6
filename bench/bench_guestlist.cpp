// How the model's operations scale with the size of the guest list.
#include "model/GuestList.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace corv;

namespace {

std::string nameFor(int i)
{
    // Spread the names so that insertions land all over the list.
    unsigned h = unsigned(i) * 2654435761u;
    std::string s = "G";
    for (int k = 0; k < 6; ++k, h /= 26)
        s.push_back(char('a' + h % 26));
    return s + std::to_string(i);
}

void fill(GuestList &list, int guests)
{
    for (int m = 0; m < 10; ++m)
        list.addMeal("Meal" + std::to_string(m), 0);
    for (int i = 0; i < guests; ++i) {
        int table = 1 + i % 99;
        if (list.guestsAtTable(table) >= kTableCapacity)
            table = 0;
        list.addGuest(nameFor(i), i % 11 == 10 ? -1 : i % 10, table);
    }
}

} // namespace

// One add and one removal in the middle of a list of n guests.
static void BM_AddRemoveGuest(benchmark::State &state)
{
    GuestList list;
    fill(list, int(state.range(0)));
    int i = 1000000;
    for (auto _ : state) {
        list.addGuest(nameFor(i), 3, 0);
        list.removeGuest(list.findGuest(nameFor(i)));
        ++i;
    }
}
BENCHMARK(BM_AddRemoveGuest)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

static void BM_RenameMeal(benchmark::State &state)
{
    GuestList list;
    fill(list, int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int m = list.findMeal(i % 2 ? "Renamed" : "Meal3");
        list.renameMeal(m, i % 2 ? "Meal3" : "Renamed");
        ++i;
    }
}
BENCHMARK(BM_RenameMeal)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

static void BM_FillList(benchmark::State &state)
{
    for (auto _ : state) {
        GuestList list;
        fill(list, int(state.range(0)));
        benchmark::DoNotOptimize(list.guestCount());
    }
}
BENCHMARK(BM_FillList)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
