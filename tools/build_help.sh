#!/bin/sh
# Compiles docs/help into a compiled help file with Free Pascal's chmcmd (Debian: fp-utils).
#
#   build_help.sh OUTPUT [WEBSITE_ADDRESS WEBSITE_LINK_TEXT SUPPORT_MAIL_ADDRESS]
#
# The pages name the maker's web site and support mail with the values the About window shows,
# so the two always agree: the build (cmake/Demo.cmake) passes those of its settings; without
# them, the defaults of cmake/Settings.cmake are used.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
source_dir="$root/docs/help"

usage() {
    echo "usage: build_help.sh OUTPUT [WEBSITE_ADDRESS WEBSITE_LINK_TEXT SUPPORT_MAIL_ADDRESS]" >&2
    exit 2
}

# The default of a build setting, as cmake/Settings.cmake sets it.
setting_default() {
    sed -n "s/^set($1 \"\\([^\"]*\\)\".*/\\1/p" "$root/cmake/Settings.cmake"
}

case $# in
    1)
        website=$(setting_default KV_WEBSITE_ADDRESS)
        link_text=$(setting_default KV_WEBSITE_LINK_TEXT)
        support=$(setting_default KV_SUPPORT_MAIL_ADDRESS)
        ;;
    4)
        website=$2
        link_text=$3
        support=$4
        ;;
    *) usage ;;
esac
output=$1
for value in "$website" "$link_text" "$support"; do
    case $value in
        "" | *"
"*)
            echo "build_help.sh: an address is empty or spans lines" >&2
            exit 1
            ;;
    esac
done

command -v chmcmd >/dev/null 2>&1 || {
    echo "build_help.sh: chmcmd not found (Debian package fp-utils)" >&2
    exit 1
}

# The value as HTML text (also inside a quoted attribute), then as the replacement of a sed
# substitution.
page_text() {
    printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' \
        -e 's/[\\|&]/\\&/g'
}

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cp -R "$source_dir/." "$stage/"

for page in "$source_dir"/*.html; do
    sed -e "s|@KV_WEBSITE_ADDRESS@|$(page_text "$website")|g" \
        -e "s|@KV_WEBSITE_LINK_TEXT@|$(page_text "$link_text")|g" \
        -e "s|@KV_SUPPORT_MAIL_ADDRESS@|$(page_text "$support")|g" \
        "$page" >"$stage/$(basename "$page")"
done
if grep -l '@KV_[A-Z_]*@' "$stage"/*.html >&2; then
    echo "build_help.sh: a page names a setting that is not supplied" >&2
    exit 1
fi

# The Windows viewer reads the contents and index in the code page of the file's language
# (French: Windows-1252); the sources stay UTF-8 like the pages, which declare their charset.
for list in sommaire.hhc index.hhk; do
    iconv -f UTF-8 -t WINDOWS-1252 "$source_dir/$list" >"$stage/$list"
done

# The compiler reports every anchor it finds; its words are shown only when it fails.
if ! (cd "$stage" && chmcmd --verbosity 1 aide.hhp) >"$stage/chmcmd.log" 2>&1; then
    cat "$stage/chmcmd.log" >&2
    exit 1
fi

mkdir -p "$(dirname "$output")"
mv "$stage/Aide Korvel Tessaro.chm" "$output"
