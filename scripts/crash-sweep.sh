#!/usr/bin/env bash
# Kills the program (SIGKILL) at random moments of random editing through its
# windows, starts it again, answers Recover, and checks each time that the list
# is byte for byte a state the user had made at or after the last change 3 s or
# more before the kill, and that the list file on disk never changed.
#
#   scripts/crash-sweep.sh [--kills N] [--sizes 0,100,4000,32767] [--jobs J] [--driver PATH]
#
# Size 0 is a new, untitled list; the others are list files of that many guests.
# Each kill runs in a scratch folder of its own (state, runtime and settings
# folders included), so rounds run side by side and nothing touches the desk's
# ~/.local/state. Prints one line a kill and a summary; exits non-zero on any
# failure. The program runs offscreen, driven by tests/helpers/CrashDriver.cpp:
# clicks, typed keys and drops sent to the real main window and entry dialog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=200
sizes=0,100,4000,32767
jobs=4
driver=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --kills) kills=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    *) echo "crash-sweep: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z "$driver" ]]; then
    "$root/scripts/build.sh" >/dev/null
    driver="${CORV_BUILD_DIR:-$root/build}/tests/crash_driver"
fi
IFS=, read -r -a size_list <<<"$sizes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One kill: edit for a random 1-9 s, kill, recover, check. Writes its line to $work/result.N.
round() {
    local n=$1 size=$2 dir="$work/round.$1"
    mkdir -p "$dir/state" "$dir/run" "$dir/config"
    chmod 700 "$dir/run"
    local env=(env XDG_STATE_HOME="$dir/state" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config"
        QT_QPA_PLATFORM=offscreen)
    local list=""
    if [[ $size -gt 0 ]]; then
        list="$dir/party.LST"
        "${env[@]}" "$driver" make "$size" "$list"
    fi
    "${env[@]}" "$driver" edit "$((RANDOM * 32768 + RANDOM))" "$dir/log" $list >"$dir/edit.out" 2>&1 &
    local pid=$!
    # The clock starts once the program is up and its first state logged.
    until [[ -s "$dir/log" ]] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    sleep "$((1 + RANDOM % 8)).$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null || true
    local killed
    killed=$("$driver" now)
    wait "$pid" 2>/dev/null || true
    local result status=0
    result=$("${env[@]}" "$driver" recover "$dir/log" "$killed" $list 2>"$dir/recover.err") || status=$?
    [[ -n "$result" ]] || result="FAIL the recovering start printed nothing (exit $status): $(tail -c 300 "$dir/recover.err")"
    # A check that passed in a start that then failed (a sanitizer's finding at exit) is a failure too.
    [[ $status -eq 0 || $result == FAIL* ]] || result="FAIL (exit $status) $result: $(tail -c 300 "$dir/recover.err")"
    printf 'kill %3d  %5d guests  %s\n' "$n" "$size" "$result" >"$work/result.$n"
    # A failed round is kept for a look (CORV_SWEEP_KEEP names where).
    if [[ $status -ne 0 && -n "${CORV_SWEEP_KEEP:-}" ]]; then
        mkdir -p "$CORV_SWEEP_KEEP" && cp -r "$dir" "$CORV_SWEEP_KEEP/"
    fi
    rm -rf "$dir"
    return 0
}

n=0
while [[ $n -lt $kills ]]; do
    for ((j = 0; j < jobs && n < kills; j++, n++)); do
        round "$n" "${size_list[$((n % ${#size_list[@]}))]}" &
    done
    wait
    for ((k = n - j; k < n; k++)); do cat "$work/result.$k"; done
done

cat "$work"/result.* >"$work/all"
failed=$(grep -c 'FAIL' "$work/all" || true)
recovered=$(grep -c 'ok recovered' "$work/all" || true)
nothing=$(grep -c 'ok nothing' "$work/all" || true)
lost=$(grep -o '[0-9]* later lost' "$work/all" | awk '{s += $1; if ($1 > m) m = $1} END {print s + 0, m + 0}')
echo "crash sweep: $kills kills over sizes $sizes: $recovered recovered, $nothing with nothing unsaved to recover, $failed failed"
echo "states lost after the recovered one (all made within the last 3 s before the kill): total ${lost% *}, most in one kill ${lost#* }"
[[ $failed -eq 0 ]]
