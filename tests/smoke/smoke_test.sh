#!/usr/bin/env bash
# End to end: the real program under Xvfb with a window manager, driven from outside the way a
# person would: cancel the profile chooser, then type a profile path, then close the window.
set -euo pipefail

binary=$1
shots=${2:-}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "smoke: $*" >&2
    if [ -n "${KV_SMOKE_DEBUG:-}" ]; then
        import -window root "/tmp/smoke-fail-$$.png" 2>/dev/null || true
        gdb -p "${app:-0}" -batch -ex "thread apply all bt" >"/tmp/smoke-fail-$$.txt" 2>&1 || true
    fi
    exit 1
}

mkdir -p "$work/Korvel Data/Quenlid" "$work/Sauvegarde/Albums"
echo "photo" > "$work/Sauvegarde/photo.jpg"
printf 'Profil essai\n%s/Sauvegarde/\n' "$work" > "$work/Korvel Data/Quenlid/essai.ini"

# -noreset: without it the server resets whenever its last client leaves, and a client that
# connects at that moment is refused.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
sleep_until() {  # sleep_until <seconds> <command...>: polls until the command succeeds
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}
sleep_until 20 xdotool getdisplaygeometry || fail "display not ready"

wait_seconds=30
. "$(dirname "$0")/window_waits.sh"

# 1. Cancelling the chooser ends the program with exit code 0.
(cd "$work" && exec "$binary") &
app=$!
chooser=$(wait_window "profil de sauvegarde") || fail "no profile chooser"
focus_window "$chooser"
xdotool key Escape
code=0; wait_exit "$app" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after cancelling"

# 2. A typed profile path opens the main window with the profile's name in its title.
(cd "$work" && exec "$binary") &
app=$!
chooser=$(wait_window "profil de sauvegarde") || fail "no profile chooser"
main=$(choose_profile "$chooser" "$work/Korvel Data/Quenlid/essai.ini" \
    "^Korvel Vireo - Profil charg.* : Profil essai$" 10) || fail "no main window"

title=$(xdotool getwindowname "$main")
[ "$title" = "Korvel Vireo - Profil chargé : Profil essai" ] || fail "title is '$title'"
if [ -n "$shots" ] && command -v import >/dev/null; then
    sleep 1
    import -window root "$shots" || true
fi

# 3. Closing it ends the program with exit code 0.
wmctrl -i -c "$main"
code=0; wait_exit "$app" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after closing"
echo "smoke: passed"
