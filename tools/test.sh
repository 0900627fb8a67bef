#!/usr/bin/env bash
# Sets everything up and runs every test (sanitized debug build), the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh debug
# The browser tests: Debian's Chromium and playwright-core from npm. Without them those tests skip.
if ! command -v chromium >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium ||
    echo "test: chromium not available, the browser tests skip"
fi
if [ ! -d tests/web/node_modules/playwright-core ] && command -v npm >/dev/null 2>&1; then
  (cd tests/web && npm ci --silent --no-audit --no-fund) || echo "test: playwright-core not available, the browser tests skip"
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# GL test programs turn leak checks off themselves (the software driver leaks from JIT code). Every sanitized
# program has the leak suppressions for system libraries (tools/lsan.supp) compiled in, the game too.
export UBSAN_OPTIONS=print_stacktrace=1
ctest --preset debug
