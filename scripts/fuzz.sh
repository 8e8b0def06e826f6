#!/usr/bin/env bash
# Fuzzes the list-file, plan-file and recovery-copy readers and the CSV import for a bounded
# time in all: scripts/fuzz.sh [seconds] (default 60; the plan reader takes a sixth of it, the
# recovery copy's reader a twelfth, the list-file reader and the CSV import half each of the rest).
# Builds with clang and libFuzzer + ASan + UBSan into build-fuzz/ (or $CORV_FUZZ_BUILD_DIR),
# seeds a corpus from well-formed files, and exits non-zero when anything is found.
# Installs what is missing first (clang, libclang-rt-14-dev) through scripts/setup.sh --test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${CORV_FUZZ_BUILD_DIR:-$root/build-fuzz}

# clang and its sanitizer and libFuzzer runtimes (libclang-rt-14-dev) come with the test set-up.
"$root/scripts/setup.sh" --test

if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCORV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j4 --target fuzz_listfile fuzz_planfile fuzz_csvimport fuzz_recoverycopy make_fuzz_corpus make_csv_corpus
plan_seconds=$((seconds / 6))
recovery_seconds=$((seconds / 12))
csv_seconds=$(((seconds - plan_seconds - recovery_seconds) / 2))
list_seconds=$((seconds - plan_seconds - recovery_seconds - csv_seconds))

# A fresh working corpus each run: the seeds plus the committed fixtures.
corpus="$build/corpus"
findings="$build/findings"
rm -rf "$corpus" "$findings"
mkdir -p "$corpus" "$findings"
"$build/fuzz/make_fuzz_corpus" "$corpus"
cp "$root"/tests/data/listfile/*.LST "$corpus"/

echo "Fuzzing the list-file reader for $list_seconds seconds"
status=0
"$build/fuzz/fuzz_listfile" "$corpus" \
    -max_total_time="$list_seconds" -max_len=32768 -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 || status=$?

if ((status == 0 && plan_seconds > 0)); then
    plan_corpus="$build/corpus-plan"
    rm -rf "$plan_corpus"
    mkdir -p "$plan_corpus"
    cp "$root"/tests/data/planfile/*.plan "$plan_corpus"/
    echo "Fuzzing the plan-file reader for $plan_seconds seconds"
    "$build/fuzz/fuzz_planfile" "$plan_corpus" -dict="$root/fuzz/plan.dict" \
        -max_total_time="$plan_seconds" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/plan-" -print_final_stats=1 || status=$?
fi

if ((status == 0 && csv_seconds > 0)); then
    csv_corpus="$build/corpus-csv"
    rm -rf "$csv_corpus"
    mkdir -p "$csv_corpus"
    "$build/fuzz/make_csv_corpus" "$csv_corpus"
    cp "$root"/tests/data/csv/*.csv "$csv_corpus"/
    echo "Fuzzing the CSV import for $csv_seconds seconds"
    "$build/fuzz/fuzz_csvimport" "$csv_corpus" -dict="$root/fuzz/csv.dict" \
        -max_total_time="$csv_seconds" -max_len=16384 -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/csv-" -print_final_stats=1 || status=$?
fi

if ((status == 0 && recovery_seconds > 0)); then
    recovery_corpus="$build/corpus-recovery"
    rm -rf "$recovery_corpus"
    mkdir -p "$recovery_corpus"
    echo "Fuzzing the recovery copy's reader for $recovery_seconds seconds"
    "$build/fuzz/fuzz_recoverycopy" "$recovery_corpus" \
        -max_total_time="$recovery_seconds" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/recovery-" -print_final_stats=1 || status=$?
fi

if ((status != 0)); then
    echo "fuzz.sh: the fuzzer found a problem (exit $status); inputs are in $findings" >&2
    exit "$status"
fi
echo "fuzz.sh: nothing found"
