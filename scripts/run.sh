#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -x "$build/app/zoruravuv" ]; then
    exec "$build/app/zoruravuv"
fi
# Without the window, a short demonstration run of the command-line tool.
exec "$build/cli/zoruravuv-sim" run --games 8000 --setting "?" --runs 1
