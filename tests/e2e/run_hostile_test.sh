#!/usr/bin/env bash
# One hostile level file, through the level checker and through the game:
# `--check-levels` must end with its findings (exit 0 or 1), and the game,
# started on the file as its maps.xml, must play into the first classic map
# and on for a few seconds, ending with exit 0. Neither may end by a signal.
# The checker's output, the exit statuses and a few state fields of the game
# are compared with the expected output.
#
#   run_hostile_test.sh YULOX STATE_PICK FIXTURE
#
# Both run under a memory cap. FIXTURE is a level file; the expected output is
# expected/hostile.NAME.out for the file NAME.xml.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

expect_args 3 "YULOX STATE_PICK FIXTURE" "$@"
yulox=$(program_path "$1")
pick=$(program_path "$2")
fixture=$(realpath "$3")
name=$(basename "$fixture" .xml)
make_work_folder
cp "$fixture" "$work/$name.xml"
cap_memory "$yulox"

status=0
run_headless "$work" "$yulox" --check-levels "$name.xml" >"$work/out" 2>"$work/err" || status=$?
echo "check exit $status" >>"$work/out"

# The game: the title, the classic tile, the first slot, then shots.
make_assets_folder "$work" "$fixture"
{
  enter_slot 130 1301.7
  printf '%s\n' "wait 1" "tap 480 400" "frames 60" "tap 480 400" "wait 2" "state"
} >"$work/script.txt"
status=0
run_driver "$work" "$work/data" script.txt --seed 7 >"$work/raw" 2>>"$work/err" || status=$?
"$pick" scene mapIndex mapReady <"$work/raw" >>"$work/out" || true
echo "game exit $status" >>"$work/out"
compare_expected "$work" out "$e2e_dir/expected/hostile.$name.out"
