#!/usr/bin/env bash
# Runs one end-to-end test against the real executable and compares what it
# printed with the expected output.
#
#   run_test.sh YULOX PROBE_SCENE PNG_PROBE STATE_PICK TEXT_CHECK PATTERN_CHECK NAME
#
# YULOX is the game, PROBE_SCENE the same program on a test scene of its own
# (probe_scene_app.cpp); PNG_PROBE, STATE_PICK, TEXT_CHECK and PATTERN_CHECK
# are the tools of this folder.
# A test is the files scripts/NAME.* of this folder; each is optional:
#
#   NAME.txt      the driver script, run headless (--headless --assets DIR
#                 --data DIR --script NAME.txt are given); `shot x.png` writes
#                 into the run's fresh folder
#   NAME.stdin    instead of NAME.txt: the script, fed on standard input
#                 (--script -)
#                 With neither, the run is a plain command line: yulox with
#                 NAME.args only (the level tools).
#   NAME.args     more options, one a line (--log-host, --seed 42, ...)
#   NAME.program  "yulox_probe_scene": run PROBE_SCENE instead of YULOX
#   NAME.levels   the level file the assets folder holds as maps.xml, relative
#                 to the project folder, or "none" for no maps.xml; without
#                 it, the game's own
#   NAME.done     map names, one a line, stored as done before the run
#   NAME.folder   a folder, relative to the project folder, whose entries the
#                 run's folder links (the level tools' fixtures)
#   NAME.pick     the state fields to keep, one path a line (see state_pick.cpp);
#                 other lines pass unchanged
#   NAME.probe    lines "FILE X Y [X Y]...": after the run, each screenshot's
#                 size and pixels (image coordinates, y down), by png_probe
#   NAME.store    key patterns (SQL LIKE, one a line): after the run the store
#                 is read back and each matching key is printed as
#                 "store KEY=VALUE", in key order, after "exit N"
#   NAME.display  "none": the window program (not headless, --data DIR given)
#                 where there is no display (DISPLAY, WAYLAND_DISPLAY and
#                 SDL_VIDEODRIVER unset), stopped after 10 s
#   NAME.texts    lines "layout WIDTH HEIGHT" or "contrast STATE FILE": after
#                 the run, what text_check says of the run's state lines (the
#                 layout of every state; the contrast of state STATE's texts
#                 on the screenshot FILE)
#   NAME.patterns lines "STATE FILE [STATE FILE]...": after the run, what
#                 pattern_check says of the segments and balls of those states
#                 measured on their screenshots turned to grey
#
# In the files of lines (.args, .done, .pick, .store, .probe, .texts) empty
# lines and lines that start with '#' are left out.
#
# The expected output, in expected/:
#   NAME.out      standard output (picked), then "exit N", then the probe
#                 lines, then the text checks, then the pattern checks
#   NAME.err      optional: the exact standard error
# In both, the run's folder reads WORK, and the title's close poll (a host
# call every 0.5 s, logged with --log-host) is left out. YULOX_UPDATE_EXPECTED=1
# rewrites them from the run (then review the diff).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

expect_args 7 "YULOX PROBE_SCENE PNG_PROBE STATE_PICK TEXT_CHECK PATTERN_CHECK NAME" "$@"
yulox=$(program_path "$1")
probe_scene=$(program_path "$2")
probe=$(program_path "$3")
pick=$(program_path "$4")
text_check=$(program_path "$5")
pattern_check=$(program_path "$6")
name=$7
test="$e2e_dir/scripts/$name"

check_side_files "$e2e_dir/scripts" "$name" txt stdin args program levels "done" folder pick probe store display texts patterns
make_work_folder

program=$yulox
if [[ -f "$test.program" ]]; then
  case "$(cat "$test.program")" in
    yulox_probe_scene) program=$probe_scene ;;
    *) echo "$test.program: unknown program '$(cat "$test.program")'" >&2; exit 2 ;;
  esac
fi

args=()
input=/dev/null
if [[ -f "$test.txt" || -f "$test.stdin" ]]; then
  levels=
  [[ -f "$test.levels" ]] && levels=$(read_line "$test.levels")
  [[ -n "$levels" && "$levels" != none ]] && levels="$project/$levels"
  make_assets_folder "$work" "$levels"
  if [[ -f "$test.done" ]]; then
    mapfile -t done_maps < <(list_lines "$test.done")
    make_store "$work/data" "${done_maps[@]}"
  fi
  args=(--headless --assets "$work/assets" --data "$work/data")
  if [[ -f "$test.txt" ]]; then
    args+=(--script "$test.txt")
  else
    args+=(--script -)
    input="$test.stdin"
  fi
fi
if [[ -f "$test.folder" ]]; then link_entries "$project/$(read_line "$test.folder")" "$work"; fi
if [[ -f "$test.args" ]]; then
  mapfile -t more_args < <(list_lines "$test.args")
  args+=("${more_args[@]}")
fi

status=0
if [[ -f "$test.display" ]]; then
  if [[ "$(read_line "$test.display")" != none ]]; then
    echo "$test.display: unknown display '$(cat "$test.display")'" >&2
    exit 2
  fi
  # Exit 124 means the program was still running after 10 s.
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 10 "$program" --data "$work/data" "${args[@]}") <"$input" >"$work/raw" 2>"$work/err" || status=$?
else
  run_headless "$work" "$program" "${args[@]}" <"$input" >"$work/raw" 2>"$work/err" || status=$?
fi

# The title's close poll: not what any test is about (title.close-request sees its effect).
{ grep -v '^{"host":"getCloseReq"' "$work/raw" || true; } >"$work/out"
if [[ -f "$test.pick" ]]; then
  mapfile -t paths < <(list_lines "$test.pick")
  "$pick" "${paths[@]}" <"$work/out" >"$work/picked"
  mv "$work/picked" "$work/out"
fi
echo "exit $status" >>"$work/out"
if [[ -f "$test.store" ]]; then
  mapfile -t patterns < <(list_lines "$test.store")
  for pattern in "${patterns[@]}"; do
    quoted=$(printf '%s' "$pattern" | sed "s/'/''/g")
    sqlite3 -separator = "$work/data/store.sqlite3" \
      "SELECT 'store ' || key, value FROM kv WHERE key LIKE '$quoted' ORDER BY key;" >>"$work/out"
  done
fi
probe_shots "$probe" "$work" "$test.probe"
check_texts "$text_check" "$work" "$test.texts"
check_patterns "$pattern_check" "$work" "$test.patterns"

name_work_folder "$work" out err
failed=0
compare_expected "$work" out "$e2e_dir/expected/$name.out" || failed=1
if [[ -f "$e2e_dir/expected/$name.err" ]]; then
  compare_expected "$work" err "$e2e_dir/expected/$name.err" || failed=1
fi
exit $failed
