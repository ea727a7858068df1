#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once normally, once under
# AddressSanitizer + UndefinedBehaviorSanitizer (which also runs the fuzz targets briefly).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
jobs=$(nproc)

scripts/build.sh release
(cd build/release && ctest --output-on-failure -j "$jobs")

scripts/build.sh sanitize
(cd build/sanitize && ctest --output-on-failure -j "$jobs")
