#!/usr/bin/env bash
# Takes the screenshots kept in docs/: the profile chooser (French in an English environment),
# the main window on the demo profile, a panel's popup menu, the view-mode menu after a choice,
# the About window, the restore's preview and summary and a verified copy's retry question.
# Needs a built program (build/korvel-vireo) and its demo folder.
#
#   tools/screenshots.sh [folder]             the Linux program
#   tools/screenshots.sh --windows [folder]   the Windows program under Wine (build-windows/),
#                                             as docs/screenshot-win32-*.png
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--windows" ]; then
    shift
    exec "$here/tools/screenshots_windows.sh" "$@"
fi
binary=$here/build/korvel-vireo
demo=$here/build/demo
out=${1:-$here/docs}
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1100x700x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
mkdir -p "$HOME/Documents"
# The environment speaks English; the program still speaks French.
(cd "$demo" && LANG=C.UTF-8 LC_ALL=C.UTF-8 exec "$binary") &
pids+=($!)
wait_for() { for _ in $(seq 100); do id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return; }; sleep 0.2; done; return 1; }
chooser=$(wait_for "profil de sauvegarde")
xdotool windowactivate "$chooser"; sleep 0.5
import -window "$chooser" -frame "$out/screenshot-chooser.png"
xdotool type --delay 10 "$demo/Korvel Data/Quenlid/Poste principal.ini"; xdotool key Return
main=$(wait_for "Korvel Vireo - Profil")
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
# Open the first backup, select two rows, and show the popup menu.
xdotool mousemove $((X + 100)) $((Y + 95)) click --repeat 2 1; sleep 0.6
xdotool mousemove $((X + 100)) $((Y + 95)) click 1; sleep 0.2
xdotool keydown shift mousemove $((X + 100)) $((Y + 113)) click 1 keyup shift; sleep 0.4
import -window root "$out/screenshot-main.png"
xdotool mousemove $((X + 120)) $((Y + 113)) click 3; sleep 0.6
import -window root "$out/screenshot-popup.png"
xdotool key Escape; sleep 0.3
# The window is centred on this screen: the toolbar's buttons sit at fixed places.
# Choose "Petites icônes", then show the menu again: the mark has moved, nothing else shows.
xdotool mousemove 401 73 click 1; sleep 0.6
xdotool mousemove 430 110 click 1; sleep 0.6
xdotool mousemove 401 73 click 1; sleep 0.6
import -window root "$out/screenshot-view-menu.png"
xdotool key Escape; sleep 0.3
xdotool mousemove 622 73 click 1; sleep 1
about=$(wait_for "A propos de Korvel Vireo")
import -window "$about" -frame "$out/screenshot-about.png"
xdotool key Escape
sleep 0.5
# The backup tools, into a scratch folder of their own shown in the right panel: the restore's
# preview and summary for a whole backup (a file newer here, one older), then a verified copy
# into a folder that holds a folder of a file's name, with its retry question.
set_folder="$demo/Sauvegardes/Poste principal - hebdomadaire/Sauvegarde du 2024-06-14"
scratch=$(mktemp -d /var/tmp/kv-shots-XXXXXX)
trap 'cleanup; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/ici/Documents" "$scratch/cle/journal-sauvegarde.log"
for name in "Liste de courses.txt" "Budget familial.csv"; do
    cp -p "$set_folder/Documents/$name" "$scratch/ici/Documents/"
done
touch -d "+1 day" "$scratch/ici/Documents/Liste de courses.txt"
touch -d "2024-01-02 10:00" "$scratch/ici/Documents/Budget familial.csv"
choose_folder() {  # in the active panel, through the toolbar's folder chooser
    xdotool mousemove 483 73 click 1; sleep 0.8
    chooser=$(wait_for "Coisissez un r")
    xdotool windowactivate "$chooser"; sleep 0.4
    xdotool type --delay 10 "$1"; xdotool key Return; sleep 1
}
xdotool mousemove $((X + 300)) $((Y + 400)) click 1; sleep 0.3
choose_folder "$set_folder"
xdotool key Tab; sleep 0.3
choose_folder "$scratch/ici"
xdotool key Tab; sleep 0.3
xdotool key ctrl+a; sleep 0.3
xdotool key shift+F6
preview=$(wait_for "Restaurer vers l'autre panneau")
sleep 1
import -window "$preview" -frame "$out/screenshot-restore.png"
xdotool key alt+a alt+v Return
summary=$(wait_for "Restauration ")
sleep 0.5
import -window root "$out/screenshot-restore-summary.png"
xdotool key Return; sleep 0.5
xdotool key shift+F5
chooser=$(wait_for "destination")
xdotool windowactivate "$chooser"; sleep 0.4
xdotool type --delay 10 "$scratch/cle"; xdotool key Return
wait_for "Copie vérifiée" >/dev/null
sleep 0.5
import -window root "$out/screenshot-copy-verify.png"
xdotool key Escape
