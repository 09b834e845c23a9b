#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run; with --test
# also those its tests, benchmarks, lint, format check and fuzz targets
# need. Installs only what is missing. As root it runs apt-get; otherwise it
# prints the command to run.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libexpat1-dev libsqlite3-dev)
# --web: the browser build and its browser test (scripts/web.sh).
if [[ "${1:-}" == "--web" ]]; then
  packages=(cmake ninja-build pkg-config dpkg-dev tcl emscripten chromium chromium-driver python3-selenium python3-pil)
fi
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev sqlite3
             clang-tidy clang-format clang libclang-rt-14-dev xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

command="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run this as root, then try again:" >&2
  echo "  sudo apt-get update && sudo $command" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
$command
