#!/usr/bin/env bash
# Starts the window program where there is no display (no DISPLAY, no
# WAYLAND_DISPLAY, no SDL_VIDEODRIVER) and checks that it ends at once (well
# within the time limit) with exit status 1, the one line of
# E2E_DIR/expected/start.no-display.err on standard error and nothing on
# standard output.
#
#   run_no_display_test.sh YULOX E2E_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: run_no_display_test.sh YULOX E2E_DIR" >&2
  exit 2
fi
yulox=$1
dir=$2
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder

status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 10 "$yulox" --data "$work/data") >"$work/out" 2>"$work/err" || status=$?

failed=0
if [[ $status -ne 1 ]]; then
  echo "exit status $status, expected 1 (124: still running after 10 s)" >&2
  failed=1
fi
if [[ -s "$work/out" ]]; then
  echo "the run printed on standard output:" >&2
  cat "$work/out" >&2
  failed=1
fi
diff -u "$dir/expected/start.no-display.err" "$work/err" || failed=1
exit $failed
