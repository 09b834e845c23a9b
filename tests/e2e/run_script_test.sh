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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args=(--headless --data "$work/data")
if [[ -n "${YULOX_ASSETS_DIR:-}" ]]; then args+=(--assets "$YULOX_ASSETS_DIR"); fi
if [[ -f "$dir/scripts/$name.args" ]]; then
  while IFS= read -r line; do
    [[ -n "$line" ]] && args+=("$line")
  done <"$dir/scripts/$name.args"
fi

status=0
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$yulox" "${args[@]}" --script "$script") \
  <"$input" >"$work/out" 2>"$work/err" || status=$?
echo "exit $status" >>"$work/out"

if [[ -f "$dir/scripts/$name.probe" ]]; then
  while read -r file points; do
    [[ -z "$file" || "$file" == \#* ]] && continue
    # shellcheck disable=SC2086  # the points are separate arguments
    (cd "$work" && "$probe" "$file" $points) >>"$work/out" 2>>"$work/probe-err" ||
      echo "probe of $file failed: $(cat "$work/probe-err")" >>"$work/out"
  done <"$dir/scripts/$name.probe"
fi

failed=0
# YULOX_UPDATE_EXPECTED=1 rewrites the expected output (then review the diff).
[[ "${YULOX_UPDATE_EXPECTED:-}" == 1 ]] && cp "$work/out" "$dir/expected/$name.out"
if ! diff -u "$dir/expected/$name.out" "$work/out"; then
  echo "--- standard error of the run:" >&2
  cat "$work/err" >&2
  failed=1
fi
if [[ -f "$dir/expected/$name.err" ]] && ! diff -u "$dir/expected/$name.err" "$work/err"; then
  failed=1
fi
exit $failed
