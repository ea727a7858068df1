#!/usr/bin/env bash
# Installs what is missing, builds, generates the sample world and starts the game in it.
# Extra arguments go to the game (e.g. -windowed, -fullscreen).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh
scripts/build.sh release
cd build/release/world
exec ../velmora3d "$@"
