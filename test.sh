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
# ctest runs every test in a process of its own; each binary also runs whole once, so that a test
# leaving global state behind shows up: the unit tests split into one shard per core, each shard
# one process running its tests in turn (the shards side by side); the end-to-end tests, which
# start the game in their process and as child processes, in one process.
binary=build/release/tests/vm_tests
echo "== $binary (whole, $jobs shards of one process each)"
pids=()
logs=()
for ((i = 0; i < jobs; ++i)); do
  logs+=("$(mktemp)")
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i "$binary" --gtest_brief=1 >"${logs[$i]}" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < jobs; ++i)); do
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "-- shard $i of $binary failed:"
    cat "${logs[$i]}"
  fi
  rm -f "${logs[$i]}"
done
[ "$failed" = 0 ] || exit 1
echo "== build/release/tests/vm_sdl_tests (whole, one process)"
build/release/tests/vm_sdl_tests --gtest_brief=1

scripts/build.sh sanitize
(cd build/sanitize && ctest --output-on-failure -j "$jobs")
