#!/usr/bin/env bash
# Formats every C++ file in git with .clang-format; with --check changes nothing
# and fails on the first file whose layout differs (what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=fix
if [[ "${1:-}" == "--check" ]]; then
  mode=check
elif [[ $# -gt 0 ]]; then
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.cc' '*.h' '*.hpp')
# The layout is clang-format 14's: other versions lay a few constructs out differently.
format=$(command -v clang-format-14 || command -v clang-format)
if [[ "$mode" == check ]]; then
  if ! "$format" --dry-run -Werror "${files[@]}"; then
    echo "format: the files above differ from .clang-format; fix them with: bash scripts/format.sh" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files laid out as .clang-format says"
else
  "$format" -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
fi
