#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (as root), or prints
# the exact apt-get line to run otherwise.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libpng-dev zlib1g-dev libglib2.0-dev libchm-dev libxxhash-dev libicu-dev fp-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool openbox wmctrl x11-utils imagemagick libxcb1-dev
    dbus dbus-x11 xdg-utils shared-mime-info adwaita-icon-theme fonts-dejavu-core
    trash-cli libglib2.0-bin
    # The backup compare's tests: a FAT volume through FUSE.
    fusefat dosfstools fuse
    # The program's faces (Arial's metrics, its narrow face, colour emoji), as its package has.
    fonts-liberation2 fonts-liberation fonts-noto-color-emoji
    # The FUSE test volumes that stall, fail and vanish.
    libfuse3-dev
    # Installing and packaging: both validators, dpkg-shlibdeps, the file tool that cpack uses.
    desktop-file-utils appstream dpkg-dev file
    clang libclang-rt-14-dev
    # The file tests' real USB-stick volumes (FAT and exFAT through FUSE) and their kills.
    dosfstools fusefat exfatprogs exfat-fuse strace
    # The benchmarks' desktop: the accessibility bus and the stand-in for a screen reader.
    at-spi2-core python3-pyatspi
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
fi
