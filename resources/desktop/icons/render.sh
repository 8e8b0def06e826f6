#!/usr/bin/env bash
# Renders the PNG sizes of the program icon from corvelantine.svg (needs
# librsvg2-bin). The PNGs are committed, so building needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" corvelantine.svg -o "corvelantine-$size.png"
done
