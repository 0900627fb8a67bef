#!/usr/bin/env bash
# Installs what the build needs (Debian packages, the game font) when it is missing, then configures
# and builds one preset. Usage: tools/setup.sh [debug|release] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libepoxy-dev
  libstb-dev libbullet-dev libenet-dev libboost-dev libssl-dev libopenal-dev libsndfile1-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libtinygltf-dev nlohmann-json3-dev libglm-dev
  xvfb xauth zbar-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

tools/game_font.sh

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
