#!/usr/bin/env bash
# Builds Corvelantine and runs the whole test suite (GUI tests offscreen),
# installing what is missing and setting up the PDF printer queue first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
if [[ -x "$root/scripts/setup-printer.sh" ]]; then
    "$root/scripts/setup-printer.sh"
fi
"$root/scripts/build.sh"

# The single-instance lock lives in the runtime folder; Qt wants it private.
if [[ -z "${XDG_RUNTIME_DIR:-}" || ! -d "${XDG_RUNTIME_DIR}" ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"

ctest --test-dir "${CORV_BUILD_DIR:-$root/build}" --output-on-failure "$@"
