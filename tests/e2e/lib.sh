# shellcheck shell=bash
# The set-up and steps every end-to-end runner shares (run_test.sh and the
# runners beside it); sourced by each (bash, set -euo pipefail).
#
# Sourcing sets `e2e_dir` (this folder: scripts/, expected/, data/) and
# `project` (the project's folder), and YULOX_ASSETS_DIR to the project's
# assets unless it names others.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project=$(cd "$e2e_dir/../.." && pwd)
: "${YULOX_ASSETS_DIR:=$project/assets}"

# Exits 2 with the runner's usage unless it was given COUNT arguments.
#   expect_args COUNT USAGE "$@"
expect_args() {
  local count=$1 usage=$2
  shift 2
  if [[ $# -ne $count ]]; then
    echo "usage: $(basename "$0") $usage" >&2
    exit 2
  fi
}

# The absolute path of the program PATH (a run changes into its own folder);
# exits 2 when PATH is no executable file.
#   yulox=$(program_path PATH)
program_path() {
  if [[ ! -f "$1" || ! -x "$1" ]]; then
    echo "$1: no program there" >&2
    exit 2
  fi
  realpath "$1"
}

# Whether PROGRAM is built with the address sanitizer. (ldd's output is taken
# whole: under pipefail, grep -q stopping early could end ldd with SIGPIPE.)
#   is_sanitized PROGRAM
is_sanitized() {
  [[ "$(ldd "$1" 2>/dev/null || true)" == *libasan* ]]
}

# Caps the memory of every program the runner starts from now on: 1 GB of
# resident memory under the address sanitizer (which reserves far more
# address space than it uses), else 2 GB of address space.
#   cap_memory PROGRAM
cap_memory() {
  if is_sanitized "$1"; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=1024"
  else
    ulimit -v 2097152
  fi
}

# Sets `work` to a fresh temporary folder, removed when the runner exits, with
# an empty WORK/err (what compare_expected shows on a difference).
make_work_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  : >"$work/err"
}

# The lines of FILE but empty ones and those that start with '#', one a line:
#   mapfile -t NAMES < <(list_lines FILE)
list_lines() {
  local line
  while IFS= read -r line; do
    if [[ -n "$line" && "$line" != \#* ]]; then printf '%s\n' "$line"; fi
  done <"$1"
}

# WORK/assets: the game's assets (YULOX_ASSETS_DIR, linked) with LEVEL_FILE
# as maps.xml: the game's own when LEVEL_FILE is empty, none when it is "none".
#   make_assets_folder WORK [LEVEL_FILE]
make_assets_folder() {
  local work=$1 levels=${2:-} entry
  mkdir -p "$work/assets"
  for entry in "$YULOX_ASSETS_DIR"/*; do
    [[ "$(basename "$entry")" == maps.xml && -n "$levels" ]] || ln -s "$entry" "$work/assets/"
  done
  if [[ -n "$levels" && "$levels" != none ]]; then cp "$levels" "$work/assets/maps.xml"; fi
}

# FOLDER/store.sqlite3: a progress store in the store's own schema with each
# MAP stored as done (key "com.zup.yulox.d." + MAP); with no MAP, an empty one.
#   make_store FOLDER [MAP]...
make_store() {
  local folder=$1 map quoted
  shift
  mkdir -p "$folder"
  {
    echo "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    for map in "$@"; do
      # SQL quoting: a quote in a name is doubled.
      quoted=$(printf '%s' "$map" | sed "s/'/''/g")
      echo "INSERT INTO kv VALUES('com.zup.yulox.d.$quoted', 1);"
    done
  } | sqlite3 "$folder/store.sqlite3"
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

# The driver lines from the start over the main page's Start button and the
# classic tile to the level grid, then a tap on the slot at X Y.
#   enter_slot X Y
enter_slot() {
  printf '%s\n' "wait 1" "tap 480 853" "wait 1.5" "tap 250 1090" "wait 1.5" "tap $1 $2"
}

# Runs $yulox in FOLDER through its driver: headless, on the work folder's
# assets (WORK/assets, see make_assets_folder), with the data folder DATA and
# the driver script SCRIPT ("-": standard input), then ARGs; its status is the
# program's.
#   run_driver FOLDER DATA SCRIPT [ARG]...
run_driver() {
  local folder=$1 data=$2 script=$3
  shift 3
  # shellcheck disable=SC2154  # every runner that calls it sets yulox
  run_headless "$folder" "$yulox" --headless --assets "$work/assets" --data "$data" --script "$script" "$@"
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
