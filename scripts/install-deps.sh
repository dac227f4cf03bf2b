#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test; with the argument
# "page", only those that build the phone page (scripts/web.sh). When all of them are installed
# already, it changes nothing and needs no package registry.
set -euo pipefail

# The phone page: Emscripten (with its clang, binaryen and Node), Boost's headers, and what
# builds the native tool that makes its 期待値 tables (a C++ compiler; GoogleTest, which the
# project's configure looks for).
page_packages=(cmake ninja-build libboost-math-dev emscripten nodejs g++ libgtest-dev)
if [ "${1:-}" = "page" ]; then
    packages=("${page_packages[@]}")
else
    packages=(
        build-essential cmake ninja-build pkg-config
        libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev parallel
        clang libclang-rt-14-dev
        qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-translations-l10n
        libgl-dev
        fonts-ipafont-gothic fonts-ipafont-mincho
        xvfb xdotool imagemagick x11-apps xauth
        dpkg-dev file desktop-file-utils
        "${page_packages[@]}" chromium
    )
    # The page's test installs its driver with npm: Debian's, unless a Node from elsewhere
    # brought its own (such a nodejs package conflicts with Debian's npm).
    if ! command -v npm >/dev/null; then
        packages+=(npm)
    fi
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "installed" ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps.sh: run as root (apt-get) to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
