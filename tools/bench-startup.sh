#!/usr/bin/env bash
# Start-up benchmark: how long from launching the built program until its main window is mapped
# on an X display. Runs a private Xvfb; needs the packages xvfb and x11-utils.
# Usage: tools/bench-startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
program="$build/bin/derbal"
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
    until xwininfo -root -tree 2>/dev/null | grep -q 'Дербаль v. 2.0'; do sleep 0.005; done
    end=$(date +%s.%N)
    kill $pid; wait $pid 2>/dev/null || true
    echo "run $i: $(echo "$end - $start" | bc -l | cut -c1-6) s"
done
