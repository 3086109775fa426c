#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Skips everything that is already present, so it is cheap to run before every build.
# With --screenshots it also installs what scripts/take-screenshots.sh needs for the race clip.
# With --web: the web build's toolchain and wasm libraries (scripts/web/install-web-deps.sh).
set -euo pipefail
if [ "${1:-}" = "--web" ]; then
  exec bash "$(dirname "${BASH_SOURCE[0]}")/web/install-web-deps.sh"
fi

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libglm-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
  libstb-dev fonts-dejavu-core fonts-noto-cjk libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libimgui-dev
  xvfb xauth xdotool python3
)
# `make fuzz` only: libFuzzer, ASan and UBSan come with Debian's clang.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# `make bench-headless` only: whole-process timing and peak memory.
if [ "${1:-}" = "--bench" ]; then
  packages+=(hyperfine time)
fi
# `make screenshots` only: the race clip is encoded with ffmpeg, the pictures made smaller with optipng.
if [ "${1:-}" = "--screenshots" ]; then
  packages+=(ffmpeg optipng)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
