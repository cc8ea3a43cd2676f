#!/bin/sh
# Runs filelist_bench on a desktop with a screen reader in use (bench/desktop_session.sh), so
# that the path through the main window is measured with accessibility off and on.
# Usage: bench/filelist_bench.sh [build-folder [filelist_bench arguments...]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-release}
[ $# -gt 0 ] && shift
exec "$here/desktop_session.sh" "$build/filelist_bench" "$@"
