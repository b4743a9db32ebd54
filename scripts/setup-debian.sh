#!/usr/bin/env bash
# Installs what the build and the tests need on Debian, when run as root and something is missing.
# Elsewhere it only says what to install.
set -euo pipefail

packages=(cmake make g++ qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev fonts-liberation libeigen3-dev)
# Qt PDF renders the exported PDF pages in the tests, as a viewer would.
packages+=(qt6-pdf-dev)
# The chart projects are JSON, read and written by nlohmann/json (header-only).
packages+=(nlohmann-json3-dev)
# The fuzz targets: clang with libFuzzer and the sanitizers' runtimes, and llvm-symbolizer for
# readable stack traces.
packages+=(clang libclang-rt-14-dev llvm)
# The desktop install: help2man makes the man page; the validators check the launcher entry and
# the AppStream metainfo.
packages+=(desktop-file-utils appstream help2man)
# update-mime-database checks the project file type.
packages+=(shared-mime-info)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Please install: ${missing[*]} (for example: sudo apt-get install ${missing[*]})" >&2
    exit 1
fi
