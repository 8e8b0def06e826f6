#!/usr/bin/env bash
# Builds Corvelantine (installing what is missing) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
program=${CORV_BUILD_DIR:-$root/build}/corvelantine

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "There is no display here, so Corvelantine cannot open its window."
    echo "To run it on a virtual display instead:"
    echo "  sudo apt-get install -y xvfb && xvfb-run -a -s '-screen 0 1280x1024x24' $program"
    exit 1
fi
exec "$program"
