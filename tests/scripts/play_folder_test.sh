#!/usr/bin/env bash
# Checks scripts/play_folder.sh: the game runs in the player's folder on a copy of the world, the
# world stays as generated, the player's files survive a new world, and a second start while a
# game runs leaves the copy alone. Usage: play_folder_test.sh SCRIPT
set -uo pipefail
script=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cd "$root"
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}
same() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }

# A stand-in for the game: saves a slot and the options where it runs, as the game does.
cat >game <<'GAME'
#!/usr/bin/env bash
pwd >"$OLDPWD_NOTE"
echo "slot $*" >00.dat
echo options >opt.dat
GAME
chmod +x game
export OLDPWD_NOTE=$root/ran_in

mkdir -p world/script
echo global >world/global.txt
echo stage >world/script/stage.txt

# A first start copies the world and plays in the copy.
"$script" world play ./game first 2>err.txt
check "the game starts in the play folder" same ran_in "$root/play"
check "the game gets its arguments" same play/00.dat "slot first"
check "the world is copied" same play/script/stage.txt stage
check "the world stays as generated" test ! -e world/00.dat -a ! -e world/opt.dat

# A new world: changed, added and removed entries reach the copy; the player's files stay.
echo "player's options" >play/opt.dat
echo "stage two" >world/script/stage.txt
echo sound >world/sound.txt
rm -r world/script
mkdir world/map && echo map >world/map/ground.txt
cat >game2 <<'GAME'
#!/usr/bin/env bash
pwd >"$OLDPWD_NOTE"
GAME
chmod +x game2
"$script" world play ./game2 2>err.txt
check "a removed world folder leaves the copy" test ! -e play/script
check "an added world folder reaches the copy" same play/map/ground.txt map
check "an added world file reaches the copy" same play/sound.txt sound
check "the player's slot survives a new world" same play/00.dat "slot first"
check "the player's options survive a new world" same play/opt.dat "player's options"

# A world that comes to name a file of the player's does not overwrite it.
echo "default options" >world/opt.dat
"$script" world play ./game2 2>err.txt
check "the player's options are not replaced by the world's" same play/opt.dat "player's options"
check "the skipped file is reported" grep -q "opt.dat" err.txt
rm world/opt.dat

# While a game runs (it holds the lock) a second start leaves the copy as it is.
echo "sound two" >world/sound.txt
flock play/.lock sleep 5 &
holder=$!
sleep 0.5
"$script" world play ./game2 2>err.txt
check "a running game's copy is left alone" same play/sound.txt sound
check "the second start says why" grep -q "already running" err.txt
check "the second game still starts" same ran_in "$root/play"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# Without a generated world nothing starts.
rm -f ran_in
"$script" missing play ./game 2>err.txt
check "a missing world is refused" test $? -ne 0
check "the refusal names the folder" grep -q "missing" err.txt
check "no game starts without a world" test ! -e ran_in

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
