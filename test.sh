#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once in a normal build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the readers' fuzz targets for a short time.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDERBAL_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"

tools/fuzz.sh 20
