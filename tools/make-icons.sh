#!/usr/bin/env bash
# Makes the PNG sizes of the program's icon from its SVG (needs librsvg2-bin). The PNGs are
# committed, so that a build needs no converter.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" ru.derbal.Derbal.svg -o "${size}x${size}/ru.derbal.Derbal.png"
done
