#!/usr/bin/env bash
# Runs the real executable once with command-line options (no driver script)
# and compares what it printed with the expected output.
#
#   run_tool_test.sh YULOX WORKDIR EXPECTED [OPTION]...
#
# yulox runs in WORKDIR with the OPTIONs, so file names in them (and in its
# messages) are relative to WORKDIR. EXPECTED holds standard output, then a
# line "exit N". Standard error is shown on failure but not compared.
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: run_tool_test.sh YULOX WORKDIR EXPECTED [OPTION]..." >&2
  exit 2
fi
yulox=$1
workdir=$2
expected=$3
shift 3
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

status=0
(cd "$workdir" && "$yulox" "$@") >"$out" 2>"$err" || status=$?
echo "exit $status" >>"$out"
if ! diff -u "$expected" "$out"; then
  echo "--- standard error:" >&2
  cat "$err" >&2
  exit 1
fi
