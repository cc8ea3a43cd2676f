#!/usr/bin/env bash
# Runs a test program on an X server of its own with a window manager (openbox), as on a
# desktop: what stands in front and what has the keyboard focus are then the window manager's.
#   with_window_manager.sh <program> [arguments...]
set -euo pipefail
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# -noreset: without it the server resets whenever its last client leaves.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || { echo "with_window_manager: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
# The window manager is at work once it names itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "with_window_manager: openbox did not start" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
