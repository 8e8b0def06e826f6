// What undo and redo cost on a full list, for each kind of step, beside the
// plain baseline: the same change made on a list with no history at all.
#include "bench/BenchList.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

using namespace corv;

namespace {

struct Kind {
    const char *name;
    int guests; // in the list before the step
    std::function<void(GuestList &)> step;
    // Puts a list without history back by hand, so the baseline runs as warm as
    // undo does; none: the list is loaded again.
    std::function<void(GuestList &)> back;
};

void switchAt(GuestList &l, int g, int r)
{
    const std::string guest(l.guests()[size_t(g)]);
    const std::string reserve(l.reserves()[size_t(r)]);
    StepGuard step(l.history(), stepname::switchEntries(guestName(guest), reserve));
    l.removeReserve(r);
    l.removeGuest(g);
    l.addReserve(guestName(guest));
    l.addGuest(reserve, l.findMeal(guestMeal(guest)), guestTable(guest));
}

std::string gone, came; // the entries a step took away, for putting back

const Kind kKinds[] = {
    {"AddGuest", kMaxGuests - 1, [](GuestList &l) { l.addGuest("Mmmiddle Smith", 3, 0); },
     [](GuestList &l) { l.removeGuest(l.findGuest("Mmmiddle Smith")); }},
    {"DeleteGuest", kMaxGuests,
     [](GuestList &l) {
         gone = l.guests()[size_t(l.guestCount() / 2)];
         l.removeGuest(l.guestCount() / 2);
     },
     [](GuestList &l) { l.addGuest(guestName(gone), l.findMeal(guestMeal(gone)), guestTable(gone)); }},
    {"Switch", kMaxGuests,
     [](GuestList &l) {
         gone = l.guests()[100]; // seated at a table
         came = l.reserves()[50];
         switchAt(l, 100, 50);
     },
     [](GuestList &l) { switchAt(l, l.findGuest(came), l.findReserve(guestName(gone))); }},
    {"RenameMeal", kMaxGuests, [](GuestList &l) { l.renameMeal(3, "Renamed"); },
     [](GuestList &l) { l.renameMeal(l.findMeal("Renamed"), "Meal 3"); }},
    {"DeleteMeal", kMaxGuests, [](GuestList &l) { l.removeMeal(3); }},
    {"Import1000", kMaxGuests - 1000,
     [](GuestList &l) {
         std::vector<NewGuest> rows;
         for (int i = 0; i < 1000; ++i)
             rows.push_back({"Imported " + bench::guestName(i), i % 10, 0});
         l.addGuests(rows);
     }},
};

const ListState &baseFor(int guests)
{
    static std::map<int, ListState> made;
    auto it = made.find(guests);
    if (it == made.end())
        it = made.emplace(guests, bench::benchList(guests)).first;
    return it->second;
}

// The step on a list without history; the list is put back between runs, untimed.
void plainStep(benchmark::State &state, const Kind &kind)
{
    GuestList list;
    list.replaceAll(baseFor(kind.guests));
    for (auto _ : state) {
        kind.step(list);
        state.PauseTiming();
        if (kind.back)
            kind.back(list);
        else
            list.replaceAll(baseFor(kind.guests));
        state.ResumeTiming();
    }
}

// The step with its history recording.
void recordedStep(benchmark::State &state, const Kind &kind)
{
    GuestList list;
    list.replaceAll(baseFor(kind.guests));
    EditHistory history(list);
    kind.step(list);
    for (auto _ : state) {
        state.PauseTiming();
        history.undo();
        history.clear();
        state.ResumeTiming();
        kind.step(list);
    }
}

void undoStep(benchmark::State &state, const Kind &kind, bool redo)
{
    GuestList list;
    list.replaceAll(baseFor(kind.guests));
    EditHistory history(list);
    kind.step(list);
    if (redo)
        history.undo();
    for (auto _ : state) {
        redo ? history.redo() : history.undo();
        state.PauseTiming();
        redo ? history.undo() : history.redo();
        state.ResumeTiming();
    }
}

const bool registered = [] {
    for (const Kind &k : kKinds) {
        const std::string n = k.name;
        benchmark::RegisterBenchmark(("BM_" + n + "_Plain").c_str(), plainStep, k)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_" + n + "_Recorded").c_str(), recordedStep, k)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_" + n + "_Undo").c_str(), undoStep, k, false)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_" + n + "_Redo").c_str(), undoStep, k, true)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
