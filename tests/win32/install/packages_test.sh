#!/usr/bin/env bash
# The Windows packages as tools/package-windows.sh makes them, read on Linux:
#
#  1. the portable archive: "Korvel Vireo\" with the program, the help file, LISEZMOI.txt (UTF-8
#     with its byte order mark, CR LF) and the demo, whose profiles name folders the archive
#     holds once extracted at C:\ as LISEZMOI.txt says; accented names marked as UTF-8;
#  2. the installer: French (language 1036 in its summary and product, code page 1252), this
#     version, the maker; nothing signed without a certificate;
#  3. the signing hook: with a certificate (a throwaway one made here) the program in both
#     packages and the installer itself carry an Authenticode signature that verifies.
#
#   packages_test.sh <tools folder> <build folder>
set -euo pipefail

tools=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "packages: $*" >&2; exit 1; }
version=$(sed -n 's/^version=//p' "$build/packaging/package.env")
maker=$(sed -n 's/^maker=//p' "$build/packaging/package.env")

"$tools/package-windows.sh" "$build" --no-build --output "$work/plain" >/dev/null
msi=$work/plain/korvel-vireo-$version.msi
archive=$work/plain/korvel-vireo-$version.zip

# ---- 1. The portable archive ---------------------------------------------------------------
python3 - "$archive" <<'EOF' || fail "the archive's names"
import sys, zipfile
names = {info.filename: info for info in zipfile.ZipFile(sys.argv[1]).infolist()}
for needed in ["Korvel Vireo/korvel-vireo.exe", "Korvel Vireo/Aide Korvel Tessaro.chm",
               "Korvel Vireo/LISEZMOI.txt", "Korvel Vireo/demo/Aide Korvel Tessaro.chm",
               "Korvel Vireo/demo/Korvel Data/Quenlid/Photos.ini",
               "Korvel Vireo/demo/Korvel Data/Quenlid/Poste principal.ini"]:
    if needed not in names:
        sys.exit(f"{needed} is not in the archive")
outside = [name for name in names if not name.startswith("Korvel Vireo/")]
if outside:
    sys.exit(f"outside the archive's folder: {outside}")
unmarked = [name for name, info in names.items() if not name.isascii() and not info.flag_bits & 0x800]
if unmarked:
    sys.exit(f"names not marked as UTF-8: {unmarked}")
if not any("Léa" in name for name in names):
    sys.exit("no accented name came through")
EOF
mkdir "$work/C"
(cd "$work/C" && python3 -m zipfile -e "$archive" .)
readme=$work/C/Korvel\ Vireo/LISEZMOI.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "LISEZMOI.txt has no byte order mark"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "LISEZMOI.txt's lines do not end in CR LF"
grep -q 'C:\\Korvel Vireo\\demo' "$readme" || fail "LISEZMOI.txt does not say where to extract"
for profile in "$work/C/Korvel Vireo/demo/Korvel Data/Quenlid/"*.ini; do
    folder=$(sed -n '2{s/\r$//;p}' "$profile")
    case "$folder" in 'C:\'*) ;; *) fail "$(basename "$profile") names '$folder'" ;; esac
    path=${folder#C:\\}
    [ -d "$work/C/${path//\\//}" ] || fail "$(basename "$profile") names '$folder', not in the archive"
done

# ---- 2. The installer ----------------------------------------------------------------------
summary=$(msiinfo suminfo "$msi")
grep -qx 'Template: x64;1036' <<<"$summary" || fail "the installer's summary: $summary"
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }
[ "$(property ProductLanguage)" = 1036 ] || fail "ProductLanguage is '$(property ProductLanguage)'"
[ "$(property ProductVersion)" = "$version" ] || fail "ProductVersion is '$(property ProductVersion)'"
[ "$(property Manufacturer)" = "$maker" ] || fail "Manufacturer is '$(property Manufacturer)'"
msiinfo export "$msi" _ForceCodepage | tr -d '\r' | grep -qx '1252	_ForceCodepage' ||
    fail "the installer's code page is not 1252"
signed() { osslsigncode extract-signature -in "$1" -out "$work/signature.der" >/dev/null 2>&1; }
! signed "$msi" || fail "the installer is signed without a certificate"
! signed "$work/C/Korvel Vireo/korvel-vireo.exe" || fail "the program is signed without a certificate"

# ---- 3. Signing with a certificate ---------------------------------------------------------
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Korvel Vireo essai" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/certificate.pem" \
    2>/dev/null
echo "mot de passe" >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" \
    -passout file:"$work/password" -out "$work/certificate.p12"
KV_SIGN_PKCS12=$work/certificate.p12 KV_SIGN_PASSWORD_FILE=$work/password \
    "$tools/package-windows.sh" "$build" --no-build --output "$work/signed" >/dev/null
verify() {  # verify <file>: its signature is the throwaway certificate's, and holds
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.txt" 2>&1 ||
        { cat "$work/verify.txt" >&2; fail "$(basename "$1")'s signature does not verify"; }
}
verify "$work/signed/korvel-vireo-$version.msi"
mkdir "$work/from-msi" "$work/from-zip"
(cd "$work/from-msi" && msiextract "$work/signed/korvel-vireo-$version.msi" >/dev/null)
verify "$(find "$work/from-msi" -name korvel-vireo.exe)"
(cd "$work/from-zip" && python3 -m zipfile -e "$work/signed/korvel-vireo-$version.zip" .)
verify "$work/from-zip/Korvel Vireo/korvel-vireo.exe"
echo "packages: passed"
