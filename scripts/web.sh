#!/usr/bin/env bash
# Installs what the phone page needs (Emscripten, Boost's headers, a C++ compiler), builds the
# native tool that makes the page's 期待値 tables (build-web-tool), then the page with Emscripten
# into build-web/page, and serves that folder on this machine with Python's static server.
# PORT chooses the port (default 8000); HOST the address to listen on (default 127.0.0.1:
# this machine only. HOST=0.0.0.0 lets a phone on the same network open it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${PORT:-8000}
host=${HOST:-127.0.0.1}

bash "$root/scripts/install-deps.sh" page
tool_build="$root/build-web-tool"
cmake -S "$root" -B "$tool_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORURAVUV_GUI=OFF \
    -DZORURAVUV_BENCH=OFF >/dev/null
cmake --build "$tool_build" --target zoruravuv-sim -j "${JOBS:-$(nproc)}"
build="$root/build-web"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORURAVUV_WEB=ON \
    -DZORURAVUV_SIM="$tool_build/cli/zoruravuv-sim" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

echo "The page: $build/page"
echo "Serving it at http://$host:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory "$build/page"
