#!/usr/bin/env bash
# Builds the sound synthesiser and writes every clip of the game into assets/sounds/.
# Needs libvorbis-dev (the encoder); the game itself only decodes, through SDL2_mixer.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -o "$out/make_sounds" "$here/make_sounds.cpp" $(pkg-config --cflags --libs vorbisenc vorbis ogg)
mkdir -p "$root/assets/sounds"
"$out/make_sounds" "$root/assets/sounds"
