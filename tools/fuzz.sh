#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang and runs them.
#
#   tools/fuzz.sh                     regression pass: every harness over its committed corpus,
#                                     then a fixed number of new inputs (KV_FUZZ_RUNS, default
#                                     100000 each, seed 1), so a run repeats exactly
#   tools/fuzz.sh --long SECONDS [harness...]
#                                     long run: SECONDS per harness; the inputs it finds go to
#                                     build-fuzz/found/<harness>/ (copy the good ones into
#                                     fuzz/corpus/<harness>/), a crash to build-fuzz/crash-*
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
mode=regression
seconds=0
if [ "${1:-}" = "--long" ]; then
    mode=long
    seconds=${2:?--long takes the seconds per harness}
    shift 2
fi

cmake -S "$here/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for corpus in "$here"/fuzz/corpus/*/; do
        harnesses+=("$(basename "$corpus")")
    done
fi

status=0
for name in "${harnesses[@]}"; do
    fuzzer="$build/${name}_fuzzer"
    seeds="$here/fuzz/corpus/$name"
    found="$build/found/$name"
    if [ "$mode" = regression ]; then
        # New inputs go to a scratch folder: the committed corpus only changes by hand.
        found=$(mktemp -d)
        args=(-runs="${KV_FUZZ_RUNS:-100000}" -seed=1)
    else
        mkdir -p "$found"
        args=(-max_total_time="$seconds")
    fi
    echo "fuzz: $name"
    if ! (cd "$build" && "$fuzzer" "${args[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$found" "$seeds" >"$build/$name.log" 2>&1); then
        echo "fuzz: $name FAILED, see $build/$name.log" >&2
        tail -40 "$build/$name.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" | tr '\n' ' '
        echo
    fi
    [ "$mode" = regression ] && rm -rf "$found"
done
exit $status
