#!/usr/bin/env bash
# The Windows screenshots kept in docs/ beside the Linux ones: the program of build-windows/
# under Wine (tools/wine-run.sh) in its demo folder, on an X server of its own with a window
# manager: the profile chooser, the main window, a panel's popup menu, the view-mode menu, the
# About window, the progress window of a copy, the restore's preview and summary and a verified
# copy's retry question. Restarts this checkout's wineserver on that display. Run through `tools/screenshots.sh --windows [folder]`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$here/build-windows/korvel-vireo.exe
demo=$here/build-windows/demo
out=$(realpath -m "${1:-$here/docs}")
wine_run=$here/tools/wine-run.sh
pids=()
scratch=""
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    "$wine_run" --stop >/dev/null 2>&1 || true
    [ -z "$scratch" ] || rm -rf "$scratch"
}
trap cleanup EXIT
[ -x "$program" ] || { echo "build the Windows program first: tools/build-windows.sh" >&2; exit 1; }

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1100x700x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&3
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
pids+=($!)
"$wine_run" --start

wait_for() {  # wait_for <title regex> -> window id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) &&
            [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    return 1
}
shot_window() { import -window "$1" -frame "$out/$2"; }
shot_screen() { import -window root "$out/$1"; }

# A folder of many files for the copy, so that the progress window stays up long enough to be
# seen (Wine makes each file of a large folder slowly).
scratch=$(mktemp -d /var/tmp/kv-shots-XXXXXX)
mkdir -p "$scratch/Photos de vacances"
(cd "$scratch/Photos de vacances" && seq -w 1 6000 | sed 's/.*/IMG_&.jpg/' | xargs touch)
chmod -R a+rwX "$scratch"
scratch_windows="Z:${scratch//\//\\}\\"

(cd "$demo" && exec "$wine_run" "$program") &
pids+=($!)
chooser=$(wait_for "profil de sauvegarde")
xdotool windowactivate "$chooser"; sleep 1
shot_window "$chooser" screenshot-win32-chooser.png
xdotool type --delay 20 "Poste principal.ini"; xdotool key Return
main=$(wait_for "Korvel Vireo - Profil")
sleep 1.5
# Places below are client coordinates of the main window, whose client area Wine's window is.
eval "$(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left X: */X=/p; s/^ *Absolute upper-left Y: */Y=/p')"
at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; }
# The list's rows, below its header: ".." at 85, then one every 17 pixels.
row() { echo $((85 + 17 * $1)); }
# Into the first backup, then two rows selected.
at 60 "$(row 1)"; xdotool click --repeat 2 --delay 80 1; sleep 1
at 60 "$(row 1)"; xdotool click 1; sleep 0.3
xdotool keydown shift; at 60 "$(row 2)"; xdotool click 1; xdotool keyup shift; sleep 0.5
shot_screen screenshot-win32-main.png
at 80 "$(row 2)"; xdotool click 3; sleep 0.8
shot_screen screenshot-win32-popup.png
xdotool key Escape; sleep 0.4
# The toolbar's view-mode button, "Petites icônes", and the menu again with its mark moved.
at 334 10; xdotool click 1; sleep 0.8
xdotool key Down Down Return; sleep 0.8
at 334 10; xdotool click 1; sleep 0.8
shot_screen screenshot-win32-view-menu.png
xdotool key Escape; sleep 0.4
# About, the last toolbar button.
at 540 10; xdotool click 1
about=$(wait_for "A propos de Korvel Vireo")
sleep 1
shot_window "$about" screenshot-win32-about.png
xdotool key Escape; sleep 0.8
# A copy of that folder, shown in the left panel through the folder chooser of the toolbar, into
# the scratch folder's "copie" subfolder: the progress window is up while it runs.
mkdir -p "$scratch/copie" && chmod 777 "$scratch/copie"
at 410 10; xdotool click 1
chooser=$(wait_for "Coisissez un r")
xdotool windowactivate "$chooser"; sleep 0.5
xdotool type --delay 10 "$scratch_windows"; xdotool key Return; sleep 1.5
# The folders by name: the last row is the photos' folder.
at 60 "$(row 1)"; xdotool click 1; sleep 0.3
xdotool key End; sleep 0.3
xdotool key F5
chooser=$(wait_for "destination")
xdotool windowactivate "$chooser"; sleep 0.5
xdotool type --delay 10 "${scratch_windows}copie"; xdotool key Return
wait_for "Please wait" >/dev/null
sleep 1
shot_screen screenshot-win32-progress.png
done_box=$(wait_for "Copie de fichiers")
xdotool windowactivate "$done_box"; xdotool key Return
sleep 0.5
# The backup tools, into the scratch folder shown in the right panel: the restore's preview and
# summary for a whole backup (a file newer here, one older), then a verified copy into a folder
# that holds a folder of a file's name, with its retry question.
set_folder="$demo/Sauvegardes/Poste principal - hebdomadaire/Sauvegarde du 2024-06-14"
mkdir -p "$scratch/ici/Documents" "$scratch/cle/journal-sauvegarde.log"
for name in "Liste de courses.txt" "Budget familial.csv"; do
    cp -p "$set_folder/Documents/$name" "$scratch/ici/Documents/"
done
touch -d "+1 day" "$scratch/ici/Documents/Liste de courses.txt"
touch -d "2024-01-02 10:00" "$scratch/ici/Documents/Budget familial.csv"
chmod -R a+rwX "$scratch"
choose_folder() {  # in the active panel, through the toolbar's folder chooser
    at 410 10; xdotool click 1
    chooser=$(wait_for "Coisissez un r")
    xdotool windowactivate "$chooser"; sleep 0.5
    xdotool type --delay 10 "$1"; xdotool key Return; sleep 1.5
}
set_windows="Z:${set_folder//\//\\}\\"
choose_folder "$set_windows"
xdotool key Tab; sleep 0.5
choose_folder "${scratch_windows}ici"
xdotool key Tab; sleep 0.5
xdotool key ctrl+a; sleep 0.3
xdotool key shift+F6
preview=$(wait_for "Restaurer vers l'autre panneau")
sleep 1.5
shot_window "$preview" screenshot-win32-restore.png
xdotool key alt+a alt+v Return
wait_for "Restauration " >/dev/null
sleep 1
shot_screen screenshot-win32-restore-summary.png
xdotool key Return; sleep 0.8
xdotool key shift+F5
chooser=$(wait_for "destination")
xdotool windowactivate "$chooser"; sleep 0.5
xdotool type --delay 10 "${scratch_windows}cle"; xdotool key Return
wait_for "Copie vérifiée" >/dev/null
sleep 1
shot_screen screenshot-win32-copy-verify.png
xdotool key Escape; sleep 0.5
wmctrl -i -c "$main"
