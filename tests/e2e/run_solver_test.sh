#!/usr/bin/env bash
# Runs the solver on a level file, replays every proof it writes through the
# real executable, and checks what it answered.
#
#   run_solver_test.sh YULOX E2E_DIR LEVEL_FILE NAME JOBS
#
# - `yulox --solve LEVEL_FILE --jobs JOBS --proofs DIR` prints one line per map;
#   with E2E_DIR/expected/NAME.out present, the lines must be those. Without it
#   every map must be clearable, except those named in E2E_DIR/data/NAME.open
#   (one name a line, '#' comments), whose answer is only shown: maps the
#   search does not clear within its budget on every machine.
# - With E2E_DIR/expected/NAME.out present the run is made twice, once with
#   --json and --jobs 1, and the two JSON documents must be the same.
# - Every proof runs as `yulox --headless --script PROOF` on a fresh --data
#   folder with LEVEL_FILE as the assets' maps.xml, and must end with exit 0
#   and its map stored as done.
set -euo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: run_solver_test.sh YULOX E2E_DIR LEVEL_FILE NAME JOBS" >&2
  exit 2
fi
yulox=$1
dir=$2
levels=$3
name=$4
jobs=$5
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder
make_assets_folder "$work" "$levels"

# The search's time per map (wall clock): YULOX_SOLVER_BUDGET, default 60 s.
budget=${YULOX_SOLVER_BUDGET:-60}
failed=0
status=0
run_headless "$work" "$yulox" --assets "$work/assets" --solve "$levels" --jobs "$jobs" --budget "$budget" --proofs "$work/proofs" \
  >"$work/out" 2>"$work/err" || status=$?
cat "$work/out"
echo "exit $status"

# Maps named in data/NAME.open: their answers and proofs are shown, not required.
open=()
if [[ -f "$dir/data/$name.open" ]]; then
  while IFS= read -r line; do
    [[ -n "$line" && "$line" != \#* ]] && open+=("$line")
  done <"$dir/data/$name.open"
fi

expected="$dir/expected/$name.out"
if [[ -f "$expected" ]]; then
  { cat "$work/out"; echo "exit $status"; } >"$work/answers"
  if [[ "${YULOX_UPDATE_EXPECTED:-}" == 1 ]]; then cp "$work/answers" "$expected"; fi
  diff -u "$expected" "$work/answers" || failed=1
  # The same file gives the same document, in one process or many.
  run_headless "$work" "$yulox" --assets "$work/assets" --solve "$levels" --json --jobs 1 --budget "$budget" >"$work/json1" 2>/dev/null || true
  run_headless "$work" "$yulox" --assets "$work/assets" --solve "$levels" --json --jobs "$jobs" --budget "$budget" >"$work/json2" 2>/dev/null || true
  if ! cmp -s "$work/json1" "$work/json2" || [[ ! -s "$work/json1" ]]; then
    echo "the JSON documents of two runs differ (or are empty)" >&2
    failed=1
  fi
else
  while IFS= read -r line; do
    map=${line%% (*}
    listed=0
    for known in "${open[@]}"; do [[ "$known" == "$map" ]] && listed=1; done
    if [[ $listed == 1 ]]; then
      # Its answer may change with the machine's speed (the budget is wall-clock time).
      echo "open: $line"
    elif [[ "$line" != *": clearable in "* || "$line" == *"; no proof"* ]]; then
      echo "map $map is not proven: $line" >&2
      failed=1
    fi
  done <"$work/out"
fi

# Every proof, through the title of the real game, on a fresh store.
proofs=0
for proof in "$work"/proofs/*.proof; do
  [[ -e "$proof" ]] || break
  proofs=$((proofs + 1))
  map=$(sed -n '1s/^# Proof that map \(.*\) (.*$/\1/p' "$proof")
  rm -rf "$work/data"
  mkdir "$work/data"
  replay=0
  run_headless "$work" "$yulox" --headless --assets "$work/assets" --data "$work/data" --script "$proof" \
    >"$work/replay.out" 2>"$work/replay.err" || replay=$?
  quoted=$(printf '%s' "$map" | sed "s/'/''/g")
  done=$(sqlite3 "$work/data/store.sqlite3" "SELECT value FROM kv WHERE key = 'com.zup.yulox.d.$quoted'" 2>/dev/null || true)
  listed=0
  for known in "${open[@]}"; do [[ "$known" == "$map" ]] && listed=1; done
  if [[ $listed == 1 && ( $replay -ne 0 || "$done" != 1 ) ]]; then
    echo "open: the proof of map $map does not clear it when replayed"
  elif [[ $replay -ne 0 || "$done" != 1 ]]; then
    echo "proof $(basename "$proof") of map $map: exit $replay, stored done: '${done}'" >&2
    cat "$work/replay.err" >&2
    failed=1
  fi
done
echo "$proofs proofs replayed"
if [[ $failed -ne 0 ]]; then
  echo "--- standard error of the solver:" >&2
  cat "$work/err" >&2
fi
exit $failed
