#!/usr/bin/env bash
# Sets up, builds and starts Дербаль with the tables that ship with it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target derbal -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/bin/derbal, but there is no display to show it on: start it on a desktop."
    exit 1
fi
exec build/bin/derbal
