#!/usr/bin/env bash
# Installs what is needed, builds the program in Release and makes the Debian package with
# CPack. Prints the package's path as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

bash "$root/scripts/install-deps.sh"

build="$root/build-package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORURAVUV_GUI=ON \
    -DZORURAVUV_BENCH=OFF -DZORURAVUV_WERROR=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j "$jobs" --target zoruravuv zoruravuv-sim >&2
rm -f "$build"/zoruravuv_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/zoruravuv_*.deb
