#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the project's own sources, using the
# compile commands of a configured build (default: build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
# The sources that build's compile commands know: a source of another build
# (the browser's shell and host) has no flags here to be read with.
mapfile -t files < <(git ls-files 'engine/*.cpp' 'level/*.cpp' 'common/*.cpp' 'game/*.cpp' 'menu/*.cpp' 'app/*.cpp' |
  python3 -c '
import json, os, sys
known = {os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))}
for line in sys.stdin:
    path = line.strip()
    if os.path.realpath(path) in known:
        print(path)
' "$build/compile_commands.json")
if [[ ${#files[@]} -eq 0 ]]; then
  echo "lint: no sources"
  exit 0
fi
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
# The build's flags are GCC's: clang-tidy is told not to mind the ones it lacks.
set +e
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>&1 |
  grep -v -E '^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated'
codes=("${PIPESTATUS[@]}")
set -e
if [[ ${codes[1]} -ne 0 ]]; then
  echo "lint: findings that fail the build (see above)" >&2
  exit 1
fi
echo "lint: ${#files[@]} files checked"
