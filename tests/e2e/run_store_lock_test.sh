#!/usr/bin/env bash
# The progress store held by another process: a second sqlite3 holds
# `BEGIN EXCLUSIVE` on the store for HOLD seconds while the game starts and
# clears the map "first" (data/store.clear-first.txt on data/store-maps.xml).
# The run must end within a few seconds of its length without the lock;
# when the lock is gone in time the clear is stored, else the run says what
# it could not save. The results are compared with expected/store.lock-HOLDs.out.
#
#   run_store_lock_test.sh YULOX HOLD
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

expect_args 2 "YULOX HOLD" "$@"
yulox=$(program_path "$1")
hold=$2
make_work_folder
make_assets_folder "$work" "$e2e_dir/data/store-maps.xml"
store="$work/data/store.sqlite3"

run_game() { run_driver "$work" "$work/data" "$e2e_dir/data/store.clear-first.txt" >/dev/null 2>>"$work/err"; }
now() { date +%s.%N; }

# A first start makes the store as the game leaves it (write-ahead log); its
# length is the yardstick. Then the clear is forgotten again.
start=$(now)
run_game
alone=$(echo "$(now) - $start" | bc)
sqlite3 "$store" "DELETE FROM kv WHERE key <> 'com.zup.yulox.patch'"
: >"$work/err"

# The holder: takes the lock, says so through a file, keeps it HOLD seconds
# (or until its sleep is ended), then lets go.
{
  echo "BEGIN EXCLUSIVE;"
  echo ".output $work/locked"
  echo "SELECT 'locked';"
  echo ".output stdout"
  sleep "$hold" &
  echo $! >"$work/sleep.pid"
  wait || true
  echo "COMMIT;"
} 2>/dev/null | sqlite3 "$store" >/dev/null 2>&1 &
holder=$!
for _ in $(seq 100); do
  [[ -s "$work/locked" ]] && break
  sleep 0.05
done
[[ -s "$work/locked" ]] || { echo "the holder did not get the lock" >&2; exit 1; }

start=$(now)
status=0
run_game || status=$?
took=$(echo "$(now) - $start" | bc)
kill "$(cat "$work/sleep.pid")" 2>/dev/null || true
wait "$holder" 2>/dev/null || true

{
  echo "exit $status"
  # The exit waits 3 s for the lock; a second more is slack.
  if (($(echo "$took <= $alone + 4" | bc))); then echo "ended in time"; else echo "took ${took} s, alone ${alone} s"; fi
  echo "first done: $(sqlite3 "$store" "SELECT value FROM kv WHERE key = 'com.zup.yulox.d.first'")"
  echo "rating count: $(sqlite3 "$store" "SELECT value FROM kv WHERE key = 'zup.yulox.rate.c'")"
  grep -o 'could not save [^(]*' "$work/err" | sed 's/ to .*//' || echo "nothing unsaved"
} >"$work/out"
compare_expected "$work" out "$e2e_dir/expected/store.lock-${hold}s.out"
