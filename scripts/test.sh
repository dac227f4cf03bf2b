#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through CTest:
#   1. the core tests built with AddressSanitizer and UndefinedBehaviorSanitizer (clang), with
#      the fuzz targets run over their seed corpora for a fixed number of inputs;
#   2. the whole project (core, tool, window, charts) in Release with warnings as errors, with
#      the phone page built by Emscripten and tested in headless Chromium against the tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

bash "$root/scripts/install-deps.sh"

sanitize="$root/build-sanitize"
cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DZORURAVUV_GUI=OFF -DZORURAVUV_BENCH=OFF -DZORURAVUV_SANITIZE=ON -DZORURAVUV_FUZZ=ON \
    -DZORURAVUV_WERROR=ON >/dev/null
cmake --build "$sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sanitize" --output-on-failure -j "$jobs"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORURAVUV_WERROR=ON \
    -DZORURAVUV_PAGE=ON >/dev/null
cmake --build "$build" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$jobs"
