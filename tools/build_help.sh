#!/bin/sh
# Compiles docs/help into "resources/Aide Korvel Tessaro.chm" with Free Pascal's chmcmd.
# The compiled file is committed, so neither a build nor the tests need chmcmd.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
source_dir="$root/docs/help"
output="$root/resources/Aide Korvel Tessaro.chm"

command -v chmcmd >/dev/null 2>&1 || {
    echo "build_help.sh: chmcmd not found (Debian package fp-utils)" >&2
    exit 1
}

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cp -R "$source_dir/." "$stage/"

# The Windows viewer reads the contents and index in the code page of the file's language
# (French: Windows-1252); the sources stay UTF-8 like the pages, which declare their charset.
for list in sommaire.hhc index.hhk; do
    iconv -f UTF-8 -t WINDOWS-1252 "$source_dir/$list" >"$stage/$list"
done

(cd "$stage" && chmcmd --verbosity 1 aide.hhp)

mkdir -p "$root/resources"
mv "$stage/Aide Korvel Tessaro.chm" "$output"
echo "built $output"
