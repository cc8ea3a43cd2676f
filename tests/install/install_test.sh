#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR as a package would (prefix /usr), checks the
# installed files against the expected list, runs the desktop entry and AppStream validators
# on what was installed, then builds the Debian package and checks its files and dependencies.
#   install_test.sh <build dir> <app id> <expected list> [more expected files...]
set -euo pipefail

build=$1
app_id=$2
expected_list=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

dest=$work/root
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null

# 1. Exactly the expected files.
sed "s/@KV_APP_ID@/$app_id/g" "$expected_list" >"$work/expected"
for extra in "$@"; do echo "$extra" >>"$work/expected"; done
LC_ALL=C sort -o "$work/expected" "$work/expected"
(cd "$dest" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "installed files differ from the expected list"

# 2. The menu entry is valid and names what was installed.
entry=$dest/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = /usr/bin/korvel-vireo ] || fail "Exec is '$(value Exec)'"
[ -x "$dest$(value Exec)" ] || fail "Exec names no installed program"
[ -f "$dest$(value Path)/Aide Korvel Tessaro.chm" ] || fail "no help file in the working directory"
[ "$(value Icon)" = "$app_id" ] || fail "Icon is '$(value Icon)'"
grep -q '^Name=Korvel Vireo$' "$entry" || fail "no name"
grep -q '^Comment=Parcourir les sauvegardes' "$entry" || fail "the comment is not the French one"

# 3. AppStream: the metadata alone, then with the tree it describes (desktop entry, icons).
metainfo=$dest/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
appstreamcli validate-tree --no-net "$dest" || fail "appstreamcli rejects the installed tree"

# 4. The Debian package: the same files, the declared dependencies and the found libraries.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
deb=$(ls "$work"/package/korvel-vireo_*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^[^.]*\.\//, ""); print }' | LC_ALL=C sort \
    >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "the package's files differ from the expected list"
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-liberation2 fonts-liberation fonts-noto-color-emoji qt6-qpa-plugins \
    qt6-translations-l10n libqt6widgets6 libglib2.0-0 libpng16-16 libchm1; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
echo "install: passed"
