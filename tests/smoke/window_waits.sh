# Sourced by the end-to-end tests: finding the program's windows on the display as a person
# looks for them, and waiting for its process to end. The sourcing script sets wait_seconds (how
# long a window or an exit may take) and defines fail().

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
type_profile() {  # type_profile <chooser window> <profile path> -> the main window's id
    local main=""
    for _ in 1 2 3; do
        focus_window "$1"
        # The file-name field has the focus; what a slow start let through is replaced.
        xdotool key ctrl+a
        xdotool type --delay 20 "$2"
        xdotool key Return
        main=$(wait_window "^Korvel Vireo - Profil charg" 10) && break
        find_window "profil de sauvegarde" >/dev/null || break
    done
    [ -n "$main" ] && echo "$main"
}
