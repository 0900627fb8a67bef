#!/usr/bin/env bash
# Sets everything up and runs every test (sanitized debug build), then each benchmark once, briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh debug
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --preset debug
