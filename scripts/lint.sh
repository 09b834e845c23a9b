#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the project's own sources, using the
# compile commands of a configured build (default: build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
mapfile -t files < <(git ls-files 'engine/*.cpp' 'level/*.cpp' 'game/*.cpp' 'menu/*.cpp' 'app/*.cpp')
if [[ ${#files[@]} -eq 0 ]]; then
  echo "lint: no sources"
  exit 0
fi
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null
echo "lint: ${#files[@]} files checked"
