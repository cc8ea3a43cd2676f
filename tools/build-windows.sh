#!/usr/bin/env bash
# Cross-builds the Windows program and its tests with mingw-w64 (64-bit, POSIX threads, linked
# statically) into the given folder (default build-windows/), installing what is missing, and
# prints the folder of the results. GoogleTest is built once from Debian's sources with the same
# compiler. The tests run under Wine: `ctest --test-dir <folder>` (see tools/wine-run.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build-windows}")
jobs=${KV_JOBS:-$(nproc)}

packages=(mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64
          googletest libxxhash-dev cmake ninja-build xvfb xauth xdotool x11-utils openbox wmctrl imagemagick
          fp-utils msitools wixl osslsigncode openssl python3)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The French locale is missing. Run as root:" >&2
        echo "  echo 'fr_FR.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen" >&2
        exit 1
    fi
    grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'fr_FR.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
fi

toolchain="$here/cmake/mingw-w64-x86_64.cmake"
gtest_prefix="$build/googletest"
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF \
        -Dgtest_force_shared_crt=OFF >/dev/null
    cmake --build "$build/googletest-build" -j "$jobs" >/dev/null
    cmake --install "$build/googletest-build" >/dev/null
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" \
    -DKV_BUILD_BENCH=${KV_BUILD_BENCH:-OFF} >/dev/null
cmake --build "$build" -j "$jobs"

# Nothing but the system's own DLLs may be needed beside an .exe.
system_dlls='kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comctl32|comdlg32|shlwapi'
system_dlls+='|windowscodecs|msvcrt|ws2_32|rpcrt4|bcrypt|uxtheme|oleacc|api-ms-win-[a-z0-9-]+'
for exe in "$build"/*.exe; do
    [ -e "$exe" ] || continue
    if x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' |
        grep -viE "^(($system_dlls)\.dll|hhctrl\.ocx)$"; then
        echo "$exe needs a DLL that Windows does not have" >&2
        exit 1
    fi
done
echo "$build"
