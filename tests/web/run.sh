#!/usr/bin/env bash
# Builds the browser version and checks it in headless Chromium (see web_check.cjs). Exits 77 (skipped)
# when Emscripten, Chromium or npm is not on this machine. Screenshots and the frame time go to
# build/web/check (or the folder given).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
out="${1:-$repo/build/web/check}"
# tools/web.sh installs Emscripten itself; the browser and npm must be there already.
for tool in chromium node npm; do
  command -v "$tool" >/dev/null 2>&1 || { echo "web check skipped: no $tool"; exit 77; }
done
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --silent) || { echo "web check skipped: no playwright-core"; exit 77; }
fi
"$repo/tools/web.sh" --build-only
NODE_PATH="$here/node_modules" exec node "$here/web_check.cjs" "$repo/build/web/site" "$out"
