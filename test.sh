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
# Thirty camera tours, some 16,000 frames: beside the sanitized shards, in a process of its own.
alone='E2eCameraTest.EveryEntryIntoTheTourSphereFliesTheSamePath'

# run_whole BINARY SHARDS FILTER [ALONE]: the binary's tests (those the filter picks) split into
# SHARDS shards, each one process running its tests in turn, the shards side by side. ALONE
# (patterns joined by ':') names long tests that run each in a process of its own beside the
# shards, so that no shard waits for one of them on top of its share.
run_whole() {
  local binary=$1 shards=$2 filter=${3:-*} alone=${4:-}
  echo "== $binary (whole, $shards shards of one process each)"
  local pids=() logs=() names=() failed=0 i
  local sharded=$filter
  if [ -n "$alone" ]; then
    case "$sharded" in
      *-*) sharded="$sharded:$alone" ;;
      *) sharded="$sharded-$alone" ;;
    esac
  fi
  for ((i = 0; i < shards; ++i)); do
    logs+=("$(mktemp)")
    names+=("shard $i")
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$binary" --gtest_brief=1 --gtest_filter="$sharded" \
      >"${logs[-1]}" 2>&1 &
    pids+=($!)
  done
  local test
  for test in ${alone//:/ }; do
    logs+=("$(mktemp)")
    names+=("$test")
    "$binary" --gtest_brief=1 --gtest_filter="$test" >"${logs[-1]}" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < ${#pids[@]}; ++i)); do
    if ! wait "${pids[$i]}"; then
      failed=1
      echo "-- ${names[$i]} of $binary failed:"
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
# the sanitizers' start-up many times over); the soaks and the fuzz targets through ctest beside
# them, so that no core waits for the longest soak; last, on their own, the tests that wait for
# a window system or a child process.
others_log=$(mktemp)
(cd build/sanitize && ctest --output-on-failure -j "$jobs" -LE '^(unit|e2e|long|sdl)$' >"$others_log" 2>&1) &
others=$!
shards_ok=1
run_whole build/sanitize/tests/vm_tests "$jobs" || shards_ok=0
(export ASAN_OPTIONS=detect_leaks=0; run_whole build/sanitize/tests/vm_sdl_tests "$jobs" "-$children:$release_only" "$alone") ||
  shards_ok=0
echo "== ctest in build/sanitize: the soaks and the fuzz targets"
others_ok=1
wait "$others" || others_ok=0
cat "$others_log"
rm -f "$others_log"
[ "$shards_ok" = 1 ] && [ "$others_ok" = 1 ]
(cd build/sanitize && ctest --output-on-failure -L '^sdl$')
(export ASAN_OPTIONS=detect_leaks=0; run_whole build/sanitize/tests/vm_sdl_tests 1 "$children")
