#!/usr/bin/env bash
# Checks the game's window on a virtual X display with a window manager:
# launched at 972x1728, resized to 600x1700 and back, then full screen (F11)
# on a 2560x1800 screen; after each step the state's view must show the same
# design size in the largest centred viewport, and the screenshots are kept
# for a look. Then real mouse clicks: one on a bar beside the picture does
# nothing, one on the start button opens the game-mode menu.
#
#   window_resize_check.sh YULOX [SHOT_FOLDER]
#
# Needs xvfb-run, openbox and xdotool (Debian packages xvfb, openbox,
# xdotool). Timing depends on the window manager, so it is a manual check,
# not part of CTest.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: window_resize_check.sh YULOX [SHOT_FOLDER]" >&2
  exit 2
fi
yulox=$(realpath "$1")
shots=$(realpath -m "${2:-window-shots}")
for tool in xvfb-run openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "window_resize_check: needs $tool" >&2; exit 2; }
done
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
yulox=$1 shots=$2 work=$3
openbox >/dev/null 2>&1 &
sleep 1
# The script arrives on standard input while the window runs.
exec 3> >(cd "$shots" && SDL_AUDIODRIVER=dummy "$yulox" --size 972x1728 --data "$work/data" --script - \
  >"$work/out" 2>"$work/err")
send() { printf '%s\n' "$@" >&3; }
step() { sleep 1; send "frames 10" "state" "shot $1.png"; sleep 1; }
send "wait 1.5" "state" "shot 1-launch.png"
sleep 3
window=$(xdotool search --name '^Yulox$' | head -1)
xdotool windowsize --sync "$window" 600 1700
step 2-narrow
xdotool windowsize --sync "$window" 972 1728
step 3-back
xdotool windowactivate --sync "$window" key F11
step 4-full
# Full screen: the picture is 1013 x 1800 pixels from x = 773.
xdotool mousemove --sync 200 900 click 1
sleep 0.5
send "frames 30" "state"
sleep 1.5
xdotool mousemove --sync 1280 900 click 1
sleep 0.5
send "wait 1" "state" "shot 5-menu.png"
sleep 2
send "quit"
exec 3>&-
sleep 2
SESSION
timeout 120 xvfb-run -a -s "-screen 0 2560x1800x24" bash "$work/session.sh" "$yulox" "$shots" "$work"

python3 - "$work/out" <<'CHECK'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
expected = [  # viewport after each step, and the page shown
    ([0, 0, 972, 1728], 0), ([0, 316, 600, 1067], 0), ([0, 0, 972, 1728], 0),
    ([773, 0, 1013, 1800], 0), ([773, 0, 1013, 1800], 0), ([773, 0, 1013, 1800], 1)]
names = ["launch", "600x1700", "back to 972x1728", "full screen", "click on the bar", "click on start"]
failed = len(lines) != len(expected)
if failed:
    print(f"expected {len(expected)} state lines, got {len(lines)}")
for name, line, (pixels, page) in zip(names, lines, expected):
    view = line["view"]
    ok = view["design"] == [960, 1706.6666] and view["pixels"] == pixels and line["pageState"] == page
    print(f"{'ok  ' if ok else 'FAIL'} {name}: view {view}, pageState {line['pageState']}")
    failed |= not ok
sys.exit(1 if failed else 0)
CHECK
echo "window_resize_check: screenshots in $shots"
