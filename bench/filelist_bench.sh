#!/bin/sh
# Runs filelist_bench on a virtual X display with a session bus and an accessibility bus, so
# that the path through the main window is measured with accessibility off and on (the bus is
# what a screen reader would talk to).
# Usage: bench/filelist_bench.sh [build-folder [filelist_bench arguments...]]
set -eu
build=${1:-build-release}
[ $# -gt 0 ] && shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher &
    launcher=$!
    status=0
    QT_QPA_PLATFORM=xcb "$0" "$@" || status=$?
    kill $launcher
    exit $status' "$build/filelist_bench" "$@"
