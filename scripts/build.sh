#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh release|sanitize [target...]
# Without targets everything is built (the tests, benchmarks and, in the sanitize tree, the fuzz
# targets); `scripts/build.sh release game` builds the game, its tools and the sample world only.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs=${VM_JOBS:-$(nproc)}  # VM_JOBS=n limits the build to n jobs at once
case "$kind" in
  release)
    # -g1: line tables for backtraces and profiles, at a fraction of full debug information's
    # compile and link time.
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
    cmake --build build/release -j "$jobs" "${targets[@]}"
    ;;
  sanitize)
    # Assertions stay on; -O1 keeps the sanitized tests within a few times the release run's time;
    # line tables are all the sanitizers' reports need.
    cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVM_SANITIZE=ON -DVM_FUZZ=ON -DVM_BENCH=OFF >/dev/null
    cmake --build build/sanitize -j "$jobs" "${targets[@]}"
    ;;
  *) echo "usage: scripts/build.sh release|sanitize [target...]" >&2; exit 2 ;;
esac
