#!/usr/bin/env bash
# The host polls across the fades between the title and the game scene, on the
# real executable: a close request raised before, during and after each fade
# is seen within 0.5 s, and the game scene's first banner poll comes 0.75 s
# after it is made.
#
#   run_fade_polls_test.sh YULOX STATE_PICK LEVEL_FILE
#
# A dry run finds the frame in which each fade swaps the scenes; then, for
# each offset from the fade's start, a run with "close-after" at that moment
# prints a state every frame until the program ends. Compared with
# expected/fade.polls.out: "FADE +OFFSET: seen after S s ok|late", then the
# banner line.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

expect_args 3 "YULOX STATE_PICK LEVEL_FILE" "$@"
yulox=$(program_path "$1")
pick=$(program_path "$2")
levels=$(realpath "$3")
make_work_folder
make_assets_folder "$work" "$levels"

# Start, the classic tile, slot 3: the fade into the game scene; 1.5 s later
# the back key: the fade back to a new title. A state after every frame.
{
  enter_slot 480 1074.7
  for _ in $(seq 90); do echo "frames 1"; echo "state"; done
  echo "key back"
  for _ in $(seq 90); do echo "frames 1"; echo "state"; done
} >"$work/script.txt"

# Runs the script with the host setting $1 (or none); leaves the picked
# output ("scene=... time=..." and host lines) in $work/picked.
run() {
  local status=0
  rm -rf "$work/data" && mkdir "$work/data"
  run_driver "$work" "$work/data" script.txt --log-host ${1:+--host "$1"} >"$work/raw" 2>>"$work/err" || status=$?
  "$pick" scene time <"$work/raw" >"$work/picked"
  return $status
}

time_of() { sed 's/.* time=//'; }

run ""
swap_in=$(grep -m1 '^scene="game"' "$work/picked" | time_of)
swap_back=$(awk '/^scene="game"/ { game = 1 } game && /^scene="title"/ { print; exit }' "$work/picked" | time_of)
# The frame in which the game scene is made (it reports its map's start at
# the end of its creation) and the one of its first banner poll: the first
# state after each host line.
after_first() { awk -v call="\"$1\"" 'index($0, call) { seen = 1; next } seen && /^scene=/ { print; exit }' "$work/picked" | time_of; }
made=$(after_first sendStartMap)
banner=$(after_first getBannerRatio)

for fade in in back; do
  swap=$swap_in
  [[ $fade == back ]] && swap=$swap_back
  for offset in -0.3 -0.02 0.02 0.1 0.24 0.26 0.4 0.55 1.0; do
    # The fade starts 0.25 s before its swap.
    at=$(awk -v s="$swap" -v o="$offset" 'BEGIN { printf "%.4f", s - 0.25 + o }')
    run "close-after=$at" || true
    last=$(grep '^scene=' "$work/picked" | tail -1 | time_of)
    # The request is seen in the frame after the last state printed.
    awk -v f="$fade" -v o="$offset" -v at="$at" -v last="$last" 'BEGIN {
      seen = last + 1 / 60 - at
      printf "fade %s %+.2f: seen after %.2f s %s\n", f, o, seen, seen <= 0.5 + 1e-3 ? "ok" : "late"
    }'
  done
done >"$work/out"
awk -v b="$banner" -v m="$made" 'BEGIN { printf "first banner poll %.2f s after the game scene is made\n", b - m }' \
  >>"$work/out"

compare_expected "$work" out "$e2e_dir/expected/fade.polls.out" || exit 1
