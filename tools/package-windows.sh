#!/usr/bin/env bash
# Builds the Windows program (tools/build-windows.sh) and makes its two packages in
# <build>/packages/ (default build-windows/):
#
#   korvel-vireo-<version>.msi   the installer (wixl, from packaging/windows/korvel-vireo.wxs)
#   korvel-vireo-<version>.zip   the portable archive: "Korvel Vireo\" with the program, the help
#                                file, LISEZMOI.txt and the demo working directory
#
#   tools/package-windows.sh [build folder] [--no-build] [--version X.Y.Z] [--output folder]
#
# --no-build packages what the build folder holds; --version makes the packages of another
# version from the same files (the upgrade tests make an older one this way).
#
# Signing: with KV_SIGN_PKCS12 naming a code-signing certificate and its key (.pfx / .p12),
# the program is signed before it is packaged and the installer after it is made, with
# osslsigncode (Authenticode, SHA-256). KV_SIGN_PASSWORD_FILE names a file holding the
# certificate's password, KV_SIGN_TIMESTAMP_URL a time-stamping server (RFC 3161) so that the
# signature outlives the certificate. Without KV_SIGN_PKCS12 nothing is signed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-windows
output=""
version=""
rebuild=1
while [ $# -gt 0 ]; do
    case "$1" in
        --no-build) rebuild=0 ;;
        --version) version=$2; shift ;;
        --output) output=$2; shift ;;
        -*) echo "usage: $0 [build folder] [--no-build] [--version X.Y.Z] [--output folder]" >&2
            exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
build=$(realpath -m "$build")
if [ "$rebuild" -eq 1 ]; then
    "$here/tools/build-windows.sh" "$build"
fi
output=$(realpath -m "${output:-$build/packages}")

# The build's values: version, maker, addresses, where each package puts the demo.
env_file=$build/packaging/package.env
[ -f "$env_file" ] || { echo "$env_file is missing: build $build first" >&2; exit 1; }
declare -A build_value
while IFS='=' read -r key value; do
    build_value[$key]=$value
done <"$env_file"
version=${version:-${build_value[version]}}
maker=${build_value[maker]}
# Windows Installer compares versions of three numbers, at most 255.255.65535.
if ! [[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || [ "${BASH_REMATCH[1]}" -gt 255 ] ||
    [ "${BASH_REMATCH[2]}" -gt 255 ] || [ "${BASH_REMATCH[3]}" -gt 65535 ]; then
    echo "version '$version' is not one Windows Installer can compare (X.Y.Z)" >&2
    exit 1
fi

# The installer's texts are in code page 1252: a name outside it would be lost.
for text in "$maker" "${build_value[website]}" "${build_value[support_mail]}"; do
    iconv -f UTF-8 -t CP1252 <<<"$text" >/dev/null 2>&1 ||
        { echo "'$text' has characters outside code page 1252" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sign() {  # sign <file>: Authenticode-signs the file in place when a certificate is given
    [ -n "${KV_SIGN_PKCS12:-}" ] || return 0
    local options=(-pkcs12 "$KV_SIGN_PKCS12" -h sha256 -n "Korvel Vireo" -i "${build_value[website]}")
    [ -z "${KV_SIGN_PASSWORD_FILE:-}" ] || options+=(-readpass "$KV_SIGN_PASSWORD_FILE")
    [ -z "${KV_SIGN_TIMESTAMP_URL:-}" ] || options+=(-ts "$KV_SIGN_TIMESTAMP_URL")
    osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >/dev/null
    mv "$1.signed" "$1"
}

# stage_demo <folder> <profiles>: the demo working directory, with the given package's profiles.
stage_demo() {
    mkdir -p "$1/Korvel Data/Quenlid"
    cp -r "${build_value[demo]}/Sauvegardes" "$1/"
    cp "$2"/*.ini "$1/Korvel Data/Quenlid/"
    cp "${build_value[help_file]}" "$1/"
}

program=$work/korvel-vireo.exe
cp "$build/korvel-vireo.exe" "$program"
x86_64-w64-mingw32-strip "$program"
sign "$program"
mkdir -p "$output"

# ---- The installer ------------------------------------------------------------------------
msi=$output/korvel-vireo-$version.msi
stage=$work/msi
mkdir -p "$stage"
cp "$program" "${build_value[help_file]}" "$stage/"
stage_demo "$stage/demo" "$build/packaging/msi-profiles"
python3 "$here/packaging/windows/demo_fragment.py" "$stage/demo" msi/demo >"$work/demo.wxs"
# One release, one product code (a rebuild of the same version is the same product).
product_code=$(python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), "korvel-vireo " + sys.argv[2])).upper())' \
    "${build_value[upgrade_code]}" "$version")
# The build's values, as the installer's definitions (wixl takes only ASCII on its command line).
values=(Version="$version" ProductCode="$product_code" UpgradeCode="${build_value[upgrade_code]}"
        Maker="$maker" Website="${build_value[website]}" SupportMail="${build_value[support_mail]}"
        Icon=korvel-vireo.ico Stage=msi)
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<Include>'
    for definition in "${values[@]}"; do
        case "$definition" in *'"'*|*'?>'*) echo "unusable value: $definition" >&2; exit 1 ;; esac
        printf '  <?define %s = "%s" ?>\n' "${definition%%=*}" "${definition#*=}"
    done
    echo '</Include>'
} >"$work/build-values.wxi"
# wixl finds the files it packs only by paths relative to the folder it runs in.
cp "$here/resources/win32/korvel-vireo.ico" "$work/"
(cd "$work" && LC_ALL=C.UTF-8 wixl --arch x64 -I "$work" -o "$msi" \
    "$here/packaging/windows/korvel-vireo.wxs" demo.wxs)
# What wixl leaves out: the database's code page (it leaves the one of whatever Windows installs
# it), the package's language in its summary (it writes 1033, English), and the folder
# properties among those a per-machine install takes from the command line.
printf '\r\n\r\n1252\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$msi" -i "$work/_ForceCodepage.idt"
msibuild "$msi" -s "Korvel Vireo $version" "$maker" "x64;1036" "{$(python3 -c 'import uuid; print(str(uuid.uuid4()).upper())')}"
msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\` = 'WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;KVDATAFOLDER;KVGIVENDATAFOLDER' WHERE \`Property\` = 'SecureCustomProperties'"
sign "$msi"

# ---- The portable archive -----------------------------------------------------------------
zip_file=$output/korvel-vireo-$version.zip
root=$work/zip/Korvel\ Vireo
mkdir -p "$root"
cp "$program" "${build_value[help_file]}" "$build/packaging/LISEZMOI.txt" "$root/"
stage_demo "$root/demo" "$build/packaging/zip-profiles"
rm -f "$zip_file"
# Python's archiver marks the names it stores in UTF-8 as such (Info-ZIP's zip 3.0 does not),
# which Windows' own extractor needs to keep their accents.
(cd "$work/zip" && python3 -m zipfile -c "$zip_file" "Korvel Vireo")

echo "$msi"
echo "$zip_file"
