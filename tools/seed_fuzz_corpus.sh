#!/usr/bin/env bash
# Copies one file of each kind from a generated sample world into the fuzz targets' seed corpora
# (fuzz/corpus/<reader>/world_*), so that every reader starts from the files the game really loads:
#   tools/seed_fuzz_corpus.sh [world folder, default build/release/world]
set -euo pipefail
cd "$(dirname "$0")/.."
world=${1:-build/release/world}
[ -d "$world" ] || { echo "no generated world in $world (run scripts/build.sh release)" >&2; exit 1; }
seed() {  # reader, file in the world
  local dir=fuzz/corpus/$1 file=$world/$2
  [ -f "$file" ] || { echo "missing $file" >&2; exit 1; }
  mkdir -p "$dir"
  cp "$file" "$dir/world_$(basename "$2")"
}
seed tgy common/logo.tgy
seed bgy mons/Cannon/Cannon000.bgy
seed kgy common/logo.kgy
seed avbgy mons/Pibotto/Pibotto000.avbgy
seed matgy common/equip.matgy
seed mgy common/title.mgy
seed midi bgm/1300.mid
seed effect_file Quillmesh3.fx
seed bmp common/dryice.bmp
seed trianglecell map/stage0/stage0.tcs
seed script gamen.txt
seed script script/stage0/stage0y.txt
seed script script/stage0/stage0b.txt
