// The seating optimiser on the largest list 99 tables can seat (4,950 guests,
// every seat needed) beside the plain first-fit seating of the same problem.
// "SeatingOptimiser": 1,500 parties and 500 apart pairs drawn at random.
// "SeatingOptimiserFull": every guest in a party and 1,500 apart pairs; no
// perfect seating is found, so the search runs all its steps. The counters give
// the wishes and how many of them each seating breaks.
#include "plan/SeatingFirstFit.h"
#include "plan/SeatingOptimiser.h"
#include "tests/support/SeatingCases.h"

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

void seatingBench(benchmark::State &state, const SeatingProblem &problem, bool baseline)
{
    int broken = 0;
    for (auto _ : state) {
        const SeatingOutcome outcome = baseline ? firstFitSeating(problem) : optimiseSeating(problem);
        broken = outcome.score.wishesBroken;
        benchmark::DoNotOptimize(outcome.tableOf.data());
    }
    state.counters["wishes"] = double(problem.parties.size() + problem.apart.size());
    state.counters["broken"] = broken;
}

const SeatingProblem &drawn()
{
    static const SeatingProblem problem = seatingcases::randomDinner(3);
    return problem;
}

const SeatingProblem &full()
{
    static const SeatingProblem problem = seatingcases::randomDinner(3, 99, 50, 2200, 1500);
    return problem;
}

} // namespace

static void BM_SeatingOptimiser(benchmark::State &state)
{
    seatingBench(state, drawn(), false);
}
static void BM_SeatingOptimiser_Baseline(benchmark::State &state)
{
    seatingBench(state, drawn(), true);
}
static void BM_SeatingOptimiserFull(benchmark::State &state)
{
    seatingBench(state, full(), false);
}
static void BM_SeatingOptimiserFull_Baseline(benchmark::State &state)
{
    seatingBench(state, full(), true);
}
BENCHMARK(BM_SeatingOptimiser)->Arg(4950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeatingOptimiser_Baseline)->Arg(4950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeatingOptimiserFull)->Arg(4950)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeatingOptimiserFull_Baseline)->Arg(4950)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
