#!/bin/sh
# Runs a program as on a desktop where a screen reader is in use: a virtual X display with a
# window manager (openbox), a session bus, the accessibility bus and a stand-in for a screen
# reader listening on it (bench/filelist_reader.py, when python3-pyatspi is there). Whether the
# program then uses accessibility is its own choice (QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
# Needs xvfb, openbox, dbus and at-spi2-core (python3-pyatspi for the reader).
# Usage: bench/desktop_session.sh program [arguments...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
    here=$1
    shift
    openbox >/dev/null 2>&1 &
    window_manager=$!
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
    QT_QPA_PLATFORM=xcb "$@" || status=$?
    kill $launcher $reader $window_manager 2>/dev/null
    exit $status' sh "$here" "$@"
