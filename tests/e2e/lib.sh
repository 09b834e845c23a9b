# shellcheck shell=bash
# Steps the end-to-end runners share; sourced by them (bash, set -euo pipefail).

# Sets `work` to a fresh temporary folder, removed when the runner exits.
make_work_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# WORK/assets: the game's assets ($YULOX_ASSETS_DIR, linked) with LEVEL_FILE as
# maps.xml, or with no maps.xml when LEVEL_FILE is empty.
#   make_assets_folder WORK [LEVEL_FILE]
make_assets_folder() {
  local work=$1 levels=${2:-} entry
  : "${YULOX_ASSETS_DIR:?set it to the assets folder of the game}"
  mkdir "$work/assets"
  for entry in "$YULOX_ASSETS_DIR"/*; do
    [[ "$(basename "$entry")" == maps.xml ]] || ln -s "$entry" "$work/assets/"
  done
  if [[ -n "$levels" ]]; then cp "$levels" "$work/assets/maps.xml"; fi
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

# Compares WORK/out with EXPECTED; on a difference prints it and WORK/err and
# returns 1. YULOX_UPDATE_EXPECTED=1 first rewrites EXPECTED (then review the diff).
#   compare_expected WORK EXPECTED
compare_expected() {
  local work=$1 expected=$2
  if [[ "${YULOX_UPDATE_EXPECTED:-}" == 1 ]]; then cp "$work/out" "$expected"; fi
  if ! diff -u "$expected" "$work/out"; then
    echo "--- standard error of the run:" >&2
    cat "$work/err" >&2
    return 1
  fi
}
