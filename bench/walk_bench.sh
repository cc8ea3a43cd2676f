#!/bin/sh
# Runs walk_bench on a desktop with a screen reader in use (bench/desktop_session.sh), so that
# the walks through the real main window are measured with accessibility on and off.
# Usage: bench/walk_bench.sh [build-folder [walk_bench arguments...]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-release}
[ $# -gt 0 ] && shift
exec "$here/desktop_session.sh" "$build/walk_bench" "$@"
