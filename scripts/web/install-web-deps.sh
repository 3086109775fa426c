#!/usr/bin/env bash
# The web build's toolchain and libraries: Debian's emscripten, Node tooling for the browser test,
# Debian's chromium, and SDL2, SDL2_mixer, Bullet and SQLite built for wasm from Debian's own
# source packages. Each library lands in $KELVORA_WEB_CACHE/<name>-<version>, outside the
# repository, so a second `make web` builds only the game. Cheap when everything is present.
set -euo pipefail
shopt -s inherit_errexit

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
cache="${KELVORA_WEB_CACHE:-/var/cache/kelvora-web}"
jobs="${LIB_JOBS:-8}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten chromium fonts-noto-cjk python3-fonttools dpkg-dev tcl cmake ninja-build nodejs brotli)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if ! command -v npm >/dev/null; then missing+=(npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's DevTools client, pinned by the committed lock file, in a folder git ignores.
if [ ! -d "$repo/tests/web/node_modules/puppeteer-core" ]; then
  (cd "$repo/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi

# Emscripten 3.1.6's tools want acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${EM_CACHE:-$cache/em-cache}"

"${sudo_cmd[@]}" mkdir -p "$cache"
if [ ! -w "$cache" ]; then "${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache"; fi
# Emscripten's system libraries come prebuilt with the Debian package; a cache of our own starts
# from a copy of them so nothing is ever fetched.
if [ ! -d "$EM_CACHE" ]; then
  cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"
fi

# Source packages need deb-src lines for the same suites as the binary ones.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  echo "install-web-deps: adding deb-src lines for the Debian suites" >&2
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/kelvora-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${sudo_cmd[@]}" apt-get update -qq
}

# The version apt offers for a source package (what `apt-get source` fetches).
src_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2; exit}'; }

# Unpacks a source package into $cache/src/<name>-<version>; prints that folder.
fetch_source() {
  local name="$1" version="$2" dir="$cache/src/$1-$2"
  if [ ! -d "$dir" ]; then
    mkdir -p "$cache/src/tmp-$name"
    (cd "$cache/src/tmp-$name" && apt-get source -qq --download-only "$name=$version" >/dev/null &&
       dpkg-source -x --no-check ./*.dsc unpacked >/dev/null)
    mv "$cache/src/tmp-$name/unpacked" "$dir"
    rm -rf "$cache/src/tmp-$name"
  fi
  echo "$dir"
}

build_sdl2() {
  local src="$1" prefix="$2"
  emcmake cmake -S "$src" -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$prefix.build" -j "$jobs" >/dev/null
  cmake --install "$prefix.build" >/dev/null
}

build_sdl2_mixer() {
  local src="$1" prefix="$2" sdl="$3"
  emcmake cmake -S "$src" -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$sdl" -DSDL2_DIR="$sdl/lib/cmake/SDL2" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF >/dev/null
  cmake --build "$prefix.build" -j "$jobs" >/dev/null
  cmake --install "$prefix.build" >/dev/null
}

# Bullet's flags in one place: the race must step the same on every platform, so no fused
# multiply-add, no fast-math and no SIMD, whatever the compiler would pick by default.
BULLET_FLAGS="-O2 -ffp-contract=off -fno-fast-math -mno-simd128"
build_bullet() {
  local src="$1" prefix="$2"
  emcmake cmake -S "$src" -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS_RELEASE="$BULLET_FLAGS" \
    -DCMAKE_CXX_FLAGS_RELEASE="$BULLET_FLAGS" -DBUILD_SHARED_LIBS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$prefix.build" -j "$jobs" \
    --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  find "$prefix.build" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

build_sqlite() {
  local src="$1" prefix="$2"
  mkdir -p "$prefix.build" "$prefix/lib" "$prefix/include"
  (cd "$prefix.build" && "$src/configure" >/dev/null && make -s sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -c "$prefix.build/sqlite3.c" -o "$prefix.build/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$prefix.build/sqlite3.o"
  cp "$prefix.build/sqlite3.h" "$prefix/include/"
}

# Builds one library unless its version's folder is already complete; prints the folder.
ensure_lib() {
  local name="$1" pkg="$2" builder="$3"; shift 3
  local version; version="$(src_version "$pkg")"
  if [ -z "$version" ]; then ensure_deb_src; version="$(src_version "$pkg")"; fi
  [ -n "$version" ] || { echo "install-web-deps: no source package $pkg" >&2; exit 1; }
  # The key holds the recipe too (the builder's text and Bullet's flags), so a changed recipe
  # builds again instead of reusing a library made the old way.
  local flags=""; [ "$builder" = build_bullet ] && flags="$BULLET_FLAGS"
  local recipe; recipe="$(printf '%s\n%s' "$(declare -f "$builder")" "$flags" | sha1sum | cut -c1-8)"
  local prefix="$cache/$name-$version-$recipe"
  if [ ! -f "$prefix/.complete" ]; then
    echo "install-web-deps: building $name $version for wasm" >&2
    local src; src="$(fetch_source "$pkg" "$version")"
    rm -rf "$prefix" "$prefix.build"
    "$builder" "$src" "$prefix" "$@"
    rm -rf "$prefix.build"
    touch "$prefix/.complete"
  fi
  echo "$prefix"
}

sdl=$(ensure_lib sdl2 libsdl2 build_sdl2)
mixer=$(ensure_lib sdl2-mixer libsdl2-mixer build_sdl2_mixer "$sdl")
bullet=$(ensure_lib bullet bullet build_bullet)
sqlite=$(ensure_lib sqlite sqlite3 build_sqlite)

# Where the game's CMake finds them.
cat > "$cache/libs.cmake.tmp" <<CM
set(KELVORA_WEB_SDL2 "$sdl")
set(KELVORA_WEB_SDL2_MIXER "$mixer")
set(KELVORA_WEB_BULLET "$bullet")
set(KELVORA_WEB_SQLITE "$sqlite")
CM
mv "$cache/libs.cmake.tmp" "$cache/libs.cmake"
