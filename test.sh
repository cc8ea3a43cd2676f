#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds and runs them once
# more under AddressSanitizer and UndefinedBehaviorSanitizer (`--no-sanitizers` skips that
# pass); then cross-builds the Windows program and its packages and runs their tests under Wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/setup.sh"
# At most 8 jobs: the machine running the tests may be shared.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

run_suite() {
    local dir=$1
    shift
    cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
}

# The Windows tests under Wine (tools/wine-run.sh), on an X server of their own for the
# windows and dialogs, through one wineserver kept running for all of them.
run_windows_suite() {
    local dir=$here/build-windows
    # The program, its tests and its packages (the installer and the portable archive).
    KV_JOBS=$jobs "$here/tools/package-windows.sh" "$dir"
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    local xvfb=$!
    # The server writes its display number once it accepts clients.
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    local display=":$(head -n1 "$display_file")"
    rm -f "$display_file"
    # A window manager, as on a desktop: without one, Wine waits two seconds for each window it
    # hides to be let go.
    DISPLAY=$display openbox >/dev/null 2>&1 &
    local window_manager=$!
    # Wine's desktop process, started with the first program, keeps the display it found.
    DISPLAY=$display "$here/tools/wine-run.sh" --start
    local status=0
    (cd "$dir" && DISPLAY=$display ctest --output-on-failure -j "$jobs") || status=$?
    "$here/tools/wine-run.sh" --stop
    kill "$window_manager" "$xvfb" 2>/dev/null || true
    return "$status"
}

run_suite "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The readers of outside input, over their corpora and a fixed number of new inputs.
"$here/tools/fuzz.sh"
if [ "${1:-}" != "--no-sanitizers" ]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_suite "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF
fi
run_windows_suite
