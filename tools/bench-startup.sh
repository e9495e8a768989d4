#!/usr/bin/env bash
# Start-up benchmark: how long from launching the built program until its main window is mapped
# on an X display. Runs a private Xvfb; needs the packages xvfb and x11-utils.
# Usage: tools/bench-startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
program="$build/bin/derbal"
# The window's title names the version the program was built with ("Дербаль 2.0").
version=$("$program" --version | sed -n 's/^Дербаль //p')
display=:97
Xvfb $display -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
for i in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    # A window that never comes ends the benchmark after 30 s instead of waiting for ever.
    deadline=$(($(date +%s) + 30))
    until xwininfo -root -tree 2>/dev/null | grep -qF "Дербаль v. $version"; do
        if [ "$(date +%s)" -ge $deadline ]; then
            kill $pid 2>/dev/null || true
            echo "run $i: no window within 30 s"
            exit 1
        fi
        sleep 0.005
    done
    end=$(date +%s.%N)
    kill $pid; wait $pid 2>/dev/null || true
    echo "run $i: $(echo "$end - $start" | bc -l | cut -c1-6) s"
done
