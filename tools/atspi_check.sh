#!/usr/bin/env bash
# What a screen reader sees over the real accessibility bus: starts the built program under Xvfb
# on a private session bus with the AT-SPI registry, opens the demo profile, and lets
# tools/atspi_check.py read the windows through pyatspi as a reader does (both lists' rows with
# their texts, the toolbar's key names, the About window's links). Not part of the tests: it
# needs the at-spi2-core and python3-pyatspi packages.
#   tools/atspi_check.sh [build-folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${KV_ATSPI_SESSION:-}" ]; then
    exec env KV_ATSPI_SESSION=1 dbus-run-session -- "$0" "$@"
fi
if ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    echo "Missing packages. Run as root: apt-get install -y at-spi2-core python3-pyatspi" >&2
    exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/Korvel Data/Quenlid" "$work/Sauvegarde/Albums" "$work/home/Documents"
printf 'photo' > "$work/Sauvegarde/photo.jpg"
printf 'lettre' > "$work/home/Documents/lettre.txt"
printf 'Profil lecteur\n%s/Sauvegarde/\n' "$work" > "$work/Korvel Data/Quenlid/lecteur.ini"

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export HOME=$work/home XDG_RUNTIME_DIR=$work
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
openbox >/dev/null 2>&1 &
pids+=($!)

(cd "$work" && exec "$build/korvel-vireo") &
pids+=($!)
wait_window() {
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] &&
            { echo "$id"; return; }
        sleep 0.2
    done
    echo "atspi_check: no window \"$1\"" >&2
    return 1
}
chooser=$(wait_window "profil de sauvegarde")
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
xdotool type --delay 10 "$work/Korvel Data/Quenlid/lecteur.ini"
xdotool key Return
wait_window "Korvel Vireo - Profil" >/dev/null
/usr/bin/python3 "$here/tools/atspi_check.py"
