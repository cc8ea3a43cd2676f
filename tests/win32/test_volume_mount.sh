#!/bin/sh
# The FUSE test volume (tests/volumes/test_volume.cpp) for the Windows tests under Wine, whose
# user cannot mount: `mount DIR SOURCE` builds the volume's server for this machine into DIR,
# mounts it at DIR/cle over DIR/files (as root only; otherwise it makes nothing, and the tests
# say so and skip) and relays the commands of its control socket for the Windows tests, which
# Wine gives no Unix socket: a test writes DIR/asks/NAME.ask, one command a line, and finds
# the answers in DIR/asks/NAME.answer.
# `unmount DIR` lets go of what waits, ends the volume wherever it went and removes DIR.
set -u
action=$1
dir=$2
user=${KV_WINE_USER:-kvwine}
case $action in
mount)
    source=$3
    [ "$(id -u)" -eq 0 ] && [ -w /dev/fuse ] || exit 0
    command -v pkg-config >/dev/null && pkg-config --exists fuse3 || exit 0
    rm -rf "$dir"
    mkdir -p "$dir/files/dossier" "$dir/cle" || exit 0
    c++ -std=c++20 -O1 -o "$dir/kv-test-volume" "$source/tests/volumes/test_volume.cpp" \
        $(pkg-config --cflags --libs fuse3) -lpthread || exit 0
    printf un >"$dir/files/dossier/un.txt"
    printf deux >"$dir/files/dossier/deux.txt"
    chown -R "$user" "$dir/files" 2>/dev/null || true
    chmod 755 "$dir"
    # Its own session, so that it outlives this script; "ready" once it answers.
    setsid "$dir/kv-test-volume" "$dir/files" "$dir/cle" "$dir/control.sock" \
        >"$dir/server.out" 2>&1 </dev/null &
    echo $! >"$dir/server.pid"
    for _ in $(seq 100); do
        grep -q ready "$dir/server.out" 2>/dev/null && break
        sleep 0.1
    done
    mkdir -p "$dir/asks"
    chown "$user" "$dir/asks" 2>/dev/null || true
    setsid sh -c 'dir=$1
        while [ -S "$dir/control.sock" ]; do
            for ask in "$dir"/asks/*.ask; do
                [ -f "$ask" ] || continue
                while IFS= read -r line; do
                    "$dir/kv-test-volume" --control "$dir/control.sock" "$line"
                done <"$ask" >"${ask%.ask}.part" 2>&1
                mv "${ask%.ask}.part" "${ask%.ask}.answer"
                rm -f "$ask"
            done
            sleep 0.02
        done' relay "$dir" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/relay.pid"
    ;;
unmount)
    if [ -S "$dir/control.sock" ]; then
        "$dir/kv-test-volume" --control "$dir/control.sock" release >/dev/null 2>&1 || true
    fi
    [ -f "$dir/relay.pid" ] && kill "$(cat "$dir/relay.pid")" 2>/dev/null
    [ -f "$dir/server.pid" ] && kill "$(cat "$dir/server.pid")" 2>/dev/null
    for _ in $(seq 50); do
        mountpoint -q "$dir/cle" 2>/dev/null || break
        sleep 0.1
    done
    umount -l "$dir/cle" 2>/dev/null || true
    rm -rf "$dir"
    ;;
esac
exit 0
