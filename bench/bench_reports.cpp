// Building each of the seven reports from a full list, beside one plain pass over
// the guest lines that makes one report line each.
#include "bench/BenchList.h"
#include "model/Lines.h"
#include "reports/ReportBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace corv;

namespace {

// Every registration below takes its sizes and time unit from here, so each report can be set
// beside the baseline at the same list length.
void sizes(benchmark::internal::Benchmark *b)
{
    for (int n : bench::kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

// The list is built once, before the loop, and only read afterwards. Within an iteration the clock
// runs just for buildReport and the read of its line count.
void buildKind(benchmark::State &state, ReportKind kind)
{
    const ListState list = bench::benchList(int(state.range(0)));
    ReportSelection selection;
    selection.kind = kind;
    int lines = 0;
    // A first build: nothing left from an earlier report to reuse.
    for (auto _ : state) {
        state.PauseTiming();
        auto report = std::make_unique<ReportState>();
        state.ResumeTiming();
        // A fixed date, not today's, gives every run the same input.
        buildReport(list, selection, CalendarDate{2026, 12, 22}, *report);
        benchmark::DoNotOptimize(report->lineCount);
        state.PauseTiming();
        // The count is taken before reset() frees the report, and both happen with the clock
        // stopped, so tearing down a long report is not timed.
        lines = report->lineCount;
        report.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

} // namespace

static void BM_Report_GuestList(benchmark::State &s)
{
    buildKind(s, ReportKind::GuestList);
}
static void BM_Report_GuestsWithoutTable(benchmark::State &s)
{
    buildKind(s, ReportKind::GuestsWithoutTable);
}
static void BM_Report_GuestsWithoutMeal(benchmark::State &s)
{
    buildKind(s, ReportKind::GuestsWithoutMeal);
}
static void BM_Report_ReserveList(benchmark::State &s)
{
    buildKind(s, ReportKind::ReserveList);
}
static void BM_Report_TableList(benchmark::State &s)
{
    buildKind(s, ReportKind::TableList);
}
static void BM_Report_MealList(benchmark::State &s)
{
    buildKind(s, ReportKind::MealList);
}
static void BM_Report_Summary(benchmark::State &s)
{
    buildKind(s, ReportKind::Summary);
}
BENCHMARK(BM_Report_GuestList)->Apply(sizes);
BENCHMARK(BM_Report_GuestsWithoutTable)->Apply(sizes);
BENCHMARK(BM_Report_GuestsWithoutMeal)->Apply(sizes);
BENCHMARK(BM_Report_ReserveList)->Apply(sizes);
BENCHMARK(BM_Report_TableList)->Apply(sizes);
BENCHMARK(BM_Report_MealList)->Apply(sizes);
BENCHMARK(BM_Report_Summary)->Apply(sizes);

// Baseline: one report line per guest line, its name, meal and table copied.
static void BM_Report_Baseline(benchmark::State &state)
{
    const ListState list = bench::benchList(int(state.range(0)));
    std::vector<ReportLine> lines;
    for (auto _ : state) {
        // clear() keeps the vector's capacity, so from the second pass on reserve() has nothing to
        // allocate, while the reports above start from a new ReportState each time.
        lines.clear();
        lines.reserve(list.guests.size());
        for (std::string_view g : list.guests) {
            ReportLine &line = lines.emplace_back();
            line.code = 'Q';
            line.name.assign(g, 0, 30);
            line.meal.assign(g, 33, 20);
            // The table sits at offsets 56 and 57, so a line needs 58 characters to have one; a
            // shorter line gets two blanks. The temporary string lives until the statement ends,
            // long enough for assign to read it.
            line.table.assign(g.size() >= 58 ? g.substr(56, 2) : std::string("  "));
        }
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_Report_Baseline)->Apply(sizes);

BENCHMARK_MAIN();
