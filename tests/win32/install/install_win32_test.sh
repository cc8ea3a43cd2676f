#!/usr/bin/env bash
# The Windows installer under Wine, as a person installs, starts, upgrades and removes the
# program, with the packages tools/package-windows.sh makes from the build:
#
#  1. `msiexec /i ... /qn` puts the program and its help file in "Program Files\Korvel Vireo\",
#     the demo in "ProgramData\Korvel Vireo\", the Start-menu shortcut (target, working folder
#     and icon read back from the .lnk) and the entry of "Programmes et fonctionnalités" (name,
#     version, publisher, icon, folder);
#  2. the program started from the shortcut opens the chooser on the working folder's profiles,
#     loads one, finds its help file there (F1), and ends with exit code 0 when closed;
#  3. `msiexec /x` removes all it added and nothing else: the prefix's files and machine
#     registry are as before, but for a file the user put in the demo, which stays;
#  4. upgrades: the version before the previous one installed with KVDATAFOLDER given, the
#     previous one over it without (the folder is kept), then this one with another folder
#     (the new one wins); each leaves one entry, its own; the previous version refuses to
#     replace this one; removing this one leaves the prefix, user registry included, as before.
#
#   install_win32_test.sh <wine-run.sh> <build folder>
set -euo pipefail

wine_run=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
probe=$here/install_probe.py
skipped=77
if [ -z "${DISPLAY:-}" ]; then
    echo "install: needs a display with a window manager (DISPLAY)" >&2
    exit "$skipped"
fi

# The Wine user reads the packages and writes the installer's logs here.
work=$(mktemp -d /var/tmp/kv-install-XXXXXX)
chmod 755 "$work"
mkdir -m 1777 "$work/logs"
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install: $*" >&2
    exit 1
}

windows_path() { local path=${1//\//\\}; echo "Z:$path"; }  # a Unix path as Wine's Z: drive
drive_c=$(realpath "$("$wine_run" --wine winepath -u 'C:\' | tr -d '\r')")
unix_path() {  # a path on the prefix's C: drive, as Linux sees it
    local path=${1#[Cc]:\\}
    echo "$drive_c/${path//\\//}"
}
value() { sed -n "s/^$1=//p"; }  # value <name>: a field of install_probe.py's output
expect() {  # expect <what> <actual> <expected>
    [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

# The packages: this version, and the two before it from the same files.
package_env=$build/packaging/package.env
version=$(sed -n 's/^version=//p' "$package_env")
maker=$(sed -n 's/^maker=//p' "$package_env")
older_version() {  # the version just before X.Y.Z
    local major minor patch
    IFS=. read -r major minor patch <<<"$1"
    if [ "$patch" -gt 0 ]; then echo "$major.$minor.$((patch - 1))"
    elif [ "$minor" -gt 0 ]; then echo "$major.$((minor - 1)).99"
    else echo "$((major - 1)).99.99"; fi
}
previous=$(older_version "$version")
before_previous=$(older_version "$previous")
package() {  # package <version> -> the MSI's path
    "$(dirname "$wine_run")/package-windows.sh" "$build" --no-build --version "$1" \
        --output "$work/$1" | grep '\.msi$'
}
msi=$(package "$version")
msi_previous=$(package "$previous")
msi_before_previous=$(package "$before_previous")
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }

log_number=0
last_log=""
msiexec() {  # msiexec <options...>: quietly, with a full log; returns msiexec's exit code
    log_number=$((log_number + 1))
    last_log=$work/logs/$log_number.txt
    "$wine_run" --wine msiexec "$@" /qn /l*v "$(windows_path "$last_log")" </dev/null
}
install() {  # install <msi> [PROPERTY=value...]
    local package=$1
    shift
    msiexec /i "$(windows_path "$package")" "$@" || fail "msiexec /i $(basename "$package") $* ended with $?"
}
uninstall() { msiexec /x "$(windows_path "$1")" || fail "msiexec /x $(basename "$1") ended with $?"; }

export_key() {  # export_key <key> -> install_probe.py's fields of that key, none when absent
    local file=$work/logs/key.reg
    rm -f "$file"
    "$wine_run" --wine reg export "$1" "$(windows_path "$file")" /y >/dev/null 2>&1 || return 0
    python3 "$probe" reg "$file" "$(sed 's/^HKLM/HKEY_LOCAL_MACHINE/' <<<"$1")"
}
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
products_key() {
    echo "HKLM\\Software\\Classes\\Installer\\Products\\$(python3 "$probe" packed "$1" | value packed)"
}

# What the prefix holds: its C: drive's files (and their sizes), the machine's and the user's
# registry.
snapshot() {  # snapshot <name>
    (cd "$drive_c" && find . \( -type d -printf 'd %p\n' \) -o -printf '%y %s %p\n' | LC_ALL=C sort) \
        >"$work/$1.files"
    local hive
    for hive in HKLM HKCU; do
        "$wine_run" --wine reg export "$hive" "$(windows_path "$work/logs/$1-$hive.reg")" /y >/dev/null
    done
}
expect_as_before() {  # expect_as_before <before> <after> <hives...>
    diff -u "$work/$1.files" "$work/$2.files" >&2 || fail "the files differ after uninstalling"
    local hive
    for hive in "${@:3}"; do
        diff <(python3 "$probe" holdings "$work/logs/$1-$hive.reg") \
            <(python3 "$probe" holdings "$work/logs/$2-$hive.reg") >&2 ||
            fail "the registry ($hive) differs after uninstalling"
    done
}

program_files='C:\Program Files\Korvel Vireo\'
shortcut=""
demo='C:\ProgramData\Korvel Vireo\'
# expect_installed <msi> <version> <working folder>: the files, the shortcut and the entry.
expect_installed() {
    local code
    code=$(product_code "$1")
    [ "$(head -c 2 "$(unix_path "$program_files")korvel-vireo.exe")" = MZ ] || fail "no program"
    cmp -s "$(unix_path "$program_files")Aide Korvel Tessaro.chm" \
        "$(sed -n 's/^help_file=//p' "$package_env")" || fail "no help file beside the program"
    [ -f "$(unix_path "$demo")Aide Korvel Tessaro.chm" ] || fail "no help file in the demo"
    local profile folder
    for profile in "Poste principal.ini" "Photos.ini"; do
        folder=$(sed -n '2{s/\r$//;p}' "$(unix_path "$demo")Korvel Data/Quenlid/$profile")
        [ -d "$(unix_path "$folder")" ] || fail "$profile names '$folder', which is not installed"
    done

    # The shortcut, in the folder the installer took for the Start menu's programs (Wine's is
    # the user's own, Windows' the one of all users).
    if [ -z "$shortcut" ]; then
        shortcut=$(sed -n 's/^Property(S): ProgramMenuFolder = //p' "$last_log" | tr -d '\r' | tail -n 1)
        [ -n "$shortcut" ] || fail "the installer's log names no ProgramMenuFolder"
        shortcut+="Korvel Vireo.lnk"
    fi
    [ -f "$(unix_path "$shortcut")" ] || fail "no shortcut $shortcut"
    local link
    link=$(python3 "$probe" link "$(unix_path "$shortcut")")
    expect "the shortcut's target" "$(value target <<<"$link")" "${program_files}korvel-vireo.exe"
    expect "the shortcut's working folder" "$(value working_folder <<<"$link")" "$3"
    local icon
    icon=$(value icon_location <<<"$link")
    expect "the shortcut's icon" "$icon" "C:\\windows\\Installer\\$code\\korvel_vireo.ico"
    expect "the shortcut's icon index" "$(value icon_index <<<"$link")" 0
    cmp -s "$(unix_path "$icon")" "$here/../../../resources/win32/korvel-vireo.ico" ||
        fail "the shortcut's icon is not the program's"

    # "Programmes et fonctionnalités": exactly this product of the program's.
    local entry
    entry=$(export_key "$(uninstall_key "$code")")
    expect "the entry's name" "$(value DisplayName <<<"$entry")" "Korvel Vireo"
    expect "the entry's version" "$(value DisplayVersion <<<"$entry")" "$2"
    expect "the entry's publisher" "$(value Publisher <<<"$entry")" "$maker"
    expect "the entry's folder" "$(value InstallLocation <<<"$entry")" "$program_files"
    expect "the entry's language" "$(value Language <<<"$entry")" "dword:0000040c"
    expect "the entry's icon" "$(value ProductIcon <<<"$(export_key "$(products_key "$code")")")" "$icon"
    local other
    for other in "$msi" "$msi_previous" "$msi_before_previous"; do
        [ "$other" = "$1" ] && continue
        [ -z "$(export_key "$(uninstall_key "$(product_code "$other")")")" ] ||
            fail "$(basename "$other") is still registered beside $(basename "$1")"
    done
}

# Anything a failed run left goes first: its installs, the user's photo, the suite's folders.
for package in "$msi" "$msi_previous" "$msi_before_previous"; do
    msiexec /x "$(windows_path "$package")" || true
done
suite_folders=('C:\Korvel Tessaro\' 'C:\Autre\')
for folder in "$demo" "${suite_folders[@]}"; do
    "$wine_run" --wine cmd /c rmdir /s /q "$folder" >/dev/null 2>&1 || true
done

# shellcheck disable=SC2034  # read by window_waits.sh
wait_seconds=60
. "$here/../../smoke/window_waits.sh"

# ---- 1 to 3: install, start from the shortcut, uninstall -----------------------------------
snapshot clean
install "$msi"
expect_installed "$msi" "$version" "$demo"

(cd "$work" && exec "$wine_run" --wine start /wait "$shortcut") &
app=$!
chooser=$(wait_window "^Sélectionnez le profil de sauvegarde$") || fail "no profile chooser"
main=$(choose_profile "$chooser" "Photos.ini" "^Korvel Vireo - Profil charg.* : Photos de famille$") ||
    fail "the chooser did not open the demo's profile 'Photos.ini'"
focus_window "$main"
xdotool key F1
help=$(wait_window "^Aide Korvel Tessaro$" 30) || fail "no help window"
[ -z "$(find_window "^Aide introuvable")" ] || fail "the help file was not found"
wmctrl -i -c "$help"
wmctrl -i -c "$main"
code=0; wait_exit "$app" || code=$?
app=""
[ "$code" -eq 0 ] || fail "exit code $code after closing"

# A photo the user added to the demo's backups, as the user (Wine's own copy).
photo="${demo}Sauvegardes\\Photos de famille\\Ma photo.jpg"
echo "photo" >"$work/photo.jpg"
"$wine_run" --wine cmd /c copy "$(windows_path "$work/photo.jpg")" "$photo" >/dev/null
uninstall "$msi"
[ -f "$(unix_path "$photo")" ] || fail "uninstalling removed the user's photo"
[ ! -e "$(unix_path "$program_files")" ] || fail "uninstalling left $program_files"
[ -z "$(find "$(unix_path "${demo}Sauvegardes")" -mindepth 1 ! -name "Photos de famille" \
    ! -name "Ma photo.jpg")" ] || fail "uninstalling left files beside the user's photo"
rm -r "$(unix_path "$demo")"
snapshot uninstalled
# The user's registry is left out: the chooser keeps its recent folders there, as on Windows.
expect_as_before clean uninstalled HKLM

# ---- 4: upgrades ---------------------------------------------------------------------------
for folder in "${suite_folders[@]}"; do "$wine_run" --wine cmd /c mkdir "$folder" >/dev/null; done
snapshot clean
# Given as people type it, without the final backslash.
install "$msi_before_previous" "KVDATAFOLDER=${suite_folders[0]%\\}"
expect_installed "$msi_before_previous" "$before_previous" "${suite_folders[0]}"
install "$msi_previous"
expect_installed "$msi_previous" "$previous" "${suite_folders[0]}"
install "$msi" "KVDATAFOLDER=${suite_folders[1]}"
expect_installed "$msi" "$version" "${suite_folders[1]}"
status=0
msiexec /i "$(windows_path "$msi_previous")" || status=$?
[ "$status" -ne 0 ] || fail "the previous version replaced this one"
expect_installed "$msi" "$version" "${suite_folders[1]}"
uninstall "$msi"
snapshot uninstalled
expect_as_before clean uninstalled HKLM HKCU
for folder in "${suite_folders[@]}"; do "$wine_run" --wine cmd /c rmdir "$folder" >/dev/null; done
echo "install: passed"
