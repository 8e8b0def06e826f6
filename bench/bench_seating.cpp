// Seating many guests without a table at once: making the plan and applying it
// through the model, beside the plain baseline of adding the same guests with
// their tables one by one.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "seating/SeatingMoves.h"
#include "seating/SeatingPlan.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace corv;

namespace {

std::string nameFor(int i)
{
    // Families of three share their first word; they spread over the list.
    unsigned h = unsigned(i / 3) * 2654435761u;
    std::string s = "F";
    for (int k = 0; k < 5; ++k, h /= 26)
        s.push_back(char('a' + h % 26));
    return s + " Given" + std::to_string(i);
}

void fillUnseated(GuestList &list, int guests)
{
    list.addMeal("Fish", 0);
    for (int i = 0; i < guests; ++i)
        list.addGuest(nameFor(i), i % 2 ? 0 : -1, 0);
}

} // namespace

static void BM_PlanSeating(benchmark::State &state)
{
    GuestList list;
    fillUnseated(list, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(planSeating(list.state(), SeatingRequest{50, 1, 99}));
}
BENCHMARK(BM_PlanSeating)->Arg(200)->Arg(1000)->Arg(4950)->Unit(benchmark::kMillisecond);

// The whole seating as the Apply button does it, recorded as one undo step.
static void BM_ApplySeatingPlan(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        GuestList list;
        EditHistory history(list);
        fillUnseated(list, int(state.range(0)));
        const SeatingPlan plan = planSeating(list.state(), SeatingRequest{50, 1, 99});
        state.ResumeTiming();
        benchmark::DoNotOptimize(applySeatingPlan(list, plan));
    }
}
BENCHMARK(BM_ApplySeatingPlan)->Arg(200)->Arg(1000)->Arg(4950)->Unit(benchmark::kMillisecond);

// Baseline: the same guests added with their tables, one addGuest each.
static void BM_AddSeatedGuestsBaseline(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        GuestList list;
        list.addMeal("Fish", 0);
        for (int i = 0; i < n; ++i)
            list.addGuest(nameFor(i), i % 2 ? 0 : -1, 1 + i / 50);
        benchmark::DoNotOptimize(list.guestCount());
    }
}
BENCHMARK(BM_AddSeatedGuestsBaseline)->Arg(200)->Arg(1000)->Arg(4950)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
