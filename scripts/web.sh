#!/usr/bin/env bash
# Installs what the phone page needs (Emscripten, Boost's headers), builds it with Emscripten
# into build-web/page and serves that folder on this machine with Python's static server.
# PORT chooses the port (default 8000); HOST the address to listen on (default 127.0.0.1:
# this machine only. HOST=0.0.0.0 lets a phone on the same network open it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${PORT:-8000}
host=${HOST:-127.0.0.1}

bash "$root/scripts/install-deps.sh" page
build="$root/build-web"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORURAVUV_WEB=ON \
    >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

echo "The page: $build/page"
echo "Serving it at http://$host:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory "$build/page"
