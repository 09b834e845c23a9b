#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests and runs every test.
# Usage: scripts/test.sh [--preset NAME]   (default: the default preset; CI uses ci)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [[ "${1:-}" == "--preset" && -n "${2:-}" ]]; then
  preset=$2
elif [[ $# -gt 0 ]]; then
  echo "usage: scripts/test.sh [--preset NAME]" >&2
  exit 2
fi
bash scripts/install-deps.sh --test
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
