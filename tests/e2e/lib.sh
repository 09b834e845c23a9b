# shellcheck shell=bash
# The steps of the end-to-end runner run_test.sh; sourced by it (bash, set -euo pipefail).

# Sets `work` to a fresh temporary folder, removed when the runner exits.
make_work_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# WORK/assets: the game's assets ($YULOX_ASSETS_DIR, linked) with LEVEL_FILE
# as maps.xml: the game's own when LEVEL_FILE is empty, none when it is "none".
#   make_assets_folder WORK [LEVEL_FILE]
make_assets_folder() {
  local work=$1 levels=${2:-} entry
  : "${YULOX_ASSETS_DIR:?set it to the assets folder of the game}"
  mkdir "$work/assets"
  for entry in "$YULOX_ASSETS_DIR"/*; do
    [[ "$(basename "$entry")" == maps.xml && -n "$levels" ]] || ln -s "$entry" "$work/assets/"
  done
  if [[ -n "$levels" && "$levels" != none ]]; then cp "$levels" "$work/assets/maps.xml"; fi
}

# WORK/data/store.sqlite3: the progress store, in the store's own schema, with
# the maps named in DONE_LIST (one a line, when the file exists) stored as done
# (keys "com.zup.yulox.d." + name). Without DONE_LIST, no store: the game
# starts afresh.
#   make_store WORK DONE_LIST
make_store() {
  local work=$1 list=$2 map quoted
  [[ -f "$list" ]] || return 0
  mkdir -p "$work/data"
  {
    echo "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    while IFS= read -r map; do
      [[ -z "$map" || "$map" == \#* ]] && continue
      # SQL quoting: a quote in a name is doubled.
      quoted=$(printf '%s' "$map" | sed "s/'/''/g")
      echo "INSERT INTO kv VALUES('com.zup.yulox.d.$quoted', 1);"
    done <"$list"
  } | sqlite3 "$work/data/store.sqlite3"
}

# Links each entry of FOLDER into WORK.
#   link_entries FOLDER WORK
link_entries() {
  local folder=$1 work=$2 entry
  for entry in "$folder"/*; do ln -s "$entry" "$work/"; done
}

# The first line of FILE.
#   read_line FILE
read_line() {
  local line=
  IFS= read -r line <"$1" || true
  printf '%s' "$line"
}

# Fails (status 2, with a message) when scripts/NAME.* in SCRIPTS holds a side
# file whose kind is not one of KINDS, or no file at all: a misspelt side file
# would otherwise be left out without a word.
#   check_side_files SCRIPTS NAME KIND...
check_side_files() {
  local scripts=$1 name=$2 file kind found=0
  shift 2
  for file in "$scripts/$name".*; do
    [[ -e "$file" ]] || continue
    kind=${file#"$scripts/$name".}
    [[ "$kind" == *.* ]] && continue  # another test's, named NAME.something
    found=1
    if [[ " $* " != *" $kind "* ]]; then
      echo "$file: unknown side file (known: $*)" >&2
      exit 2
    fi
  done
  if [[ $found -eq 0 ]]; then
    echo "no test files $scripts/$name.*" >&2
    exit 2
  fi
}

# Runs COMMAND in WORK with SDL's dummy video and audio drivers; its status is
# the command's.
#   run_headless WORK COMMAND [ARG]...
run_headless() {
  local work=$1
  shift
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@")
}

# Appends to WORK/out, for each line "FILE X Y [X Y]..." of PROBE_LIST (when it
# exists), what png_probe prints of the screenshot FILE in WORK.
#   probe_shots PNG_PROBE WORK PROBE_LIST
probe_shots() {
  local probe=$1 work=$2 list=$3 file points
  [[ -f "$list" ]] || return 0
  while read -r file points; do
    [[ -z "$file" || "$file" == \#* ]] && continue
    # shellcheck disable=SC2086  # the points are separate arguments
    (cd "$work" && "$probe" "$file" $points) >>"$work/out" 2>>"$work/probe-err" ||
      echo "probe of $file failed: $(cat "$work/probe-err")" >>"$work/out"
  done <"$list"
}

# Appends to WORK/out what text_check says of the run's state lines (WORK/raw),
# once for each line "layout WIDTH HEIGHT" or "contrast STATE FILE" of CHECKS.
#   check_texts TEXT_CHECK WORK CHECKS
check_texts() {
  local check=$1 work=$2 list=$3 line
  [[ -f "$list" ]] || return 0
  while read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    # shellcheck disable=SC2086  # the words are separate arguments
    (cd "$work" && "$check" $line <"$work/raw") >>"$work/out" 2>&1 || echo "text_check $line: failed" >>"$work/out"
  done <"$list"
}

# Appends to WORK/out what pattern_check says of the run's state lines
# (WORK/raw), once for each line "STATE FILE [STATE FILE]..." of CHECKS.
#   check_patterns PATTERN_CHECK WORK CHECKS
check_patterns() {
  local check=$1 work=$2 list=$3 line
  [[ -f "$list" ]] || return 0
  while read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    # shellcheck disable=SC2086  # the words are separate arguments
    (cd "$work" && "$check" $line <"$work/raw") >>"$work/out" 2>&1 || echo "pattern_check $line: failed" >>"$work/out"
  done <"$list"
}

# Writes WORK for the path of WORK in each FILE of WORK, so that what a run
# prints does not change with the folder it ran in.
#   name_work_folder WORK FILE...
name_work_folder() {
  local work=$1 file pattern
  shift
  # The path as a sed pattern: every character that is not a letter, digit or
  # slash is escaped.
  pattern=$(printf '%s' "$work" | sed 's|[^A-Za-z0-9/]|\\&|g')
  for file in "$@"; do sed -i "s|$pattern|WORK|g" "$work/$file"; done
}

# Compares WORK/FILE with EXPECTED; on a difference prints it and WORK/err and
# returns 1. YULOX_UPDATE_EXPECTED=1 first rewrites EXPECTED (then review the diff).
#   compare_expected WORK FILE EXPECTED
compare_expected() {
  local work=$1 file=$2 expected=$3
  if [[ "${YULOX_UPDATE_EXPECTED:-}" == 1 ]]; then cp "$work/$file" "$expected"; fi
  if ! diff -u "$expected" "$work/$file"; then
    echo "--- standard error of the run:" >&2
    cat "$work/err" >&2
    return 1
  fi
}
