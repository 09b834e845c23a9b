#!/usr/bin/env bash
# Checks that `scripts/play.sh` builds and starts the game on a machine without
# the test and benchmark packages: a fresh clone of HEAD, in a mount namespace
# where the files of those packages are hidden under empty folders, runs
# `bash scripts/play.sh --version` and must print the version.
#
#   play_without_test_packages.sh [REPO]     (REPO: default the current checkout)
#
# Needs root (unshare -m and bind mounts); builds the game once (a minute or
# two on two cores), so it is a set-up check, not part of CTest.
set -euo pipefail

repo=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
if [[ $(id -u) -ne 0 ]]; then
  echo "play_without_test_packages: needs root (unshare -m)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet "$repo" "$work/clone"
mkdir "$work/empty"

# Everything the test and benchmark packages put where CMake or the compiler
# would find it.
hidden=(/usr/include/gtest /usr/include/gmock /usr/include/benchmark /usr/src/googletest /usr/src/gtest
        /usr/lib/x86_64-linux-gnu/cmake/GTest /usr/lib/x86_64-linux-gnu/cmake/benchmark)
export work
unshare -m bash -euo pipefail -c '
  for dir in "$@"; do
    [[ -d "$dir" ]] && mount --bind "$work/empty" "$dir"
  done
  # The libraries themselves: shadow each with an empty file.
  for lib in /usr/lib/x86_64-linux-gnu/lib{gtest,gmock,benchmark}*; do
    [[ -e "$lib" ]] && mount --bind /dev/null "$lib"
  done
  if [[ -n "$(ls -A /usr/include/gtest)" ]]; then echo "gtest is not hidden" >&2; exit 1; fi
  cd "$work/clone"
  bash scripts/play.sh --version >"$work/out" 2>"$work/err" || {
    echo "play.sh failed:" >&2; tail -20 "$work/err" >&2; tail -20 "$work/out" >&2; exit 1; }
' hide "${hidden[@]}"

version=$(tail -1 "$work/out")
if [[ ! "$version" =~ ^yulox\ [0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "play.sh did not print the version; its last lines:" >&2
  tail -5 "$work/out" >&2
  exit 1
fi
echo "play_without_test_packages: ok ($version)"
