#!/usr/bin/env bash
# Builds Korvel Vireo and starts it. Without an argument it runs in the prepared demo working
# directory (build/demo); with one, in that working directory instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target korvel-vireo demo_help
workdir=${1:-"$here/build/demo"}
cd "$workdir"
exec "$here/build/korvel-vireo"
