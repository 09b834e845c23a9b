#!/usr/bin/env bash
# Starts the game on the shipped assets with its level file missing or broken
# and checks that the run fails: exit status 1, no scene after the boot
# scene, and the one message on standard error that tells the player why.
#
#   run_start_failure_test.sh YULOX E2E_DIR CASE
#
# CASE "missing": no maps.xml; "broken": E2E_DIR/data/broken-maps.xml as
# maps.xml. The expected message is E2E_DIR/expected/start.CASE-levels.err.
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: run_start_failure_test.sh YULOX E2E_DIR CASE" >&2
  exit 2
fi
yulox=$1
dir=$2
case=$3
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder

levels=
[[ "$case" == broken ]] && levels="$dir/data/broken-maps.xml"
make_assets_folder "$work" "$levels"

printf 'wait 1\nstate\n' >"$work/script.txt"
status=0
run_headless "$work" "$yulox" --headless --assets "$work/assets" --data "$work/data" \
  --script "$work/script.txt" >"$work/out" 2>"$work/err" || status=$?

failed=0
if [[ $status -ne 1 ]]; then
  echo "exit status $status, expected 1" >&2
  failed=1
fi
if [[ -s "$work/out" ]]; then
  echo "the run printed a state after the failed start:" >&2
  cat "$work/out" >&2
  failed=1
fi
# The game's own message; the level reader's diagnostic line may come before it.
if ! grep '^yulox: ' "$work/err" | diff -u "$dir/expected/start.$case-levels.err" -; then
  echo "--- standard error of the run:" >&2
  cat "$work/err" >&2
  failed=1
fi
exit $failed
