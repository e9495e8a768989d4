#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: in a normal build (also as a Russian session in
# another time zone) and once with AddressSanitizer and UndefinedBehaviorSanitizer; then the
# readers' fuzz targets for a short time.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The benchmarks are built here (not run), so that they keep compiling.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDERBAL_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# Once more as the people it is for run it: a Russian session (the office prints "0,21"), in a
# zone far from Moscow and UTC, with a home folder of its own; the suites no locale changes are
# not run twice.
home=$(mktemp -d)
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 TZ=Asia/Vladivostok HOME=$home \
    ctest --test-dir build --output-on-failure -j"$jobs" -LE locale-free
rm -rf "$home"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDERBAL_SANITIZE=ON -DDERBAL_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"

tools/fuzz.sh 20
