#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, yulox.js,
# yulox.wasm and yulox.data (the packed assets). Installs what is missing
# (the Debian emscripten package and the tools to unpack source packages),
# builds the libraries once from their Debian sources (scripts/web-deps.sh),
# then the game with Emscripten.
#   bash scripts/web.sh            build
#   bash scripts/web.sh --serve    build, then serve build/web on 127.0.0.1
#                                  (port $YULOX_WEB_PORT, default 8080) and
#                                  print the address
#   bash scripts/web.sh --test     build, then run the browser test
#                                  (tests/web/browser_test.py, headless Chromium)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
test=0
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    --test) test=1 ;;
    *) echo "web: unknown option $arg (--serve or --test)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh --web
bash scripts/web-deps.sh

# Emscripten's tools run on node's own modules when node is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EM_FROZEN_CACHE=1
prefix="$PWD/build/web-deps/prefix"
if [[ ! -f build/web/build.ninja ]]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DYULOX_BUILD_TESTS=OFF -DYULOX_BUILD_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
fi
cmake --build build/web --target yulox -j "${YULOX_WEB_JOBS:-$(nproc)}"
# The page and the program side by side at the top of build/web.
cp build/web/app/index.html build/web/app/yulox.js build/web/app/yulox.wasm build/web/app/yulox.data build/web/
echo "web: the game is in build/web (index.html)"

if [[ $test -eq 1 ]]; then
  # Debian's python has Debian's selenium, whatever python3 the PATH finds first.
  /usr/bin/python3 tests/web/browser_test.py build/web
fi

if [[ $serve -eq 1 ]]; then
  port="${YULOX_WEB_PORT:-8080}"
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C ends it)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
