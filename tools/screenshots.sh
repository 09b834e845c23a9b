#!/usr/bin/env bash
# Retakes the README's screenshots (docs/*.png) with the headless driver.
#
#   tools/screenshots.sh [BUILD_DIR]     (default: build/default)
#
# boot, title and game run on the shipped assets with a fresh store; modes and
# grid run on the title pages' test level file with nine classic maps done.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
yulox=${1:-build/default}/app/yulox
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=540x960

run() {  # run ASSETS DATA SCRIPT
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$yulox" --headless --size "$size" --seed 7 \
    --assets "$1" --data "$2" --script "$3" >/dev/null
}

# The boot scene, the main page, and the first classic map half a second after a shot.
mkdir "$work/data1"
cat >"$work/game.txt" <<SCRIPT
wait 0.3
shot $root/docs/boot.png
wait 1.5
shot $root/docs/title.png
tap 480 853
wait 1.5
tap 250 1090
wait 1.5
tap 130 1098.7
wait 2.5
tap 480 400
frames 30
shot $root/docs/game.png
focus lost
focus gained
frames 1
shot $root/docs/pause.png
tap 480 400
key back
wait 1.5
tap 480 373
wait 1
tap 797 853
frames 1
shot $root/docs/options.png
SCRIPT
run "$root/assets" "$work/data1" "$work/game.txt"

# The game-mode menu and a level grid with done, open and locked slots.
mkdir "$work/assets" "$work/data2"
for entry in "$root"/assets/*; do
  [[ "$(basename "$entry")" == maps.xml ]] || ln -s "$entry" "$work/assets/"
done
cp tests/data/menu/maps.xml "$work/assets/maps.xml"
{
  echo "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
  for n in 01 02 03 04 05 06 07 08 09; do echo "INSERT INTO kv VALUES('com.zup.yulox.d.c$n', 1);"; done
} | sqlite3 "$work/data2/store.sqlite3"
cat >"$work/pages.txt" <<SCRIPT
wait 1
tap 480 853
wait 1.5
shot $root/docs/modes.png
tap 250 1090
wait 1.5
shot $root/docs/grid.png
SCRIPT
run "$work/assets" "$work/data2" "$work/pages.txt"

# A death on a deadly ring: the game-over box says why.
mkdir "$work/assets3" "$work/data3"
for entry in "$root"/assets/*; do
  [[ "$(basename "$entry")" == maps.xml ]] || ln -s "$entry" "$work/assets3/"
done
cp tests/data/game/failure-maps.xml "$work/assets3/maps.xml"
cat >"$work/fail.txt" <<SCRIPT
wait 1
tap 480 853
wait 1.5
tap 250 1090
wait 1.5
tap 130 1098.7
wait 2.5
tap 480 400
wait 2.5
shot $root/docs/fail-reason.png
SCRIPT
run "$work/assets3" "$work/data3" "$work/fail.txt"
echo "screenshots: docs/boot.png docs/title.png docs/game.png docs/pause.png docs/options.png docs/modes.png" \
  "docs/grid.png docs/fail-reason.png"
