#!/usr/bin/env bash
# A seeded random run of taps, skips and backs against the real executable,
# driven step by step through `--script -`, with two invariants checked after
# every step:
#   1. no map is stored done that no ball cleared: a map in the store must be
#      one a ball can clear (its name starts with "ov-open") and a ball must
#      have been fired on it;
#   2. the game scene never sits for 5 s of game time with nothing to fire, no
#      game-over box, no start button and no ball in flight.
# Whenever the run lands on the title scene it goes back into the game through
# the first slot of the classic list.
#
#   run_random_test.sh YULOX STATE_PICK LEVEL_FILE SEED STEPS
#
# The level file is tests/data/game/overlap-maps.xml (still rings, a banner of
# 0.1 H: a fresh plain ball stands at y 183.6..., a fresh colour ball at 354.9...).
# On a broken invariant the runner prints the step, the state and the store,
# and exits 1.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

expect_args 5 "YULOX STATE_PICK LEVEL_FILE SEED STEPS" "$@"
yulox=$(program_path "$1")
pick=$(program_path "$2")
levels=$(realpath "$3")
seed=$4
steps=$5
make_work_folder
make_assets_folder "$work" "$levels"
make_store "$work/data"

coproc GAME { run_driver "$work" "$work/data" - --seed "$seed" 2>"$work/err"; }
send() { printf '%s\n' "$@" >&"${GAME[1]}"; }

# Prints `state` and reads the fields back into the globals below.
fields=(scene time mapIndex inputLocked mapReady gameOverShown stageClearedScaleY flags.isColor ballQueue balls.*.y)
read_state() {
  local line
  send state
  while IFS= read -r line <&"${GAME[0]}"; do
    [[ "$line" == '{"scene"'* ]] || continue
    state=$line
    local picked
    picked=$("$pick" "${fields[@]}" <<<"$line")
    local -a values
    read -r -a values <<<"$picked"
    scene=${values[0]#scene=}
    now=${values[1]#time=}
    map=${values[2]#mapIndex=}
    locked=${values[3]#inputLocked=}
    ready=${values[4]#mapReady=}
    box=${values[5]#gameOverShown=}
    band=${values[6]#stageClearedScaleY=}
    colour=${values[7]#flags.isColor=}
    queue=${values[8]#ballQueue=}
    balls=${values[9]#balls.*.y=}
    return 0
  done
  echo "random run: the game ended before step $step" >&2
  cat "$work/err" >&2
  exit 1
}

enter_game() {
  enter_slot 130 1098.7 >&"${GAME[1]}"
  send "wait 2.5"
}

fail() {
  echo "random run (seed $seed): step $step ($action): $1" >&2
  echo "state: $state" >&2
  echo "store:" >&2
  sqlite3 "$work/data/store.sqlite3" "SELECT key, value FROM kv ORDER BY key;" >&2
  echo "log:" >&2
  local first=$((${#log[@]} > 12 ? ${#log[@]} - 12 : 0))
  printf '%s\n' "${log[@]:first}" >&2
  exit 1
}

declare -A fired=()  # map index -> a ball was fired on it
log=()
clears=0
stuck_since=""
RANDOM=$seed
send "host banner 0.1"
enter_game
step=0
action="start"
read_state
while ((step < steps)); do
  step=$((step + 1))
  if [[ "$scene" == '"title"' ]]; then
    action="into the game"
    enter_game
  else
    roll=$((RANDOM % 100))
    if ((roll < 50)); then
      action="tap 480 $((300 + RANDOM % 800))"
    elif ((roll < 70)); then
      action="tap $((100 + RANDOM % 760)) $((850 + RANDOM % 400))"  # where the box's and the start buttons are
    elif ((roll < 85)); then
      action="tap 860 1616"  # skip
    elif ((roll < 93)); then
      action="tap 100 1616"  # back
    else
      action="key back"
    fi
    send "$action"
  fi
  read_state
  # A ball fired by this step stands where a fresh one stands.
  if [[ "$action" == tap* && "$scene" == '"game"' ]]; then
    fresh=183.6
    [[ "$colour" == true ]] && fresh=354.9
    if [[ "$balls" == *"${fresh}"* ]]; then fired[$map]=1; fi
  fi
  wait_time="$((RANDOM % 2)).$((1 + RANDOM % 9))"
  send "wait $wait_time"
  log+=("$step: $action; wait $wait_time -> scene $scene map $map balls $balls box $box band $band")
  read_state

  # 1. Every map stored done was cleared by a ball fired on it.
  while IFS= read -r name; do
    [[ -z "$name" ]] && continue
    [[ "$name" == ov-open-* ]] || fail "map '$name' is stored done but no ball can clear it"
    index=${name##*-}
    [[ -n "${fired[$index]:-}" ]] || fail "map '$name' is stored done but no ball was fired on it"
  done < <(sqlite3 "$work/data/store.sqlite3" "SELECT substr(key, 17) FROM kv WHERE key LIKE 'com.zup.yulox.d.%';")

  # 2. Nothing to fire, no box, no start button, nothing flying: at most 5 s.
  stuck=false
  if [[ "$scene" == '"game"' && "$box" == false && "$band" == 0 && "$balls" == "[]" ]]; then
    if [[ "$locked" == true || "$ready" == false || ("$colour" == true && "$queue" == 0) ]]; then stuck=true; fi
  fi
  if [[ "$stuck" == true ]]; then
    [[ -z "$stuck_since" ]] && stuck_since=$now
    if awk -v a="$stuck_since" -v b="$now" 'BEGIN { exit !(b - a >= 5) }'; then
      fail "nothing to fire, no box and nothing running since $stuck_since s"
    fi
  else
    stuck_since=""
  fi
  if [[ "$band" != 0 && "$band" != "-" ]]; then clears=$((clears + 1)); fi
done
send quit
wait "$GAME_PID" || true
echo "random run (seed $seed): $steps steps, ${#fired[@]} maps shot on, $clears steps at a cleared map"
