#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once normally (and each test binary once
# more whole, in one process), once under AddressSanitizer + UndefinedBehaviorSanitizer (which also
# runs the fuzz targets briefly).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
jobs=$(nproc)

scripts/build.sh release
(cd build/release && ctest --output-on-failure -j "$jobs")
# ctest runs every test in a process of its own; each binary also runs whole once, in one process,
# so that a test leaving global state behind shows up.
for binary in build/release/tests/vm_tests build/release/tests/vm_sdl_tests; do
  echo "== $binary (whole, one process)"
  "$binary" --gtest_brief=1
done

scripts/build.sh sanitize
(cd build/sanitize && ctest --output-on-failure -j "$jobs")
