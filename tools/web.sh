#!/usr/bin/env bash
# The browser build in one command: installs Debian's Emscripten when missing, builds SDL2, Bullet and
# FreeType for wasm from Debian's source packages (once), builds the game and serves it on 127.0.0.1.
# Nothing is downloaded but Debian packages and the game font from npm.
#
# Usage: tools/web.sh [--build-only] [--port N]
#   PF_WEB_DEPS  where the library sources and their wasm builds go (default build/web-deps)
#   PF_WEB_JOBS  parallel compile jobs (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

serve=1
port=8000
while (($#)); do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "web: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

deps="${PF_WEB_DEPS:-$repo/build/web-deps}"
jobs="${PF_WEB_JOBS:-4}"
prefix="$deps/prefix"
export NODE_PATH=/usr/share/nodejs
export PF_WEB_PREFIX="$prefix"

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

packages=(emscripten cmake ninja-build dpkg-dev fonts-dejavu-core libglm-dev nlohmann-json3-dev libstb-dev
          libtinygltf-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# `apt-get source` needs deb-src entries; they are added for the suites the machine already uses.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return; fi
  echo "web: adding deb-src entries for the installed Debian suites"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && "${as_root[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  done
  if [ -f /etc/apt/sources.list ]; then
    "${as_root[@]}" sed -i -n 'p; s/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
  fi
  "${as_root[@]}" apt-get update -qq
}

# Fetches one Debian source package into the deps folder (once) and prints its folder.
debian_source() {
  local pkg=$1 dir
  dir=$(ls -d "$deps/$pkg"-*/ 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    ensure_deb_src
    (cd "$deps" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    rm -f "$deps"/*.tar.* "$deps"/*.dsc "$deps"/*.asc
    dir=$(ls -d "$deps/$pkg"-*/ | head -1)
  fi
  echo "${dir%/}"
}

# Builds one CMake project for wasm into the prefix, then drops its object files.
build_for_web() {
  local name=$1 src=$2
  shift 2
  echo "web: building $name for wasm"
  emcmake cmake -S "$src" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="-O2 -g0" -DCMAKE_CXX_FLAGS="-O2 -g0" "$@" \
    >"$deps/$name.log" 2>&1
  cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1
  cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1
  rm -rf "$deps/build-$name"
}

mkdir -p "$deps"
if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  # No threads in the page: the game runs on the browser's own thread.
  build_for_web sdl2 "$(debian_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
fi
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  build_for_web bullet "$(debian_source bullet)" -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
fi
if [ ! -f "$prefix/lib/libfreetype.a" ]; then
  # FreeType's own zlib reads the WOFF game font; the rest is not needed for one outline font.
  build_for_web freetype "$(debian_source freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=OFF
fi

tools/game_font.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
site="$repo/build/web/site"
echo "web: built $(du -sh "$site" | cut -f1) in $site"

if ((serve)); then
  echo "web: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
fi
