#!/usr/bin/env bash
# Builds Release benchmarks into build-bench/ (or $CORV_BENCH_BUILD_DIR), runs
# them and prints one table: operation, size, time, baseline, ratio and the goal.
# Every figure is taken beside its plain baseline in the same program, so the
# ratios hold on a busy machine. scripts/bench.sh [filter] runs only the
# operations whose benchmark name matches the filter (a regular expression).
# CORV_BENCH_MIN_TIME (seconds per figure, default 0.2) trades time for steadiness.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORV_BENCH_BUILD_DIR:-$root/build-bench}
filter=${1:-.}
min_time=${CORV_BENCH_MIN_TIME:-0.2}

"$root/scripts/setup.sh" --test
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORV_BUILD_BENCHMARKS=ON -DCORV_BUILD_TESTS=OFF
fi
cmake --build "$build" --target bench_views bench_reports bench_load bench_startup startup_child bench_import bench_seatingoptimiser bench_plan bench_planfile bench_recovery

results="$build/results"
rm -rf "$results"
mkdir -p "$results"
# The program's lock, socket and settings go to a scratch folder, not the desk's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
for program in bench_views bench_reports bench_load bench_startup bench_import bench_seatingoptimiser bench_plan bench_planfile bench_recovery; do
    echo "Running $program" >&2
    XDG_RUNTIME_DIR="$scratch" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
        "$build/bench/$program" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
        --benchmark_out="$results/$program.json" --benchmark_out_format=json >/dev/null
done
python3 "$root/scripts/bench_table.py" "$results"/*.json
