#!/usr/bin/env bash
# Runs one end-to-end driver script against the real executable and compares
# what it printed with the expected output.
#
#   run_script_test.sh YULOX PNG_PROBE E2E_DIR NAME
#
# In E2E_DIR:
#   scripts/NAME.txt    the driver script (given with --script FILE); it runs in a
#                       fresh folder, so `shot x.png` writes there
#   scripts/NAME.stdin  instead of NAME.txt: the script, fed on standard input
#                       (--script -)
#   scripts/NAME.args   optional: more options for yulox, one per line
#                       (--headless, --assets and --data DIR are always given)
#   scripts/NAME.probe  optional: lines "FILE X Y [X Y]...": after the run each
#                       screenshot's size and pixels (image coordinates, y down)
#                       are printed by png_probe
#   expected/NAME.out   standard output, then "exit N", then the probe lines
#   expected/NAME.err   optional: the exact standard error
set -euo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: run_script_test.sh YULOX PNG_PROBE E2E_DIR NAME" >&2
  exit 2
fi
yulox=$1
probe=$2
dir=$(cd "$3" && pwd)
name=$4
script="$dir/scripts/$name.txt"
input=/dev/null
if [[ -f "$dir/scripts/$name.stdin" ]]; then
  script=-
  input="$dir/scripts/$name.stdin"
fi
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder

args=(--headless --data "$work/data")
if [[ -n "${YULOX_ASSETS_DIR:-}" ]]; then args+=(--assets "$YULOX_ASSETS_DIR"); fi
if [[ -f "$dir/scripts/$name.args" ]]; then
  while IFS= read -r line; do
    [[ -n "$line" ]] && args+=("$line")
  done <"$dir/scripts/$name.args"
fi

status=0
run_headless "$work" "$yulox" "${args[@]}" --script "$script" <"$input" >"$work/out" 2>"$work/err" || status=$?
echo "exit $status" >>"$work/out"

probe_shots "$probe" "$work" "$dir/scripts/$name.probe"

failed=0
compare_expected "$work" "$dir/expected/$name.out" || failed=1
if [[ -f "$dir/expected/$name.err" ]] && ! diff -u "$dir/expected/$name.err" "$work/err"; then
  failed=1
fi
exit $failed
