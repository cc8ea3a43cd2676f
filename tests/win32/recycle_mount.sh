#!/bin/sh
# A folder holding a mounted volume, for the recycle test under Wine, whose user cannot mount:
# `mount FOLDER` makes FOLDER/dossier/sous/cle a small tmpfs (as root only; otherwise it makes
# nothing, and the test says so and skips), `unmount FOLDER` ends it wherever it went (a recycle
# that took it along would have moved it into the trash) and removes FOLDER.
set -u
action=$1
folder=$2
user=${KV_WINE_USER:-kvwine}
tag="kv-recycle-$(printf '%s' "$folder" | md5sum | cut -c1-12)"
case $action in
mount)
    [ "$(id -u)" -eq 0 ] || exit 0
    mkdir -p "$folder/dossier/sous/cle" || exit 0
    printf alpha > "$folder/dossier/a.txt"
    mount -t tmpfs -o size=1m "$tag" "$folder/dossier/sous/cle" || exit 0
    printf 'on the volume' > "$folder/dossier/sous/cle/sur-le-volume.txt"
    chown -R "$user" "$folder" 2>/dev/null || true
    ;;
unmount)
    findmnt -rn -S "$tag" -o TARGET | while read -r target; do
        umount -l "$(printf '%b' "$target")"
    done
    rm -rf "$folder"
    ;;
esac
exit 0
