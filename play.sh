#!/usr/bin/env bash
# Installs what is missing, builds the game, its tools and the sample world (no test, benchmark
# or fuzz source), and starts the game in play/, the player's folder: a copy of the world beside
# the save slots and "opt.dat", which a rebuild or a new world never touches.
# Extra arguments go to the game (e.g. -windowed, -fullscreen).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh
scripts/build.sh release game
exec scripts/play_folder.sh build/release/world play build/release/velmora3d "$@"
