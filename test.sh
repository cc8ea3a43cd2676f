#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds and runs them once
# more under AddressSanitizer and UndefinedBehaviorSanitizer. `--no-sanitizers` skips the second
# pass.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/setup.sh"
jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
}

run_suite "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The readers of outside input, over their corpora and a fixed number of new inputs.
"$here/tools/fuzz.sh"
if [ "${1:-}" != "--no-sanitizers" ]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_suite "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF
fi
