#!/usr/bin/env bash
# Every function of the program is one a reader sees whole: no longer than 80 lines, as Debian's
# pmccabe counts them (its complaints about the C++ it does not follow are left aside).
# Usage: tests/functionsize.sh SOURCE-DIRECTORY
set -euo pipefail
source=$1
command -v pmccabe >/dev/null || { echo "FAIL: no pmccabe: run tools/setup.sh test"; exit 1; }
long=$(find "$source/src" -name '*.cpp' -o -name '*.h' | sort | xargs pmccabe 2>/dev/null |
       awk -F'\t' '$5 > 80 { print $5 " lines: " $6 }')
if [ -n "$long" ]; then
    echo "FAIL: functions over 80 lines:"
    echo "$long"
    exit 1
fi
echo "function size: OK"
