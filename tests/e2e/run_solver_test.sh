#!/usr/bin/env bash
# Runs the solver on a level file, replays every proof it writes through the
# real executable, and checks what it answered.
#
#   run_solver_test.sh YULOX E2E_DIR LEVEL_FILE NAME JOBS [OPTION]...
#
# - `yulox --solve LEVEL_FILE --jobs JOBS --proofs DIR [OPTION]...` prints
#   one line per map (OPTIONs of the solver, e.g. --hints FILE, --no-figures);
#   with E2E_DIR/expected/NAME.out present, the lines must be those. Without it
#   every map must be clearable, except those named in E2E_DIR/data/NAME.open
#   (one name a line, '#' comments), whose answer is only shown: maps the
#   search does not clear within its budget on every machine.
# - With E2E_DIR/expected/NAME.out present the run is made twice, once with
#   --json and --jobs 1, and the two JSON documents must be the same.
# - Every proof runs as `yulox --headless --script PROOF` on a fresh --data
#   folder with LEVEL_FILE as the assets' maps.xml (JOBS at a time), and must
#   end with exit 0 and its map stored as done.
set -euo pipefail

if [[ $# -lt 5 ]]; then
  echo "usage: run_solver_test.sh YULOX E2E_DIR LEVEL_FILE NAME JOBS [OPTION]..." >&2
  exit 2
fi
yulox=$1
dir=$2
levels=$3
name=$4
jobs=$5
shift 5
hints=("$@")  # the solver's further options
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder
make_assets_folder "$work" "$levels"

# The search's time per map (wall clock): YULOX_SOLVER_BUDGET, default 60 s.
budget=${YULOX_SOLVER_BUDGET:-60}
failed=0
status=0
run_headless "$work" "$yulox" --assets "$work/assets" --solve "$levels" --jobs "$jobs" --budget "$budget" "${hints[@]}" --proofs "$work/proofs" \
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
  run_headless "$work" "$yulox" --assets "$work/assets" --solve "$levels" --json --jobs 1 --budget "$budget" "${hints[@]}" >"$work/json1" 2>/dev/null || true
  run_headless "$work" "$yulox" --assets "$work/assets" --solve "$levels" --json --jobs "$jobs" --budget "$budget" "${hints[@]}" >"$work/json2" 2>/dev/null || true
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

# Every proof, through the title of the real game, on a fresh store: JOBS at
# a time, each writing WORK/replay.INDEX.{map,out,err,status,done}.
replay_proof() {
  local proof=$1 index=$2 data="$work/data.$2" status=0 quoted
  sed -n '1s/^# Proof that map \(.*\) (.*$/\1/p' "$proof" >"$work/replay.$index.map"
  mkdir "$data"
  run_headless "$work" "$yulox" --headless --assets "$work/assets" --data "$data" --script "$proof" \
    >"$work/replay.$index.out" 2>"$work/replay.$index.err" || status=$?
  echo "$status" >"$work/replay.$index.status"
  quoted=$(sed "s/'/''/g" "$work/replay.$index.map")
  sqlite3 "$data/store.sqlite3" "SELECT value FROM kv WHERE key = 'com.zup.yulox.d.$quoted'" \
    >"$work/replay.$index.done" 2>/dev/null || true
  rm -rf "$data"
}
shopt -s nullglob
proof_files=("$work"/proofs/*.proof)
shopt -u nullglob
running=0
for index in "${!proof_files[@]}"; do
  replay_proof "${proof_files[$index]}" "$index" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
proofs=0
for index in "${!proof_files[@]}"; do
  proof=${proof_files[$index]}
  proofs=$((proofs + 1))
  map=$(read_line "$work/replay.$index.map")
  replay=$(read_line "$work/replay.$index.status")
  replay=${replay:-1}  # no status: the replay did not run
  done=$(read_line "$work/replay.$index.done")
  listed=0
  for known in "${open[@]}"; do [[ "$known" == "$map" ]] && listed=1; done
  if [[ $listed == 1 && ( $replay -ne 0 || "$done" != 1 ) ]]; then
    echo "open: the proof of map $map does not clear it when replayed"
  elif [[ $replay -ne 0 || "$done" != 1 ]]; then
    echo "proof $(basename "$proof") of map $map: exit $replay, stored done: '${done}'" >&2
    cat "$work/replay.$index.err" >&2
    failed=1
  fi
done
echo "$proofs proofs replayed"
if [[ $failed -ne 0 ]]; then
  echo "--- standard error of the solver:" >&2
  cat "$work/err" >&2
fi
exit $failed
