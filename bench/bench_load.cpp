// Loading many guests at once beside reading the same guests from a list file.
#include "bench/BenchList.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "model/Lines.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

void sizes(benchmark::internal::Benchmark *b)
{
    for (int n : bench::kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

std::vector<NewGuest> entriesOf(const ListState &s)
{
    std::vector<NewGuest> entries;
    for (std::string_view g : s.guests) {
        const std::string meal = guestMeal(g);
        int m = -1;
        for (size_t k = 0; k < s.meals.size(); ++k) {
            if (mealName(s.meals[k]) == meal)
                m = int(k);
        }
        entries.push_back({guestName(g), m, guestTable(g)});
    }
    return entries;
}

} // namespace

// All guests handed to the model at once, onto a list with the meals and reserve names.
static void BM_BulkAdd(benchmark::State &state)
{
    const ListState full = bench::benchList(int(state.range(0)));
    ListState start = full;
    start.guests.clear();
    rebuildDerived(start);
    const std::vector<NewGuest> entries = entriesOf(full);
    for (auto _ : state) {
        state.PauseTiming();
        GuestList list;
        list.replaceAll(start);
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.addGuests(entries));
    }
}
BENCHMARK(BM_BulkAdd)->Apply(sizes);

// Baseline: reading the same guests from their list file.
static void BM_BulkAdd_Baseline(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    for (auto _ : state) {
        ListFileReader reader;
        benchmark::DoNotOptimize(reader.read(bytes));
    }
}
BENCHMARK(BM_BulkAdd_Baseline)->Apply(sizes);

// A file whose counters and index disagree with its lines: everything is rebuilt.
static void BM_RepairRead(benchmark::State &state)
{
    ListState s = bench::benchList(int(state.range(0)));
    s.guestsWithMeal += 1;
    s.tableIndex[0][0] = 0;
    std::string bytes = ListFileWriter().toBytes(s);
    for (auto _ : state) {
        ListFileReader reader;
        benchmark::DoNotOptimize(reader.read(bytes));
        if (!reader.repaired())
            state.SkipWithError("the file was not repaired");
    }
}
BENCHMARK(BM_RepairRead)->Apply(sizes);

// Baseline: reading the consistent file.
static void BM_RepairRead_Baseline(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    for (auto _ : state) {
        ListFileReader reader;
        benchmark::DoNotOptimize(reader.read(bytes));
    }
}
BENCHMARK(BM_RepairRead_Baseline)->Apply(sizes);

BENCHMARK_MAIN();
