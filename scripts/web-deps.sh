#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer, freetype, libpng, zlib, expat, SQLite) from their Debian source
# packages with Emscripten, into build/web-deps/prefix. Each library is built
# once: a stamp file in build/web-deps/stamps marks it done, and later runs
# reuse it. The sources come through apt-get source with a private sources
# list and list folder under build/web-deps/apt; the system's own apt
# configuration is left alone. Emscripten's "ports" are never used.
#
# Usage: bash scripts/web-deps.sh   (scripts/web.sh runs it)
set -euo pipefail
cd "$(dirname "$0")/.."

root="$PWD/build/web-deps"
prefix="$root/prefix"
src="$root/src"
stamps="$root/stamps"
jobs="${YULOX_WEB_JOBS:-$(nproc)}"
mkdir -p "$prefix" "$src" "$stamps"

say() { echo "web-deps: $*"; }

# The Debian source packages, in build order (each library after what it uses).
packages=(zlib libpng1.6 freetype expat sqlite3 libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

all_done=1
for p in "${packages[@]}"; do [[ -f "$stamps/$p" ]] || all_done=0; done
if [[ $all_done -eq 1 ]]; then
  say "all ${#packages[@]} libraries are built (in $prefix)"
  exit 0
fi

# --- sources: apt-get source with a private configuration ------------------
apt_dir="$root/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root")
fetch_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local suite="${YULOX_WEB_DEBIAN_SUITE:-bookworm}"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$apt_dir/sources.list"
  if [[ ! -f "$apt_dir/updated" ]]; then
    say "reading the source package lists (private list folder)"
    apt-get "${apt_opts[@]}" update -qq
    touch "$apt_dir/updated"
  fi
}

# The unpacked source folder of package $1 (apt-get source names it NAME-VERSION).
source_dir() {
  local p="$1" dir
  dir=$(find "$src/$p" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [[ -n "$dir" ]] || { echo "web-deps: no source folder for $p" >&2; exit 1; }
  echo "$dir"
}

get_source() {
  local p="$1"
  if [[ ! -f "$src/$p/.unpacked" ]]; then
    fetch_sources
    say "fetching the source of $p"
    rm -rf "$src/$p" && mkdir -p "$src/$p"
    (cd "$src/$p" && apt-get "${apt_opts[@]}" source -qq "$p" >/dev/null)
    touch "$src/$p/.unpacked"
  fi
}

# --- builds -----------------------------------------------------------------
# Emscripten's tools run on node's own modules when node is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EM_FROZEN_CACHE=1
cflags="-O2"

cmake_lib() {  # cmake_lib SOURCE_DIR BUILD_NAME [cmake options...]
  local dir="$1" name="$2"
  shift 2
  local build="$root/work/$name"
  rm -rf "$build"
  emcmake cmake -S "$dir" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$cflags" "$@" >"$root/work/$name.log" 2>&1 ||
    { tail -n 30 "$root/work/$name.log"; exit 1; }
  if [[ -n "${YULOX_WEB_AFTER_CONFIGURE:-}" ]]; then (cd "$build" && eval "$YULOX_WEB_AFTER_CONFIGURE"); fi
  cmake --build "$build" -j "$jobs" >>"$root/work/$name.log" 2>&1 || { tail -n 30 "$root/work/$name.log"; exit 1; }
  cmake --install "$build" >>"$root/work/$name.log" 2>&1 || { tail -n 30 "$root/work/$name.log"; exit 1; }
}

# zlib's own configure (its CMake file wants Windows files the Debian source leaves out).
build_zlib() {
  local work="$root/work/zlib"
  rm -rf "$work" && cp -r "$(source_dir zlib)" "$work"
  (cd "$work" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" >"$work.log" 2>&1 &&
    emmake make -j "$jobs" install >>"$work.log" 2>&1) || { tail -n 30 "$work.log"; exit 1; }
}

build_libpng1.6() {
  cmake_lib "$(source_dir libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
}

build_freetype() {
  cmake_lib "$(source_dir freetype)" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}

# expat's CMake file writes its DTD flag empty where the parser tests it for 1.
build_expat() {
  local dir; dir=$(source_dir expat)
  [[ -f "$dir/CMakeLists.txt" ]] || dir="$dir/expat"
  YULOX_WEB_AFTER_CONFIGURE='sed -i "s/^#define XML_DTD$/#define XML_DTD 1/" expat_config.h' \
    cmake_lib "$dir" expat -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
}

# SQLite's source tree makes its one-file amalgamation with host tools; that
# file is then compiled for the browser. The browser has one tab per store and
# no shared memory: exclusive locking lets the write-ahead log live in memory.
build_sqlite3() {
  local dir; dir=$(source_dir sqlite3)
  local work="$root/work/sqlite3"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && "$dir/configure" --disable-tcl >"$work.log" 2>&1 && make sqlite3.c >>"$work.log" 2>&1) ||
    { tail -n 30 "$work.log"; exit 1; }
  emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$work/sqlite3.c" -o "$work/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$prefix/include/"
}

build_libsdl2() {
  cmake_lib "$(source_dir libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_libsdl2-image() {
  cmake_lib "$(source_dir libsdl2-image)" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
}

build_libsdl2-ttf() {
  cmake_lib "$(source_dir libsdl2-ttf)" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
}

# The game's sounds are WAV and MP3 (the MP3 decoder is built into SDL_mixer).
build_libsdl2-mixer() {
  cmake_lib "$(source_dir libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}

mkdir -p "$root/work"
for p in "${packages[@]}"; do
  [[ -f "$stamps/$p" ]] && continue
  get_source "$p"
  say "building $p"
  "build_$p"
  touch "$stamps/$p"
done
say "all ${#packages[@]} libraries are built (in $prefix)"
