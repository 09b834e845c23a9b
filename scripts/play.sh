#!/usr/bin/env bash
# Installs what the game needs (not what its tests need), builds the game
# alone (the `play` preset: no tests, no benchmarks) and starts it; every
# argument goes to the game (see `--help`). The game is build/play/app/yulox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset play >/dev/null
cmake --build --preset play
exec ./build/play/app/yulox "$@"
