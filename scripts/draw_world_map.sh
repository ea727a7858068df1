#!/usr/bin/env bash
# Draws docs/world-map.png, the top-down map of the sample world (the meadow, the field scene and
# the boss scene with what their stage scripts place, labelled): builds the generator and the
# world, has the generator draw the map from them (`vm_worldgen --map WORLD PICTURE.bmp`) and
# converts the picture with imagemagick's `convert`.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v convert >/dev/null; then
  echo "draw_world_map.sh: needs imagemagick's convert (sudo apt-get install imagemagick)" >&2
  exit 1
fi
scripts/build.sh release vm_worldgen world
picture=build/release/world-map.bmp
build/release/vm_worldgen --map build/release/world "$picture"
convert "$picture" -strip -define png:exclude-chunks=date,time docs/world-map.png
echo "drew docs/world-map.png"
