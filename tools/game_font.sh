#!/usr/bin/env bash
# Puts the game font in assets/fonts when it is missing (from npm, OFL-1.1); without it the system font
# serves. The desktop set-up and the browser build both call this.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f assets/fonts/LilitaOne-Regular.woff ] && command -v npm >/dev/null 2>&1; then
  tmp=$(mktemp -d)
  if (cd "$tmp" && npm pack --silent @fontsource/lilita-one >/dev/null 2>&1); then
    tar -xzf "$tmp"/*.tgz -C "$tmp"
    src=$(ls "$tmp"/package/files/lilita-one-latin-400-normal.woff 2>/dev/null | head -1 || true)
    if [ -n "$src" ]; then
      mkdir -p assets/fonts
      cp "$src" assets/fonts/LilitaOne-Regular.woff
      cp "$tmp"/package/LICENSE assets/fonts/LilitaOne-LICENSE.txt 2>/dev/null || true
    fi
  else
    echo "setup: game font not available, the system font serves"
  fi
  rm -rf "$tmp"
fi
