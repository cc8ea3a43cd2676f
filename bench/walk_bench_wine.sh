#!/usr/bin/env bash
# Runs the Windows walk bench under Wine (as the tests run: tools/wine-run.sh, on a display of
# its own with a window manager), beside Wine's own tools run under the same Wine. Build it
# first with KV_BUILD_BENCH=ON tools/build-windows.sh [build-folder].
# Usage: bench/walk_bench_wine.sh [build-folder [walk_bench arguments...]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build-windows}")
[ $# -gt 0 ] && shift
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
display=":$(head -n1 "$display_file")"
rm -f "$display_file"
DISPLAY=$display openbox >/dev/null 2>&1 &
window_manager=$!
DISPLAY=$display "$here/tools/wine-run.sh" --start
status=0
DISPLAY=$display "$here/tools/wine-run.sh" "$build/walk_bench.exe" "$@" || status=$?
"$here/tools/wine-run.sh" --stop
kill "$window_manager" "$xvfb" 2>/dev/null || true
exit "$status"
