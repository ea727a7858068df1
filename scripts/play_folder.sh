#!/usr/bin/env bash
# Starts the game in the player's folder: scripts/play_folder.sh WORLD PLAY GAME [ARG...]
# PLAY holds a copy of the generated world WORLD beside the player's own files (the save slots
# "00.dat" to "02.dat", "opt.dat", "replay.dat"), so that playing never writes into WORLD, and a
# rebuild or a new generation of WORLD never touches what the player kept. Before the start the
# copy is brought up to date: the entries of the previous copy (listed in PLAY/.world) are
# replaced by WORLD's, and a file of the player's that WORLD also names is left alone. The game
# keeps PLAY/.lock locked while it runs; a second start meanwhile leaves the copy as it is.
set -euo pipefail
if (($# < 3)); then
  echo "usage: scripts/play_folder.sh WORLD PLAY GAME [ARG...]" >&2
  exit 2
fi
world=$1 play=$2 game=$3
shift 3
if [ ! -f "$world/global.txt" ]; then
  echo "play_folder.sh: no generated world in $world (no global.txt): build it first" >&2
  exit 1
fi
game=$(realpath "$game")
world=$(realpath "$world")
mkdir -p "$play"

exec 9>>"$play/.lock"
if flock -n 9; then
  declare -A copied=()
  if [ -f "$play/.world" ]; then
    while IFS= read -r name; do
      [ -n "$name" ] && copied[$name]=1 && rm -rf "${play:?}/$name"
    done <"$play/.world"
  fi
  names=()
  for path in "$world"/* "$world"/.[!.]*; do
    [ -e "$path" ] || continue
    name=${path##*/}
    if [ -e "$play/$name" ] && [ -z "${copied[$name]:-}" ]; then
      echo "play_folder.sh: $play/$name is the player's own: the world's $name is not copied" >&2
      continue
    fi
    cp -R "$path" "$play/$name"
    names+=("$name")
  done
  printf '%s\n' "${names[@]}" >"$play/.world.tmp"
  mv -f "$play/.world.tmp" "$play/.world"
else
  echo "play_folder.sh: a game is already running in $play: its copy of the world is left as it is" >&2
fi
cd "$play"
exec "$game" "$@"
