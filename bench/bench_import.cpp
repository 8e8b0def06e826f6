// Importing a long CSV file beside opening the same list from a list file. Both
// run as the program runs them: the list has its undo history attached, the
// import goes the way File > Import Guests takes it (read, columns guessed, rows
// planned with the progress callback, applied as one step), minus the dialog.
#include "import/CsvReader.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"
#include "import/ImportReading.h"
#include "import/ImportStep.h"
#include "import/ListExport.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

using namespace corv;

namespace {

// A full guest list: ten meals, every table full, the rest without a table.
ListState fullList(int guests)
{
    ListState s;
    for (int m = 0; m < kMaxMeals; ++m)
        s.meals.push_back(makeMealLine("Meal" + std::to_string(m), 0));
    for (int i = 0; i < guests; ++i) {
        unsigned h = unsigned(i) * 2654435761u;
        std::string name = "G";
        for (int k = 0; k < 6; ++k, h /= 26)
            name.push_back(char('a' + h % 26));
        name += ' ' + std::to_string(i);
        const int table = i < kMaxTable * kTableCapacity ? 1 + i % kMaxTable : 0;
        s.guests.push_back(makeGuestLine(name, i % 11 == 10 ? std::string() : "Meal" + std::to_string(i % 10), table));
    }
    rebuildDerived(s);
    return s;
}

// The dialog's progress callback, never cancelled.
bool keepGoing(int, int)
{
    return true;
}

} // namespace

// Open reads the list file and replaces the whole list.
static void BM_ImportCsv_Baseline(benchmark::State &state)
{
    ListFileWriter writer;
    const std::string bytes = writer.toBytes(fullList(int(state.range(0))));
    for (auto _ : state) {
        GuestList list;
        EditHistory history(list);
        ListFileReader reader;
        if (!reader.read(bytes))
            state.SkipWithError("list file refused");
        list.replaceAll(reader.takeState());
        benchmark::DoNotOptimize(list.guestCount());
    }
}
BENCHMARK(BM_ImportCsv_Baseline)->Arg(32767)->Unit(benchmark::kMillisecond);

// The same list as an exported CSV file, read and planned at once and applied, as
// the import dialog does it (the rows are planned while the next are read).
static void BM_ImportCsv(benchmark::State &state)
{
    const std::string csv = exportLists(fullList(int(state.range(0))));
    for (auto _ : state) {
        GuestList list;
        EditHistory history(list);
        CsvReader reader;
        ImportReading reading = readAndPlan(
            reader, csv, list, [](const CsvTable &first) { return guessColumns(first); }, 20, keepGoing);
        if (!reading.read || int(reading.plan.guests.size()) != state.range(0))
            state.SkipWithError("rows refused");
        applyImport(list, std::move(reading.plan));
        benchmark::DoNotOptimize(list.guestCount());
    }
}
BENCHMARK(BM_ImportCsv)->Arg(32767)->Unit(benchmark::kMillisecond);

// The stages of an import one by one, to see where its time goes: reading the
// whole table, planning it, applying, applying to a list without a history (what
// recording the undo step costs is the difference), and reading and planning at
// once as the dialog does.
static void BM_ImportStage(benchmark::State &state)
{
    const std::string csv = exportLists(fullList(32767));
    CsvReader reader;
    reader.read(csv);
    const CsvTable table = reader.table();
    const ImportColumns columns = guessColumns(table);
    GuestList empty;
    const ImportPlan plan = planImport(empty, table, columns, ',');
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            CsvReader r;
            benchmark::DoNotOptimize(r.read(csv));
            break;
        }
        case 1:
            benchmark::DoNotOptimize(planImport(empty, table, columns, ',', keepGoing).guests.size());
            break;
        case 4: {
            CsvReader r;
            benchmark::DoNotOptimize(readAndPlan(
                                         r, csv, empty, [&](const CsvTable &) { return columns; }, 20, keepGoing)
                                         .plan.dataRows);
            break;
        }
        case 2:
        case 3: {
            // The plan is handed over as the dialog hands it; its copy is not timed.
            state.PauseTiming();
            ImportPlan copy = plan;
            GuestList list;
            std::optional<EditHistory> history;
            if (state.range(0) == 2)
                history.emplace(list);
            state.ResumeTiming();
            applyImport(list, std::move(copy));
            benchmark::DoNotOptimize(list.guestCount());
        }
        }
    }
}
BENCHMARK(BM_ImportStage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
