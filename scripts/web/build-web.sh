#!/usr/bin/env bash
# `make web`: the toolchain and wasm libraries (cached outside the repository, built once), then
# the game for the browser and for Node.js into the build folder (default build-web).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-build-web}"
jobs="${2:-$(nproc)}"
bash "$here/../install-deps.sh" --web
export KELVORA_WEB_CACHE="${KELVORA_WEB_CACHE:-/var/cache/kelvora-web}"
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${EM_CACHE:-$KELVORA_WEB_CACHE/em-cache}"
cd "$repo"
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    ${CMAKE_FLAGS:-} >/dev/null
fi
cmake --build "$build" -j "$jobs"
