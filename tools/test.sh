#!/usr/bin/env bash
# Sets everything up and runs every test (sanitized debug build), the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh debug
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# GL test programs turn leak checks off themselves (the software driver leaks from JIT code). Every sanitized
# program has the leak suppressions for system libraries (tools/lsan.supp) compiled in, the game too.
export UBSAN_OPTIONS=print_stacktrace=1
ctest --preset debug
