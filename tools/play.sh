#!/usr/bin/env bash
# Sets everything up and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh release plofrand
exec build/release/plofrand "$@"
