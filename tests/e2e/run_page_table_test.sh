#!/usr/bin/env bash
# The title scene's inputs during its page moves: a generated table of cases
# "input x moment" for one page move, each a fresh run of the real executable
# on the pages' level file. After each case every motion has ended; the state
# must be one of the page table's rows, the screenshot must show that row's
# page whole, and the lit strip button must be the selected difficulty's.
#
#   run_page_table_test.sh YULOX STATE_PICK PNG_PROBE LEVEL_FILE MOVE
#
# In data/pages.table.cases (the table, read by every move):
#   move NAME LINE;LINE...    driver lines that lead to the page move NAME and start it
#   input NAME LINE;LINE...   driver lines of one input
#   moments N...              frames run between the move's start and the input
#   done NAME...              maps stored as done before each run
#   pick PATH...              the state fields a row is made of (see state_pick.cpp)
#   row NAME PICKED           a row of the page table: the picked fields as state_pick prints them
#   look ROW X Y R G B        on a screenshot of ROW, the pixel at design point (X, Y) has colour R G B
# expected/pages.table-MOVE.out: one line per case, "INPUT +N -> ROW", then
# "look ok" or the pixels that differ, and "light ok" or what is lit instead.
# A case that ends in the game scene (a slot started its map) has the row "game".
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

expect_args 5 "YULOX STATE_PICK PNG_PROBE LEVEL_FILE MOVE" "$@"
yulox=$(program_path "$1")
pick=$(program_path "$2")
probe=$(program_path "$3")
levels=$(realpath "$4")
move=$5
make_work_folder
make_assets_folder "$work" "$levels"

table="$e2e_dir/data/pages.table.cases"
lead=
declare -A inputs=() rows=() looks=()
input_order=()
moments=()
picks=()
done_maps=()
while read -r kind name rest; do
  case "$kind" in
    move) [[ "$name" == "$move" ]] && lead=$rest ;;
    input) inputs[$name]=$rest; input_order+=("$name") ;;
    moments) read -ra moments <<<"$name $rest" ;;
    pick) read -ra picks <<<"$name $rest" ;;
    done) read -ra done_maps <<<"$name $rest" ;;
    row) rows[$rest]=$name ;;
    look) looks[$name]+="$rest;" ;;
    '' | \#*) ;;
    *) echo "pages.table.cases: unknown line '$kind'" >&2; exit 2 ;;
  esac
done <"$table"
[[ -n "$lead" ]] || { echo "pages.table.cases: no move '$move'" >&2; exit 2; }

# The screen is 1080 x 1920 pixels: 1.125 pixels a point, y down.
to_pixel() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * 1.125, (1706.6667 - y) * 1.125 }'; }

# Checks the shot of row $1; prints "look ok" or the pixels that differ.
check_look() {
  local row=$1 point x y r g b at got diffs=
  IFS=";" read -ra points <<<"${looks[$row]:-}"
  for point in "${points[@]}"; do
    read -r x y r g b <<<"$point"
    at=$(to_pixel "$x" "$y")
    # shellcheck disable=SC2086  # two arguments
    got=$("$probe" "$case_dir/end.png" $at | tail -1 | sed 's/.* rgb //')
    [[ "$got" == "$r $g $b" ]] || diffs+=" ($x,$y)=$got"
  done
  if [[ -n "$diffs" ]]; then echo "look differs:$diffs"; else echo "look ok"; fi
}

# The lit strip button against the selected difficulty (expert codes are 16
# to 19), and on the grid's screenshot the lit half of the strip orange, the
# other dark; prints "light ok" or what is wrong.
check_light() {
  local row=$1 line category lit left right want
  line=$("$pick" selectedCategory strip.highlighted <"$case_dir/raw" | grep '^selectedCategory=' | tail -1) || true
  category=${line#selectedCategory=}
  category=${category%% *}
  lit=${line#* strip.highlighted=}
  case "$lit" in
    - | null) ;;  # not the title scene; nothing lit before the first tile
    '"hardcore"') [[ "$category" -ge 16 ]] || { echo "light $lit with mode $category"; return; } ;;
    '"normal"') [[ "$category" -lt 16 ]] || { echo "light $lit with mode $category"; return; } ;;
    *) echo "light $lit"; return ;;
  esac
  if [[ "$row" == grid ]]; then
    # shellcheck disable=SC2046  # two arguments each
    left=$("$probe" "$case_dir/end.png" $(to_pixel 20 1430) | tail -1 | sed 's/.* rgb //')
    # shellcheck disable=SC2046
    right=$("$probe" "$case_dir/end.png" $(to_pixel 940 1430) | tail -1 | sed 's/.* rgb //')
    want="245 172 32|53 53 53"
    [[ "$lit" == '"hardcore"' ]] && want="53 53 53|245 172 32"
    [[ "$left|$right" == "$want" ]] || { echo "light $lit shows $left|$right"; return; }
  fi
  echo "light ok"
}

# The progress store of every run.
make_store "$work/store" "${done_maps[@]}"

for input in "${input_order[@]}"; do
  for frames in "${moments[@]}"; do
    case_dir="$work/$input-$frames"
    mkdir "$case_dir" "$case_dir/data"
    cp "$work/store/store.sqlite3" "$case_dir/data/"
    {
      tr ';' '\n' <<<"$lead"
      echo "frames $frames"
      tr ';' '\n' <<<"${inputs[$input]}"
      echo "wait 2.5"
      echo "state"
      echo "shot end.png"
    } >"$case_dir/script.txt"
    status=0
    run_driver "$case_dir" "$case_dir/data" script.txt >"$case_dir/raw" 2>"$case_dir/err" || status=$?
    state=$("$pick" "${picks[@]}" <"$case_dir/raw" | grep '^scene=' | tail -1) || true
    row=${rows[$state]:-}
    if [[ $status -ne 0 || -z "$row" ]]; then
      echo "$input +$frames -> no row (exit $status): $state"
      continue
    fi
    echo "$input +$frames -> $row, $(check_look "$row"), $(check_light "$row")"
  done
done >"$work/out"

compare_expected "$work" out "$e2e_dir/expected/pages.table-$move.out" || exit 1
