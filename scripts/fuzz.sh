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

findings="$build/findings"
rm -rf "$findings"
mkdir -p "$findings"
status=0

# fuzz WHAT TARGET SECONDS MAX_LEN DICT SEED_COMMAND... : runs one target (with
# fuzz/DICT.dict, or none for -) on a fresh working corpus that the seed command
# fills (given the corpus folder last), unless an earlier target found something.
fuzz() {
    local what=$1 target=$2 time=$3 max_len=$4 dict_name=$5
    shift 5
    ((status == 0 && time > 0)) || return 0
    local corpus="$build/corpus-$target"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    "$@" "$corpus"
    local dict=()
    [[ $dict_name != - ]] && dict=(-dict="$root/fuzz/$dict_name.dict")
    echo "Fuzzing $what for $time seconds"
    "$build/fuzz/$target" "$corpus" "${dict[@]}" \
        -max_total_time="$time" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/${target#fuzz_}-" -print_final_stats=1 || status=$?
}
# Seeds: generated files and the committed fixtures.
list_seeds() { "$build/fuzz/make_fuzz_corpus" "$1" && cp "$root"/tests/data/listfile/*.LST "$1"/; }
plan_seeds() { cp "$root"/tests/data/planfile/*.plan "$1"/; }
csv_seeds() { "$build/fuzz/make_csv_corpus" "$1" && cp "$root"/tests/data/csv/*.csv "$1"/; }
no_seeds() { :; }

fuzz "the list-file reader" fuzz_listfile "$list_seconds" 32768 - list_seeds
fuzz "the plan-file reader" fuzz_planfile "$plan_seconds" 8192 plan plan_seeds
fuzz "the CSV import" fuzz_csvimport "$csv_seconds" 16384 csv csv_seeds
fuzz "the recovery copy's reader" fuzz_recoverycopy "$recovery_seconds" 8192 - no_seeds

if ((status != 0)); then
    echo "fuzz.sh: the fuzzer found a problem (exit $status); inputs are in $findings" >&2
    exit "$status"
fi
echo "fuzz.sh: nothing found"
