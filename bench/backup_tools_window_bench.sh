#!/bin/sh
# Runs backup_tools_window_bench on a virtual X display with a session bus and an accessibility
# bus, as bench/filelist_bench.sh runs the list's bench, so that the window is measured as a
# screen reader's user has it. Needs xvfb, dbus and at-spi2-core.
# Usage: bench/backup_tools_window_bench.sh [build-folder [backup_tools_window_bench arguments...]]
set -eu
build=${1:-build-release}
[ $# -gt 0 ] && shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    status=0
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$0" "$@" || status=$?
    kill $launcher 2>/dev/null
    exit $status' "$build/backup_tools_window_bench" "$@"
