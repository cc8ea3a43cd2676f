#!/usr/bin/env bash
# The backup tools' screenshots kept in docs/: a panel's popup menu with the tools' items, the
# compare of the two panels (marks in both lists, the compare's window), a file's versions and
# the search of the backup, on a small
# backup of four daily sets and a live folder made here (the demo's copies all carry one time).
#
#   tools/screenshots_tools.sh [folder]             the Linux program (build/)
#   tools/screenshots_tools.sh --windows [folder]   the Windows program under Wine
#                                                    (build-windows/), as screenshot-win32-*.png
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
windows=false
if [ "${1:-}" = "--windows" ]; then
    windows=true
    shift
fi
out=$(realpath -m "${1:-$here/docs}")
wine_run=$here/tools/wine-run.sh
pids=()
scratch=$(mktemp -d /var/tmp/kv-tools-shots-XXXXXX)
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if $windows; then "$wine_run" --stop >/dev/null 2>&1 || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# The backup: four sets; the report changes twice, the budget is gone from the live folder, a
# new project and a new photo are only there, the notes are the same everywhere.
file() {  # file <path> <content> <date>
    mkdir -p "$(dirname "$1")"
    printf '%s' "$2" >"$1"
    touch -d "$3" "$1"
}
backup=$scratch/Sauvegardes
live=$scratch/Documents
for day in 01 02 03 04; do
    set=$backup/"Sauvegarde du 2024-06-$day"
    file "$set/Notes.txt" "notes" "2024-05-20 09:00"
    file "$set/Budget 2024.ods" "budget" "2024-05-28 18:00"
    file "$set/Photos/Plage.jpg" "plage" "2024-05-10 16:00"
    file "$set/Courriers/Lettre au syndic.odt" "lettre" "2024-05-02 11:00"
done
for day in 01 02; do
    file "$backup/Sauvegarde du 2024-06-$day/Rapport annuel.odt" "version 1" "2024-05-30 17:00"
done
file "$backup/Sauvegarde du 2024-06-03/Rapport annuel.odt" "version 2 !" "2024-06-02 21:00"
file "$backup/Sauvegarde du 2024-06-04/Rapport annuel.odt" "version 3, finale" "2024-06-03 22:00"
file "$live/Notes.txt" "notes" "2024-05-20 09:00"
file "$live/Rapport annuel.odt" "version 4, relue et corrigée" "2024-06-10 08:30"
file "$live/Nouveau projet.odt" "projet" "2024-06-08 14:00"
file "$live/Photos/Plage.jpg" "plage" "2024-05-10 16:00"
file "$live/Photos/Montagne.jpg" "montagne" "2024-06-07 12:00"
file "$live/Courriers/Lettre au syndic.odt" "lettre, envoyée" "2024-06-05 10:00"
profiles=$scratch/profils
mkdir -p "$profiles"
chmod -R a+rwX "$scratch"

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1480x900x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

wait_for() {  # wait_for <title regex> -> window id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) &&
            [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    return 1
}
if $windows; then
    program=$here/build-windows/korvel-vireo.exe
    suffix=win32-
    win() { echo "Z:${1//\//\\}\\"; }
    printf 'Outils\r\n%s\r\n' "$(win "$backup")" >"$profiles/Outils.ini"
    "$wine_run" --start
    (cd "$scratch" && exec "$wine_run" "$program") &
    pids+=($!)
    profile_path="$(win "$profiles")Outils.ini"
    right_folder=$(win "$live")
else
    program=$here/build/korvel-vireo
    suffix=
    printf 'Outils\n%s/\n' "$backup" >"$profiles/Outils.ini"
    # The right panel starts in the user's Documents: the live folder here.
    (cd "$scratch" && HOME=$scratch XDG_CONFIG_HOME=$scratch/config LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        QT_QPA_PLATFORM=xcb exec "$program") &
    pids+=($!)
    profile_path=$profiles/Outils.ini
    right_folder=
fi
chooser=$(wait_for "profil de sauvegarde")
xdotool windowactivate "$chooser"; sleep 0.8
xdotool type --delay 15 "$profile_path"; xdotool key Return
main=$(wait_for "Korvel Vireo - Profil")
sleep 1.5
# At the top left, its title bar in sight, with room for the tools' windows beside it.
xdotool windowmove "$main" 0 30; sleep 0.8
eval "$(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left X: */X=/p; s/^ *Absolute upper-left Y: */Y=/p')"
at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; }
# The list's rows below its header, one every `step` pixels from `first` (".." is row 0).
if $windows; then first=85; step=17; else first=81; step=18; fi
row() { echo $((first + step * $1)); }

# The right panel active, in details like the left one (the view-mode button, its last item).
xdotool key Tab; sleep 0.3
if $windows; then at 334 10; else at 357 15; fi
xdotool click 1; sleep 0.8
xdotool key Down Down Down Down Return; sleep 0.8
if [ -n "$right_folder" ]; then
    # The right panel's folder through the toolbar's chooser ("Choisir et ouvrir un dossier").
    at 410 10; xdotool click 1
    folder_chooser=$(wait_for "Coisissez un r")
    xdotool windowactivate "$folder_chooser"; sleep 0.5
    xdotool type --delay 10 "$right_folder"; xdotool key Return; sleep 1.5
fi
# The newest set, in the left panel.
at 60 "$(row 4)"; xdotool click --repeat 2 --delay 80 1; sleep 1
# The popup menu, its last three items the tools' with their keys.
at 80 "$(row 5)"; xdotool click 1; sleep 0.3; xdotool click 3; sleep 0.8
import -window root -crop 520x450+0+0 "$out/screenshot-${suffix}tools-menu.png"
xdotool key Escape; sleep 0.4
# Compare: the marks, and the compare's window beside the main window.
at 60 "$(row 1)"; xdotool click 1; sleep 0.3
xdotool key shift+F2
compare=$(wait_for "Comparer les deux panneaux")
sleep 1
xdotool windowmove "$compare" 1005 40; sleep 0.8
import -window root "$out/screenshot-${suffix}compare.png"
# The versions of the report.
report_row=5
at 60 "$(row "$report_row")"; xdotool click 1; sleep 0.3
xdotool key alt+v
versions=$(wait_for "Versions de ce fichier")
sleep 1
import -window "$versions" -frame "$out/screenshot-${suffix}versions.png"
xdotool key Escape; sleep 0.5
# The search, typed letter by letter.
xdotool windowactivate "$main"; sleep 0.3
xdotool key ctrl+f
search=$(wait_for "Rechercher dans la sauvegarde")
sleep 1
xdotool type --delay 120 "rapport"; sleep 1
import -window "$search" -frame "$out/screenshot-${suffix}search.png"
xdotool key Escape; sleep 0.3
