#!/usr/bin/env bash
# The real program under Xvfb with a window manager, over a FUSE volume that stops answering,
# driven from outside the way a person would:
#  1. opening a folder of the stalled volume shows it at once, and the other panel still
#     takes the keyboard; a copy from it opens its chooser (elsewhere); the folder's rows
#     come once the volume answers;
#  2. a copy from the stalled volume keeps its busy bar moving, and closing the main window
#     ends the program with exit code 0 within a few seconds, the worker still in the kernel;
#  3. the same with a volume whose server ignores the kernel's interrupts (a hung user-space
#     file system): the window goes at once, and the process ends, with exit code 0, as soon
#     as the kernel lets go of its worker.
# Usage: dead_volume_window_test.sh PROGRAM TEST_VOLUME [SCREENSHOT_PREFIX]
set -euo pipefail

binary=$1
volume_server=$2
shots=${3:-}
work=$(mktemp -d)
pids=()
server=""
control="$work/control.sock"
cleanup() {
    [ -n "$server" ] && "$volume_server" --control "$control" release >/dev/null 2>&1 || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    umount -l "$work/back/cle" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "dead volume: $*" >&2
    [ -n "$shots" ] && import -window root "$shots-failure.png" 2>/dev/null || true
    exit 1
}
shot() {  # shot <name>: the whole screen, for a person to look at
    [ -n "$shots" ] && import -window root "$shots-$1.png" 2>/dev/null || true
}
control() { "$volume_server" --control "$control" "$@" >/dev/null; }
now_ms() { date +%s%3N; }

if [ ! -w /dev/fuse ]; then
    echo "dead volume: skipped, no /dev/fuse here"
    exit 0
fi

# The backup folder holds the volume's mount point, "cle", beside a file of its own.
mkdir -p "$work/Korvel Data/Quenlid" "$work/back/cle" "$work/files/photos" "$work/copie" \
    "$work/home/Documents" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
echo "local" >"$work/back/local.txt"
head -c 3000000 /dev/urandom >"$work/files/photos/photo.jpg"
echo "petit" >"$work/files/petit.txt"
printf 'Profil essai\n%s/back/\n' "$work" >"$work/Korvel Data/Quenlid/essai.ini"
exec 4< <(exec "$volume_server" "$work/files" "$work/back/cle" "$control")
server=$!
read -r -t 20 ready <&4 || fail "the volume did not mount"
[ "$ready" = ready ] || fail "the volume did not mount"

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.2; done

wait_seconds=30
. "$(dirname "$0")/../smoke/window_waits.sh"

# Waits (bounded) until `command` succeeds; false after `seconds`.
until_true() {  # until_true <seconds> <command...>
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# A part of the main window as a picture's checksum: whether it changed shows whether the
# window drew something new there.
area() {  # area <x> <y> <width> <height>
    import -window "$main" -crop "${3}x${4}+${1}+${2}" +repage rgb:- 2>/dev/null | md5sum
}
area_changed() {  # area_changed <before> <x> <y> <width> <height>
    [ "$(area "$2" "$3" "$4" "$5")" != "$1" ]
}
# The lists' rows: the left one, and the right one.
left_rows() { area 10 90 470 200; }
right_rows() { area 520 90 450 200; }

start_program() {
    (cd "$work" && exec "$binary") &
    app=$!
    local chooser
    chooser=$(wait_window "profil de sauvegarde") || fail "no profile chooser"
    main=$(choose_profile "$chooser" "$work/Korvel Data/Quenlid/essai.ini" \
        "^Korvel Vireo - Profil charg" 10) || fail "no main window"
    focus_window "$main"
    # The left list takes the keyboard: a click on its empty part.
    xdotool mousemove --window "$main" 240 500 click 1
}

# 1. A stalled folder is shown at once; the other panel answers meanwhile.
start_program
control "stall opendir readdir getattr"
xdotool key Home Down Return
control "wait-stalled 1 5000" || fail "the list never asked the stalled volume"
before=$(right_rows)
# Tab makes the right panel the active one; Enter on its ".." row goes to the parent folder.
xdotool key Tab Home Return
until_true 5 area_changed "$before" 520 90 450 200 ||
    fail "the other panel did not answer while a folder of a stalled volume was shown"
shot "1-stalled-folder"
# A copy from the stalled folder: the destination chooser opens, elsewhere, and can be left.
xdotool key Tab F5
chooser=$(wait_window "destination" 5) || fail "no destination chooser over a stalled folder"
shot "1-chooser-over-stalled-folder"
focus_window "$chooser"
xdotool key Escape
until_true 5 bash -c "! xdotool search --onlyvisible --name 'destination' | grep -q ." ||
    fail "the destination chooser stayed"
stalled_left=$(left_rows)
control release
until_true 5 area_changed "$stalled_left" 10 90 470 200 ||
    fail "the folder's rows never came once the volume answered"
shot "2-volume-answers"

# Asks the main window to close as its close box does, and waits until it is gone.
close_main() {  # close_main <case>
    asked=$(now_ms)
    wmctrl -i -c "$main"
    until_true 10 bash -c "! xdotool search --onlyvisible --name '^Korvel Vireo' | grep -q ." ||
        fail "the window stayed after the close request ($1)"
    echo "dead volume: window gone $(($(now_ms) - asked)) ms after the close request ($1)"
}

# Opens the folder of the left list's second row (the first after ".."), and waits until the
# list shows it.
open_second_row() {
    local rows
    rows=$(left_rows)
    xdotool key Home Down Return
    until_true 5 area_changed "$rows" 10 90 470 200 || fail "the folder did not open"
}

# 2. A copy waits on the volume; the busy bar moves; closing ends the program.
close_during_stalled_copy() {  # close_during_stalled_copy <interrupts: honour|ignore> <panel>
    control "interrupts $1"
    # From the backup folder ("..", "cle", "local.txt") or from "cle" ("..", "photos",
    # "petit.txt"): into photos, then its one file.
    if [ "$2" = backup ]; then
        open_second_row
    fi
    open_second_row
    xdotool key Home Down
    control "stall read"
    xdotool key F5
    local chooser
    chooser=$(wait_window "destination") || fail "no destination chooser"
    focus_window "$chooser"
    xdotool type --delay 20 "$work/copie/"
    xdotool key Return
    local progress
    progress=$(wait_window "Please wait") || fail "no progress window"
    control "wait-stalled 1 5000" || fail "the copy never waited on the volume"
    local bar
    bar=$(import -window "$progress" rgb:- 2>/dev/null | md5sum)
    until_true 5 bash -c "[ \"\$(import -window $progress rgb:- 2>/dev/null | md5sum)\" != \"$bar\" ]" ||
        fail "the busy bar stood still while the copy waited"
    shot "3-stalled-copy-$1"
    close_main "$1"
}

# The left panel, which shows "cle", is the active one again.
close_during_stalled_copy honour cle
code=0
wait_exit "$app" || code=$?
echo "dead volume: process ended $(($(now_ms) - asked)) ms after the close request (interrupts honoured)"
[ "$code" -eq 0 ] || fail "exit code $code after closing during a stalled copy"
control release
# Ended in the middle of the copy: nothing under the file's name, or all of it.
if [ -e "$work/copie/photo.jpg" ]; then
    cmp -s "$work/copie/photo.jpg" "$work/files/photos/photo.jpg" ||
        fail "a piece of the copy stands under the file's name"
fi

# 3. A server that ignores the kernel's interrupts. A copy's reads wait on pages the kernel
# lets a killed process leave; the process ends with its window.
held_until_answer() {  # held_until_answer <case>: the process's end once the volume answers
    if kill -0 "$app" 2>/dev/null; then
        echo "dead volume: the kernel holds the process until the volume answers ($1)"
    fi
    local released
    released=$(now_ms)
    control release
    code=0
    wait_exit "$app" || code=$?
    echo "dead volume: process ended $(($(now_ms) - released)) ms after the volume answered ($1)"
    [ "$code" -eq 0 ] || fail "exit code $code ($1)"
}
start_program
close_during_stalled_copy ignore backup
held_until_answer "copy"

# 4. The same server, a panel showing one of its folders while the volume waits forever: no
# call is under way, so the window closes at once; the list's worker waits in the kernel,
# which holds the process until the volume answers.
start_program
control "interrupts ignore"
control "stall opendir"
rows=$(left_rows)
xdotool key Home Down Return
control "wait-stalled 1 5000" || fail "the list never asked the stalled volume"
until_true 5 area_changed "$rows" 10 90 470 200 || fail "the stalled folder was not shown"
shot "4-stalled-panel"
close_main "stalled panel"
held_until_answer "stalled panel"
echo "dead volume: passed"
