# Sourced by the end-to-end tests: finding the program's windows on the display as a person
# looks for them, answering the profile chooser, and waiting for its process to end. The
# sourcing script sets wait_seconds (how long a window or an exit may take) and defines fail().

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
wait_window() {  # wait_window <title regex> [seconds] -> window id
    local deadline=$((SECONDS + ${2:-$wait_seconds})) id=""
    while [ -z "$id" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        id=$(find_window "$1" || true)
        [ -n "$id" ] || sleep 0.2
    done
    echo "$id"
}
focus_window() {  # waits until the window has the keyboard focus
    local deadline=$((SECONDS + 10))
    xdotool windowactivate "$1" >/dev/null 2>&1 || true
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
        [ $SECONDS -lt $deadline ] || return 0
        sleep 0.2
        xdotool windowactivate "$1" >/dev/null 2>&1 || true
    done
}
wait_exit() {  # wait_exit <pid> -> the process's exit code, failing after wait_seconds
    local deadline=$((SECONDS + wait_seconds))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "process $1 did not end"
        sleep 0.2
    done
    local code=0
    wait "$1" || code=$?
    return "$code"
}
# choose_profile <chooser> <name> <main window's title regex> [seconds] -> the main window: types
# the name into the chooser's file-name field (replacing what a slow start let through) and
# waits for the main window, typing again while the chooser is still shown.
choose_profile() {
    local main
    for _ in 1 2 3; do
        focus_window "$1"
        xdotool key ctrl+a
        xdotool type --delay 20 "$2"
        xdotool key Return
        main=$(wait_window "$3" "${4:-20}") && { echo "$main"; return 0; }
        find_window "profil de sauvegarde" >/dev/null || break
    done
    return 1
}
