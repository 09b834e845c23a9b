#!/usr/bin/env bash
# Runs one end-to-end driver script of the title scene's pages against the real
# executable, with the pages' own level file and a prepared progress store, and
# compares the picked state fields with the expected output.
#
#   run_pages_test.sh YULOX STATE_PICK PNG_PROBE E2E_DIR LEVEL_FILE NAME
#
# In E2E_DIR:
#   scripts/NAME.txt    the driver script; it runs in a fresh folder (`shot x.png`
#                       writes there), on an assets folder that is the game's
#                       ($YULOX_ASSETS_DIR) with LEVEL_FILE as its maps.xml
#   scripts/NAME.done   optional: map names, one a line, stored as done before
#                       the run (keys "com.zup.yulox.d." + name)
#   scripts/NAME.pick   the state fields to compare, one path a line (see
#                       state_pick.cpp); host calls are logged and kept, but
#                       for the close poll's
#   scripts/NAME.probe  optional: lines "FILE X Y [X Y]...": after the run each
#                       screenshot's size and pixels (image coordinates, y down)
#   scripts/NAME.store  optional: key patterns (SQL LIKE, one a line): after the
#                       run the store is read back and each matching key is
#                       printed as "store KEY=VALUE", in key order
#   expected/NAME.out   the picked output, then "exit N", then the store and
#                       probe lines
set -euo pipefail

if [[ $# -ne 6 ]]; then
  echo "usage: run_pages_test.sh YULOX STATE_PICK PNG_PROBE E2E_DIR LEVEL_FILE NAME" >&2
  exit 2
fi
yulox=$1
pick=$2
probe=$3
dir=$4
levels=$5
name=$6
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
make_work_folder

# The game's assets with the fixture's level file in place of maps.xml.
make_assets_folder "$work" "$levels"

# The progress store, in the store's own schema.
mkdir "$work/data"
{
  echo "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
  if [[ -f "$dir/scripts/$name.done" ]]; then
    while IFS= read -r map; do
      [[ -z "$map" || "$map" == \#* ]] && continue
      # SQL quoting: a quote in a name is doubled.
      quoted=$(printf '%s' "$map" | sed "s/'/''/g")
      echo "INSERT INTO kv VALUES('com.zup.yulox.d.$quoted', 1);"
    done <"$dir/scripts/$name.done"
  fi
} | sqlite3 "$work/data/store.sqlite3"

paths=()
while IFS= read -r line; do
  [[ -n "$line" && "$line" != \#* ]] && paths+=("$line")
done <"$dir/scripts/$name.pick"

status=0
run_headless "$work" "$yulox" --headless --assets "$work/assets" --data "$work/data" --log-host \
  --script "$dir/scripts/$name.txt" >"$work/raw" 2>"$work/err" || status=$?
# The title's close poll asks the host every 0.5 s: not what these tests are about.
{ grep -v '^{"host":"getCloseReq"' "$work/raw" || true; } | "$pick" "${paths[@]}" >"$work/out"
echo "exit $status" >>"$work/out"

if [[ -f "$dir/scripts/$name.store" ]]; then
  while IFS= read -r pattern; do
    [[ -z "$pattern" || "$pattern" == \#* ]] && continue
    quoted=$(printf '%s' "$pattern" | sed "s/'/''/g")
    sqlite3 -separator = "$work/data/store.sqlite3" \
      "SELECT 'store ' || key, value FROM kv WHERE key LIKE '$quoted' ORDER BY key;" >>"$work/out"
  done <"$dir/scripts/$name.store"
fi

probe_shots "$probe" "$work" "$dir/scripts/$name.probe"
compare_expected "$work" "$dir/expected/$name.out" || exit 1
