#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: as the unprivileged user
# kvwine (root ignores the read-only bits Wine keeps the attribute in), in a Wine prefix of
# that user's own, in French and UTF-8 as the program's users have Windows (the system's own
# dialogs speak French; non-ASCII names fail without UTF-8), with faces of the same metrics as
# Windows' own fonts (Wine draws a text that its missing fonts measured one way in a fallback
# that needs more room, so the system's message boxes and tooltips lost their last letters),
# without the add-ons Wine would try to fetch, quietly. Each checkout has a prefix of its own, so that test runs of several
# checkouts on one machine never share a wineserver. The first run makes the user and the
# prefix and maps two test drives: T: on another file system (/dev/shm) and R:, a folder of its
# own, for drive-root cases. The drives and the recycle bin (Wine's is the freedesktop trash
# under XDG_DATA_HOME) are the checkout's own too, so that one checkout's run never empties or
# fills another's.
#
#   tools/wine-run.sh program.exe [arguments]   run one program (the CTest emulator)
#   tools/wine-run.sh --start                   prepare, and keep one wineserver running
#   tools/wine-run.sh --stop                    end that wineserver
#   tools/wine-run.sh --wine command [arguments]  run one of Wine's own programs (msiexec, reg,
#                                               cmd...) in the same prefix, as the same user
set -euo pipefail

user=${KV_WINE_USER:-kvwine}
home=/var/tmp/$user
checkout=$(cd "$(dirname "$0")/.." && pwd)
id=$(printf '%s' "$checkout" | md5sum | cut -c1-12)
prefix=$home/prefix-$id
data_home=$home/data-$id
other_volume=/dev/shm/$user-other-volume-$id
# Made by tools/build-windows.sh.
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64 WINEPREFIX=$prefix
export KV_TEST_OTHER_VOLUME='T:\' KV_TEST_SCRATCH_DRIVE='R:\'
export XDG_DATA_HOME=$data_home
export KV_TEST_TRASH_FILES="Z:${data_home//\//\\}\\Trash\\files\\"

as_user() {
    if [ "$(id -un)" = "$user" ]; then
        "$@"
    else
        runuser -u "$user" -- env HOME="$home" USER="$user" LANG="$LANG" LC_ALL="$LC_ALL" \
            WINEDLLOVERRIDES="$WINEDLLOVERRIDES" WINEDEBUG="$WINEDEBUG" WINEARCH="$WINEARCH" \
            WINEPREFIX="$WINEPREFIX" XDG_DATA_HOME="$XDG_DATA_HOME" KV_TEST_OTHER_VOLUME="$KV_TEST_OTHER_VOLUME" \
            KV_TEST_SCRATCH_DRIVE="$KV_TEST_SCRATCH_DRIVE" KV_TEST_TRASH_FILES="$KV_TEST_TRASH_FILES" \
            DISPLAY="${DISPLAY:-}" \
            XAUTHORITY="${XAUTHORITY:-}" "$@"
    fi
}

prepare() {
    if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
        useradd --system --home-dir "$home" --shell /usr/sbin/nologin "$user"
    fi
    if [ "$(id -u)" -eq 0 ]; then
        mkdir -p "$home"
        chown "$user:" "$home"
    fi
    if [ ! -f "$prefix/system.reg" ]; then
        as_user wineboot --init >/dev/null 2>&1 || true
        as_user wineserver --wait || true
    fi
    # The user's shell folders are the prefix's own, as on a new Windows account: Wine links
    # them to the Unix home, which holds every checkout's prefix.
    local folder
    for folder in Desktop Documents Downloads Music Pictures Videos; do
        if [ -L "$prefix/drive_c/users/$user/$folder" ]; then
            as_user rm "$prefix/drive_c/users/$user/$folder"
            as_user mkdir "$prefix/drive_c/users/$user/$folder"
        fi
    done
    # Faces with the metrics of Windows' fonts: Wine's own Tahoma and MS Sans Serif (the dialog
    # fonts), Liberation for Arial, Times New Roman and Courier New, each under its Windows name.
    local face
    for face in /usr/share/wine/fonts/{tahoma,tahomabd,ms_sans_serif}.ttf \
        /usr/share/fonts/truetype/liberation/Liberation{Sans,SansNarrow,Serif,Mono}-*.ttf; do
        if [ -f "$face" ]; then
            as_user ln -sfn "$face" "$prefix/drive_c/windows/Fonts/"
        fi
    done
    if [ ! -f "$prefix/.kv-font-names" ]; then
        local windows liberation
        while IFS=$'\t' read -r windows liberation; do
            as_user wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$windows" \
                /d "$liberation" /f </dev/null >/dev/null 2>&1
        done <<'NAMES'
Arial	Liberation Sans
Arial Narrow	Liberation Sans Narrow
Times New Roman	Liberation Serif
Courier New	Liberation Mono
NAMES
        as_user touch "$prefix/.kv-font-names"
    fi
    as_user mkdir -p "$other_volume" "$prefix/scratch-drive" "$data_home"
    as_user ln -sfn "$other_volume" "$prefix/dosdevices/t:"
    as_user ln -sfn "$prefix/scratch-drive" "$prefix/dosdevices/r:"
}

case "${1:-}" in
    --start)
        prepare
        # This checkout's recycle bin holds only what its earlier test runs put there.
        as_user rm -rf "$data_home/Trash"
        # One server for every test that follows, so that none pays Wine's start-up; a server
        # left from before may have started Wine's desktop without this display.
        as_user wineserver -k 2>/dev/null || true
        as_user wineserver --wait 2>/dev/null || true
        as_user wineserver -p
        # Wine's own services start with the first program and keep its output open: started
        # here, they hold no test's output, which CTest waits for.
        as_user wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
        ;;
    --stop)
        as_user wineserver -k || true
        ;;
    --wine)
        [ -f "$prefix/system.reg" ] || prepare
        shift
        # Shortcuts an installer makes stay in the prefix: no menu entries on the Linux desktop.
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d" as_user wine "$@"
        ;;
    "")
        echo "usage: $0 program.exe [arguments] | --start | --stop | --wine command [arguments]" >&2
        exit 2
        ;;
    *)
        [ -f "$prefix/system.reg" ] || prepare
        program=$(realpath "$1")
        shift
        as_user wine "$program" "$@"
        ;;
esac
