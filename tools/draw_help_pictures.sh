#!/bin/sh
# Draws the help file's illustrations with ImageMagick. They are schematic on purpose: a
# screenshot would show one desktop's theme and go stale with every change of the window.
set -eu

out_dir="$(cd "$(dirname "$0")/.." && pwd)/docs/help/images"
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT

green='#31c15a'
greyblue='#bfcbd7'
ink='#1e2a36'
navy='#2b4a66'
pale='#e6ecf2'
folder='#e8b93a'
file='#7d93a8'

# printf, because sh's echo would eat the backslashes that the drawing language needs.
say() { printf '%s\n' "$*"; }

# Rows of a details list at (x, y): a small folder (d:) or file (f:) mark and a name.
list_rows() {
    x=$1
    y=$2
    shift 2
    for row in "$@"; do
        if [ "${row%%:*}" = d ]; then colour=$folder; else colour=$file; fi
        say "stroke none fill '$colour' rectangle $x,$((y + 3)) $((x + 9)),$((y + 11))"
        say "fill '$ink' text $((x + 14)),$((y + 11)) '${row#*:}'"
        y=$((y + 16))
    done
}

# A panel at x: caption, folder name, item count, list frame and path field.
panel() {
    x=$1
    right=$((x + 218))
    say "stroke '$navy' stroke-width 1"
    say "fill '$2' rectangle $x,58 $((x + 70)),74"
    say "fill white rectangle $((x + 72)),58 $((x + 176)),74"
    say "fill white rectangle $((x + 178)),58 $right,74"
    say "fill white rectangle $x,78 $right,240"
    say "fill white rectangle $x,244 $right,260"
    say "stroke none fill '$ink' font 'DejaVu-Sans-Bold' font-size 10"
    say "text $((x + 6)),70 'Répertoire'"
    say "text $((x + 78)),70 '$3'"
    say "font 'DejaVu-Sans' text $((x + 184)),70 '$4'"
    say "text $((x + 5)),256 '$5'"
}

toolbar_buttons() {
    x=18
    for group in 1 4 4 4 3; do
        i=0
        while [ $i -lt $group ]; do
            say "fill white stroke '$navy' rectangle $x,35 $((x + 11)),46"
            x=$((x + 17))
            i=$((i + 1))
        done
        x=$((x + 8))
    done
    # The active-panel toggle, drawn pressed.
    say "fill '$green' rectangle 43,35 54,46"
}

{
    say "font 'DejaVu-Sans' font-size 10"
    say "fill white stroke '$navy' rectangle 10,10 470,290"
    say "fill '$navy' rectangle 10,10 470,30"
    say "stroke none fill white font-size 11 text 18,25 'Korvel Vireo - Profil chargé : Mon profil'"
    say "font-size 10 fill '$pale' stroke '$greyblue' rectangle 11,31 469,50"
    toolbar_buttons
    panel 18 "$green" Sauvegardes 5 'D:\\Sauvegardes\\'
    panel 244 "$greyblue" Documents 4 'C:\\Users\\Moi\\Documents\\'
    say "stroke none font 'DejaVu-Sans' font-size 10"
    list_rows 24 82 'd:..' 'd:2024-06-30' 'd:2024-07-07' 'f:agenda.ods' 'f:compta.xlsx' 'f:lettre.odt'
    x=252
    for name in Courrier Photos Projets notes.txt; do
        if [ "$name" = notes.txt ]; then colour=$file; else colour=$folder; fi
        say "fill '$colour' rectangle $((x + 10)),90 $((x + 34)),110"
        say "fill '$ink' text $x,124 '$name'"
        x=$((x + 54))
    done
    say "fill '$pale' stroke '$greyblue' rectangle 11,268 469,289"
    say "stroke none fill '$ink' text 18,283 'Korvel Systèmes'"
} >"$work_dir/fenetre.mvg"
convert -size 480x300 xc:'#f4f6f8' -draw "$(cat "$work_dir/fenetre.mvg")" -strip "$out_dir/fenetre.png"

{
    say "font 'DejaVu-Sans' font-size 11 stroke '$navy' stroke-width 1"
    say "fill white rectangle 10,24 150,130 rectangle 210,24 350,130"
    say "fill '$green' rectangle 10,8 80,24 fill '$greyblue' rectangle 210,8 280,24"
    say "fill '$file' rectangle 40,60 62,88"
    say "fill none stroke '$green' stroke-width 3 path 'M 70,66 Q 170,0 252,62'"
    say "fill '$green' stroke none polygon 258,68 240,64 252,50"
    say "fill '$file' stroke '$navy' stroke-width 1 rectangle 252,76 274,104"
    say "stroke none fill '$ink' text 28,108 'Glisser' text 222,122 'Déposer : déplacé'"
} >"$work_dir/glisser.mvg"
convert -size 360x140 xc:'#f4f6f8' -draw "$(cat "$work_dir/glisser.mvg")" -strip "$out_dir/glisser.png"
