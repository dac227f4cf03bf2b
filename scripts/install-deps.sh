#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps.sh: run as root (apt-get)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang libclang-rt-14-dev \
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n \
    libgl-dev \
    fonts-ipafont-gothic fonts-ipafont-mincho \
    xvfb xdotool imagemagick x11-apps xauth \
    dpkg-dev file desktop-file-utils >/dev/null
