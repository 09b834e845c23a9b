#!/usr/bin/env bash
# Retakes the README's screenshots (docs/*.png) with the headless driver.
#
#   tools/screenshots.sh [BUILD_DIR]     (default: build/default)
#
# boot, title and game run on the shipped assets with a fresh store; modes and
# grid run on the title pages' test level file with nine classic maps done;
# the colour patterns on theirs (the grey picture is made with Pillow).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The end-to-end runners' steps: the work folder, assets folders with another
# level file, progress stores, the way to a slot, the headless run.
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source tests/e2e/lib.sh
yulox=$(program_path "${1:-build/default}/app/yulox")
make_work_folder
size=540x960

run() {  # run ASSETS DATA SCRIPT, in the current folder
  run_headless "$PWD" "$yulox" --headless --size "$size" --seed 7 --assets "$1" --data "$2" --script "$3" >/dev/null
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
make_assets_folder "$work/grid" tests/data/menu/maps.xml
make_store "$work/grid/data" c01 c02 c03 c04 c05 c06 c07 c08 c09
cat >"$work/pages.txt" <<SCRIPT
wait 1
tap 480 853
wait 1.5
shot $root/docs/modes.png
tap 250 1090
wait 1.5
shot $root/docs/grid.png
SCRIPT
run "$work/grid/assets" "$work/grid/data" "$work/pages.txt"
# A death on a deadly ring: the game-over box says why.
make_assets_folder "$work/fail" tests/data/game/failure-maps.xml
mkdir "$work/fail/data"
{
  enter_slot 130 1098.7
  printf '%s\n' "wait 2.5" "tap 480 400" "wait 2.5" "shot $root/docs/fail-reason.png"
} >"$work/fail.txt"
run "$work/fail/assets" "$work/fail/data" "$work/fail.txt"

# The colour patterns on, on their test level file: a colour map with every
# symbol, a ball in flight and the column, in colour and turned to grey, and a
# ring of each segment kind.
make_assets_folder "$work/patterns" tests/data/game/pattern-maps.xml
mkdir "$work/patterns/data"
cat >"$work/patterns.txt" <<SCRIPT
wait 1
key c
play 0 0
wait 2.5
tap 480 400
wait 0.4
shot $root/docs/patterns.png
key back
wait 1.5
play 0 2
wait 2.5
shot $root/docs/patterns-kinds.png
SCRIPT
size=1080x1920
run "$work/patterns/assets" "$work/patterns/data" "$work/patterns.txt"
/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("L").save(sys.argv[2])' \
  docs/patterns.png docs/patterns-grey.png

# The texts on a 20:9 screen (1080x2400): the first classic map of the shipped
# levels, and from the texts' test level file an expert map with the widest HUD
# title, a game-over box and the rating box, by the end-to-end scripts.
size=1080x2400
mkdir "$work/data3"
printf 'wait 1\ntap 480 1066.7\nwait 1.5\ntap 255 1301.7\nwait 1.5\ntap 130 1458.8\nwait 3\nshot %s\n' \
  "$root/docs/texts-first-map.png" >"$work/first.txt"
run "$root/assets" "$work/data3" "$work/first.txt"
make_assets_folder "$work/texts" tests/data/texts/maps.xml
for name in contrast-schemes rating-light hud-expert-100; do
  rm -rf "$work/shots" && mkdir "$work/shots" "$work/shots/data"
  if [[ $name == hud-expert-100 ]]; then
    mapfile -t maps < <(list_lines "tests/e2e/scripts/texts.$name.done")
    make_store "$work/shots/data" "${maps[@]}"
  fi
  (cd "$work/shots" && run "$work/texts/assets" "$work/shots/data" "$root/tests/e2e/scripts/texts.$name.txt")
  case $name in
    contrast-schemes) cp "$work/shots/over03.png" docs/texts-game-over.png ;;
    rating-light) cp "$work/shots/rating.png" docs/texts-rating-box.png ;;
    hud-expert-100) cp "$work/shots/expert100.png" docs/texts-expert-map.png ;;
  esac
done
echo "screenshots: docs/boot.png docs/title.png docs/game.png docs/pause.png docs/options.png docs/modes.png" \
  "docs/grid.png docs/fail-reason.png docs/patterns*.png docs/texts-*.png"
