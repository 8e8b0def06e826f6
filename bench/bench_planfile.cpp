// The table plan's own costs at the largest seated list (32,767 guests, 99 full
// tables): reading the plan file of 99 placed tables with the wishes of 4,950
// guests (1,500 parties, 500 apart pairs) and taking it into the plan beside the
// list, writing it, and the heap the plan holds, each beside a plain baseline
// from the same run (opening and writing the list file itself, the list's heap).
#include "bench/BenchList.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/PlanFile.h"
#include "plan/TablePlan.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace corv;

namespace {

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The plan of a dinner as a host leaves it: every table placed and named, the
// seated guests in parties of two to four, and apart pairs across tables.
PlanContent fullPlan(const GuestList &list)
{
    PlanContent c;
    std::vector<std::string> seated;
    for (int t = 1; t <= kMaxTable; ++t) {
        PlanTable table;
        table.number = t;
        table.name = "Table of the " + bench::guestName(t).substr(0, 12);
        table.shape = t % 3 ? TableShape::Round : TableShape::Rectangle;
        table.seats = kMaxSeats;
        table.x = 200 + 400 * ((t - 1) % 10);
        table.y = 200 + 400 * ((t - 1) / 10);
        c.tables.push_back(table);
        for (int i = 1; i <= list.guestsAtTable(t); ++i)
            seated.push_back(trimmed(guestName(list.guests()[size_t(list.table(t)[size_t(i)])])));
    }
    size_t at = 0;
    for (int p = 0; p < 1500 && at + 4 <= seated.size(); ++p) {
        const size_t size = 2 + p % 3;
        c.wishes.parties.emplace_back(seated.begin() + long(at), seated.begin() + long(at + size));
        at += size;
    }
    for (int a = 0; a < 500; ++a)
        c.wishes.apart.push_back({seated[size_t(a * 7) % seated.size()], seated[size_t(a * 7 + 50) % seated.size()]});
    return c;
}

struct Dinner {
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
    Dinner() { list.replaceAll(bench::benchList(kMaxGuests)); }
};

} // namespace

static void BM_PlanFileRead(benchmark::State &state)
{
    Dinner d;
    const QByteArray bytes = PlanFile::write(fullPlan(d.list));
    for (auto _ : state) {
        PlanFile reader;
        PlanContent content;
        if (!reader.read(bytes, content))
            state.SkipWithError("the plan file was refused");
        if (!d.plan.load(std::move(content)).empty())
            state.SkipWithError("names were dropped");
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PlanFileRead)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

// Opening the list file beside which the plan lies.
static void BM_PlanFileRead_Baseline(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(kMaxGuests);
    for (auto _ : state) {
        ListFileReader reader;
        if (!reader.read(bytes))
            state.SkipWithError("the list file was refused");
        benchmark::DoNotOptimize(reader.takeState());
    }
}
BENCHMARK(BM_PlanFileRead_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

static void BM_PlanFileWrite(benchmark::State &state)
{
    Dinner d;
    d.plan.load(fullPlan(d.list));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanFile::write(d.plan.content()));
}
BENCHMARK(BM_PlanFileWrite)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

// Writing the list file in the same Save.
static void BM_PlanFileWrite_Baseline(benchmark::State &state)
{
    Dinner d;
    for (auto _ : state)
        benchmark::DoNotOptimize(ListFileWriter().toBytes(d.list.state()));
}
BENCHMARK(BM_PlanFileWrite_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

// Heap the plan holds with every table placed and all the wishes; the baseline is
// the heap of the list itself.
static void BM_PlanDocumentMemory(benchmark::State &state)
{
    Dinner d;
    PlanContent content = fullPlan(d.list);
    size_t bytes = 0;
    for (auto _ : state) {
        d.plan.reset();
        malloc_trim(0);
        const size_t before = heapInUse();
        d.plan.load(content);
        bytes = heapInUse() - before;
    }
    state.counters["peak_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_PlanDocumentMemory)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PlanDocumentMemory_Baseline(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        {
            GuestList list;
            list.replaceAll(bench::benchList(kMaxGuests));
            bytes = heapInUse() - before;
        }
    }
    state.counters["peak_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_PlanDocumentMemory_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
