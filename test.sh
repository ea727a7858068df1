#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once normally, each test in a process of
# its own; then under AddressSanitizer + UndefinedBehaviorSanitizer each test binary whole, in
# shards side by side (so that a test leaving global state behind shows up there too), with the
# other tests (the fuzz targets briefly among them).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
jobs=$(nproc)

# The tests that start the game as a child process and signal it: they run on their own, after
# the shards, so that a loaded machine does not stretch the moments they wait for.
children='*GameProcess*:GameStartUp.*:GeneratedWorld.*'
# The replayed play-through runs thousands of frames: in the release pass only.
release_only='Playthrough.*'

# run_whole BINARY SHARDS [FILTER]: the binary's tests (those the filter picks) split into
# SHARDS shards, each one process running its tests in turn, the shards side by side.
run_whole() {
  local binary=$1 shards=$2 filter=${3:-*}
  echo "== $binary (whole, $shards shards of one process each)"
  local pids=() logs=() failed=0 i
  for ((i = 0; i < shards; ++i)); do
    logs+=("$(mktemp)")
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$binary" --gtest_brief=1 --gtest_filter="$filter" \
      >"${logs[$i]}" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < shards; ++i)); do
    if ! wait "${pids[$i]}"; then
      failed=1
      echo "-- shard $i of $binary failed:"
      cat "${logs[$i]}"
    fi
    rm -f "${logs[$i]}"
  done
  [ "$failed" = 0 ]
}

scripts/build.sh release
# The label "long" (the 5,000-change soak) is left out: run it with `ctest -L long`.
(cd build/release && ctest --output-on-failure -j "$jobs" -LE '^long$')

scripts/build.sh sanitize
# Under the sanitizers every test of the two test binaries runs in a shard (a process each costs
# the sanitizers' start-up many times over); the other tests through ctest.
(cd build/sanitize && ctest --output-on-failure -j "$jobs" -LE '^(unit|e2e|long)$')
run_whole build/sanitize/tests/vm_tests "$jobs"
(export ASAN_OPTIONS=detect_leaks=0; run_whole build/sanitize/tests/vm_sdl_tests "$jobs" "-$children:$release_only")
(export ASAN_OPTIONS=detect_leaks=0; run_whole build/sanitize/tests/vm_sdl_tests 1 "$children")
