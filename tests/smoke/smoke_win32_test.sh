#!/usr/bin/env bash
# End to end on Windows: the real .exe under Wine, on the display and window manager the test
# run gives it, driven from outside the way a person would: cancel the profile chooser, then
# type a profile's name there, find the main window with the profile's title, a 1014 x 620
# client area and the left caption green on the screen, then close it.
#
#   smoke_win32_test.sh <wine-run.sh> <korvel-vireo.exe> [screenshot.png]
set -euo pipefail

wine_run=$(realpath "$1")
program=$(realpath "$2")
shots=${3:-}
skipped=77
if [ -z "${DISPLAY:-}" ]; then
    echo "smoke: needs a display with a window manager (DISPLAY)" >&2
    exit "$skipped"
fi

# The Wine user reads the working directory; the program writes nothing there.
work=$(mktemp -d /var/tmp/kv-smoke-XXXXXX)
chmod 755 "$work"
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "smoke: $*" >&2
    if [ -n "${KV_SMOKE_DEBUG:-}" ]; then
        import -window root "/tmp/smoke-win32-fail-$$.png" 2>/dev/null || true
    fi
    exit 1
}

mkdir -p "$work/Korvel Data/Quenlid" "$work/Sauvegarde/Albums"
echo "photo" >"$work/Sauvegarde/photo.jpg"
backup="Z:${work//\//\\}\\Sauvegarde\\"
printf 'Profil essai\r\n%s\r\n' "$backup" >"$work/Korvel Data/Quenlid/essai.ini"
chmod -R a+rX "$work"

# Wine starts a program and its first window more slowly than Linux.
wait_seconds=60
. "$(dirname "$0")/window_waits.sh"

start() {
    (cd "$work" && exec "$wine_run" "$program") &
    app=$!
}

# 1. Cancelling the chooser ends the program with exit code 0.
start
chooser=$(wait_window "profil de sauvegarde") || fail "no profile chooser"
focus_window "$chooser"
xdotool key Escape
code=0; wait_exit "$app" || code=$?
app=""
[ "$code" -eq 0 ] || fail "exit code $code after cancelling"

# 2. The chooser opens in the profile folder: the profile's bare name is enough.
start
chooser=$(wait_window "^Sélectionnez le profil de sauvegarde$") || fail "no profile chooser"
main=$(choose_profile "$chooser" "essai.ini" "^Korvel Vireo - Profil charg.* : Profil essai$") ||
    fail "no main window"
title=$(xdotool getwindowname "$main")
[ "$title" = "Korvel Vireo - Profil chargé : Profil essai" ] || fail "title is '$title'"

# Wine's window under a window manager that draws the frame is the client area.
geometry=$(xwininfo -id "$main")
width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
[ "$width x $height" = "1014 x 620" ] || fail "client area $width x $height"

# The left caption (control 39, at 5, 32, 60 x 20) shows the active panel's green: most of its
# pixels, the rest being its text and border.
screen=$work/screen.png
expect_green_caption() {
    local deadline=$((SECONDS + 20)) green=0
    while [ $SECONDS -lt $deadline ]; do
        import -window root "$screen"
        green=$(convert "$screen" -crop "60x20+$((left + 5))+$((top + 32))" -format %c \
            histogram:info:- | sed -n 's/^ *\([0-9]*\): ([ ]*49, *193, *90).*/\1/p')
        [ "${green:-0}" -ge 600 ] && return 0
        sleep 0.5
    done
    fail "the left caption is not green (${green:-0} of 1200 pixels)"
}
expect_green_caption
[ -z "$shots" ] || cp "$screen" "$shots"

# 3. Closing the window ends the program with exit code 0.
wmctrl -i -c "$main"
code=0; wait_exit "$app" || code=$?
app=""
[ "$code" -eq 0 ] || fail "exit code $code after closing"
echo "smoke: passed"
