#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers with clang and runs each for a fixed time:
#   tools/fuzz.sh [SECONDS]        (default 20; the test command runs it so)
# The shipped tables are the seeds, and for the lot reader the lots in fuzz/lots; a crash leaves
# its input in build-fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets=(fuzz_tablereader fuzz_numtext fuzz_tablecheck fuzz_lotfile fuzz_tablebasis
         fuzz_productionfile fuzz_loglist)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDERBAL_FUZZ=ON \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$target
    mkdir -p "$corpus"
    seeds=tab
    [ "$target" = fuzz_lotfile ] && seeds=fuzz/lots
    [ "$target" = fuzz_productionfile ] && seeds=tests/imports/hpr
    [ "$target" = fuzz_loglist ] && seeds=fuzz/logs
    if ! build-fuzz/fuzz/$target -max_total_time="$seconds" -artifact_prefix=build-fuzz/ \
        "$corpus" "$seeds" >build-fuzz/$target.log 2>&1; then
        tail -n 40 build-fuzz/$target.log
        echo "$target failed; its input is in build-fuzz/"
        exit 1
    fi
    # The last coverage line and the count of runs.
    { grep -E '^#[0-9]+' build-fuzz/$target.log | tail -n 1; grep -E '^Done ' build-fuzz/$target.log; } |
        sed "s/^/$target: /" || true
done
