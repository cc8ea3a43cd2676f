#!/bin/sh
# Runs filelist_bench on a virtual X display with a session bus, an accessibility bus and a
# stand-in for a screen reader on it (bench/filelist_reader.py, when python3-pyatspi is
# there), so that the path through the main window is measured with accessibility off and on.
# Needs xvfb, dbus and at-spi2-core (python3-pyatspi for the reader).
# Usage: bench/filelist_bench.sh [build-folder [filelist_bench arguments...]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-release}
[ $# -gt 0 ] && shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
    here=$1
    shift
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    reader=
    if /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
        said=$(mktemp)
        /usr/bin/python3 "$here/filelist_reader.py" >"$said" 2>/dev/null &
        reader=$!
        tries=0
        until grep -q listening "$said" || [ $tries -ge 100 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        rm -f "$said"
    else
        echo "no python3-pyatspi: accessibility on, but no reader listening"
    fi
    status=0
    QT_QPA_PLATFORM=xcb "$0" "$@" || status=$?
    kill $launcher $reader 2>/dev/null
    exit $status' "$build/filelist_bench" "$here" "$@"
