#!/usr/bin/env bash
# One hostile level file, through the level checker and through the game:
# `--check-levels` must end with its findings (exit 0 or 1), and the game,
# started on the file as its maps.xml, must play into the first classic map
# and on for a few seconds, ending with exit 0. Neither may end by a signal.
# The checker's output, the exit statuses and a few state fields of the game
# are compared with the expected output.
#
#   run_hostile_test.sh YULOX STATE_PICK E2E_DIR FIXTURE
#
# Both run under a memory cap. FIXTURE is a level file; the expected output is
# E2E_DIR/expected/hostile.NAME.out for the file NAME.xml.
set -euo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: run_hostile_test.sh YULOX STATE_PICK E2E_DIR FIXTURE" >&2
  exit 2
fi
yulox=$1
pick=$2
dir=$3
fixture=$4
name=$(basename "$fixture" .xml)
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder
cp "$fixture" "$work/$name.xml"

# A memory cap: 1 GB of resident memory under the address sanitizer (which
# reserves far more address space than it uses), else 2 GB of address space.
# (The output is taken whole: under pipefail, grep -q stopping early could end ldd with SIGPIPE.)
if [[ "$(ldd "$yulox" 2>/dev/null || true)" == *libasan* ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=1024"
else
  ulimit -v 2097152
fi

status=0
run_headless "$work" "$yulox" --check-levels "$name.xml" >"$work/out" 2>"$work/err" || status=$?
echo "check exit $status" >>"$work/out"

# The game: the title, the classic tile, the first slot, then shots.
make_assets_folder "$work" "$fixture"
cat >"$work/script.txt" <<'SCRIPT'
wait 1
tap 480 853
wait 1.5
tap 250 1090
wait 1.5
tap 130 1301.7
wait 1
tap 480 400
frames 60
tap 480 400
wait 2
state
SCRIPT
status=0
run_headless "$work" "$yulox" --headless --seed 7 --assets "$work/assets" --data "$work/data" \
  --script "$work/script.txt" >"$work/raw" 2>>"$work/err" || status=$?
"$pick" scene mapIndex mapReady <"$work/raw" >>"$work/out" || true
echo "game exit $status" >>"$work/out"
compare_expected "$work" out "$dir/expected/hostile.$name.out"
