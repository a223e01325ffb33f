#!/usr/bin/env bash
# Builds the libraries the web game links (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, Box2D, SQLite, with
# zlib, libpng, FreeType and HarfBuzz under them, and nlohmann-json's headers) from Debian's source
# packages with emscripten, into a prefix kept in the user's cache folder:
#   ${XDG_CACHE_HOME:-~/.cache}/pixelshot-web/<key>/
# The key is a hash of the pinned versions, the flags and the build steps written below (comments
# left out) and of emcc's version, so a fresh clone on the same machine reuses the prefix, and a
# changed version or flag builds a new one. Prints the prefix on its last line of stdout.
# Usage: tools/web/deps.sh [--print-prefix]   (--print-prefix: print the prefix it would use, build nothing)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "web deps: $*" >&2; exit 1; }

# Pinned Debian source packages (bookworm). zlib and libpng are pinned to bookworm main: their
# security-update sources are not reachable here.
SOURCES=(libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2
         libsdl2-mixer=2.6.2+dfsg-2 box2d=2.4.1-3 sqlite3=3.40.1-2+deb12u2 freetype=2.12.1+dfsg-5+deb12u4
         harfbuzz=6.0.0+dfsg-3 nlohmann-json3=3.11.2-2 zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5)
# Built for size: the libraries are most of the module a visitor downloads before the game starts.
OPT=-Oz
# (zopfli, brotli and python3-pil for tools/web/build.sh: the pictures, the .br copies, the icons)
HOST_PACKAGES=(emscripten node-acorn tcl gcc make cmake ninja-build dpkg-dev python3 python3-pil fonttools
               fonts-noto-color-emoji zopfli brotli)

cache=${XDG_CACHE_HOME:-$HOME/.cache}/pixelshot-web
emcc_version() { emcc --version 2>/dev/null | head -1 || echo none; }
key() {
  { printf '%s\n' "${SOURCES[@]}" "$OPT"
    sed -n '/^# --- builds/,/^# --- end of builds/p' "$0" | grep -v '^[[:space:]]*#'
    emcc_version; } | sha256sum | cut -c1-16
}

# --- host tools ---------------------------------------------------------------------------------------
install_host_packages() {
  local missing=() p
  for p in "${HOST_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web deps: installing Debian packages: ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2 \
    || fail "could not install ${missing[*]}; as root run: apt-get install ${missing[*]}"
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else return 1; fi
}

if [ "${1:-}" = --print-prefix ]; then
  echo "$cache/$(key)"; exit 0
fi

install_host_packages
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # emcc's JS optimizer finds acorn only here
command -v emcc >/dev/null || fail "emcc not found after installing emscripten"

P=$cache/$(key)
mkdir -p "$cache"
# One build per prefix at a time: a second run (another checkout, CI) waits for the first and uses
# its result.
exec 9>"$P.lock"
if ! flock -n 9; then
  echo "web deps: another build of $P is running; waiting for it" >&2
  flock 9
fi
if [ -f "$P/.complete" ]; then
  echo "$P"; exit 0
fi
rm -rf "$P"   # what a broken run left
echo "web deps: building the libraries into $P (several minutes, once per version set)" >&2

# --- source entry -------------------------------------------------------------------------------------
has_deb_src() {
  grep -rqsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list && return 0
  grep -rqsE '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources && return 0
  return 1
}
enable_deb_src() {
  has_deb_src && return 0
  local tmp; tmp=$(mktemp)
  if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    # The system's own deb822 entries, turned into source entries.
    for f in /etc/apt/sources.list.d/*.sources; do
      sed -E 's/^Types:.*/Types: deb-src/' "$f"; echo
    done >"$tmp"
    dest=/etc/apt/sources.list.d/pixelshot-web-src.sources
  elif [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$tmp"
    dest=/etc/apt/sources.list.d/pixelshot-web-src.list
  else
    rm -f "$tmp"; fail "no apt source list to derive a deb-src entry from"
  fi
  [ -s "$tmp" ] || { rm -f "$tmp"; fail "the system's apt sources have no deb entry to derive a deb-src entry from"; }
  echo "web deps: adding the source entry $dest (derived from the system's own list)" >&2
  if ! as_root install -m 644 "$tmp" "$dest"; then
    rm -f "$tmp"
    fail "no deb-src entry, and adding one needs root. As root, copy your deb entries with 'Types: deb-src' into $dest and run apt-get update"
  fi
  rm -f "$tmp"
  as_root apt-get update -qq >&2 || fail "apt-get update failed after adding $dest"
}

# --- fetch and extract ----------------------------------------------------------------------------------
SRC=$cache/sources          # the downloaded source packages, shared by every key
W=$P.work                   # build trees, removed once the prefix is complete
X=$W/src
B=$W/build
LOG=$W/logs
J=${J:-$(nproc)}
rm -rf "$W"
mkdir -p "$SRC" "$X" "$B" "$LOG"

fetch() {
  local missing=() s name ver upver
  for s in "${SOURCES[@]}"; do
    name=${s%%=*}; ver=${s#*=}; upver=${ver#*:}; upver=${upver%-*}
    compgen -G "$SRC/${name}_${upver}.orig.tar.*" >/dev/null || missing+=("$s")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  enable_deb_src
  echo "web deps: fetching ${missing[*]}" >&2
  (cd "$SRC" && timeout 900 apt-get source --download-only "${missing[@]}") >"$LOG/fetch.log" 2>&1 \
    || { tail -5 "$LOG/fetch.log" >&2; fail "apt-get source failed (log: $LOG/fetch.log)"; }
}
extract() {
  local f
  for f in "$SRC"/*.orig.tar.*; do
    case $f in *.asc|*ft2demos*|*ft2docs*|*orig-www*) continue;; esac
    tar xf "$f" -C "$X"
  done
}
dir_of() { local d; d=$(find "$X" -maxdepth 1 -type d -name "$1" | head -1); [ -n "$d" ] || fail "no source tree $1"; echo "$d"; }

# --- builds ---------------------------------------------------------------------------------------------
# node 20 rejects the flag emcmake's emulator passes, and emscripten's loader breaks under node's fetch.
EMU="$(command -v node);--no-experimental-fetch"
ecmake() {
  local s=$1 b=$2; shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" \
    -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$EMU" \
    -DCMAKE_C_FLAGS_RELEASE="$OPT -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$OPT -DNDEBUG" "$@"
  cmake --build "$b" -j"$J"
  cmake --install "$b"
}
SDLX=(-DSDL2_DIR="$P/lib/cmake/SDL2" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

b_sdl2() {
  # Left out: what a page has no use for (haptic devices, sensors, power, raw HID), YUV pictures, RLE
  # blits and the software renderer (a browser without WebGL gets the page's plain message instead);
  # SDL's own small iconv (UTF-8, UTF-16, UTF-32, Latin-1) instead of the C library's, whose
  # character set tables are 140 KB.
  ecmake "$(dir_of 'SDL2-2.*')" "$B/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_SYSTEM_ICONV=OFF \
    -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_VIDEO_RENDER_SW=0"
}
b_zlib() {
  rm -rf "$B/zlib"; cp -a "$(dir_of 'zlib-*')" "$B/zlib"
  (cd "$B/zlib" && CFLAGS="$OPT" emconfigure ./configure --static --prefix="$P" && emmake make -j"$J" libz.a \
     && emmake make install)
}
b_libpng() {
  ecmake "$(dir_of 'libpng-*')" "$B/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}
b_freetype() {
  # Only the modules the game's fonts need: TrueType and OpenType (CFF) outlines, the colour emoji's
  # bitmaps (sfnt), the PostScript helpers CFF uses, the auto-hinter and the smooth renderer.
  local src; src=$(dir_of 'freetype-2.*')
  cat >"$src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
  # No Adobe glyph list (60 KB): it maps glyph names to characters for fonts without a character map,
  # and every font of the game has one.
  sed -i 's|^#define FT_CONFIG_OPTION_ADOBE_GLYPH_LIST|/* #undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST */|' \
    "$src/include/freetype/config/ftoption.h"
  ecmake "$src" "$B/freetype" -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include" \
    -DPNG_LIBRARY="$P/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$P/include"
  grep -q '^#define FT_CONFIG_OPTION_USE_PNG' "$P/include/freetype2/freetype/config/ftoption.h"
}
b_harfbuzz() {
  # HB_TINY: shaping (GSUB/GPOS) through FreeType's glyphs, without what SDL_ttf never calls (drawing,
  # colour, variations, AAT, the legacy API, thread safety).
  ecmake "$(dir_of 'harfbuzz-*')" "$B/harfbuzz" -DCMAKE_CXX_FLAGS="-DHB_TINY" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2"
}
b_box2d() {
  ecmake "$(dir_of 'box2d-*')" "$B/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
b_sqlite() {
  # The source package is SQLite's source tree: make the one-file sqlite3.c with the host compiler. The
  # features the progress store never uses are left out when the parser is generated as well as when
  # the file is compiled (they shape the grammar): ordinary SQL (tables, upserts, transactions, the
  # pragmas, the backup API) stays.
  local omit
  omit=$(printf -- '-DSQLITE_OMIT_%s ' LOAD_EXTENSION DEPRECATED AUTHORIZATION COMPLETE DECLTYPE GET_TABLE \
    PROGRESS_CALLBACK SHARED_CACHE TCL_VARIABLE TRACE UTF16 EXPLAIN JSON VIRTUALTABLE WINDOWFUNC \
    INTROSPECTION_PRAGMAS ANALYZE INCRBLOB)
  mkdir -p "$B/sqlite"
  (cd "$B/sqlite" && "$(dir_of 'sqlite3-*')/configure" --disable-tcl && make -j"$J" OPTS="$omit" sqlite3.c sqlite3.h)
  # shellcheck disable=SC2086
  emcc $OPT -c "$B/sqlite/sqlite3.c" -o "$B/sqlite/sqlite3.o" $omit -DSQLITE_THREADSAFE=0 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
  mkdir -p "$P/lib" "$P/include"
  rm -f "$P/lib/libsqlite3.a"; emar rcs "$P/lib/libsqlite3.a" "$B/sqlite/sqlite3.o"
  cp "$B/sqlite/sqlite3.h" "$P/include/"
}
b_nlohmann() {
  ecmake "$(dir_of 'json-3.*')" "$B/nlohmann" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
b_sdl2_image() {
  ecmake "$(dir_of 'SDL2_image-*')" "$B/sdl2_image" "${SDLX[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
b_sdl2_mixer() {
  ecmake "$(dir_of 'SDL2_mixer-*')" "$B/sdl2_mixer" "${SDLX[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
}
b_sdl2_ttf() {
  ecmake "$(dir_of 'SDL2_ttf-*')" "$B/sdl2_ttf" "${SDLX[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=ON -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2" \
    -Dharfbuzz_LIBRARY="$P/lib/libharfbuzz.a" -Dharfbuzz_INCLUDE_PATH="$P/include/harfbuzz"
}

# --- end of builds

step() { # step <name>: one library, its output in the log; a failure names the library and its log
  local t0=$SECONDS
  if ! "b_$1" >"$LOG/$1.log" 2>&1; then
    tail -20 "$LOG/$1.log" >&2
    echo "web deps: building $1 failed (log: $LOG/$1.log)" >&2
    return 1
  fi
  echo "web deps: $1 built in $((SECONDS - t0)) s" >&2
}
lane() { local s; for s in "$@"; do step "$s" || return 1; done; }

fetch
extract
# Two lanes: SDL2 alone is most of the time (its configure checks run through emcc one by one).
lane sdl2 sdl2_image sdl2_mixer >&2 & lane_a=$!
lane zlib libpng freetype harfbuzz box2d sqlite nlohmann >&2 || { wait "$lane_a" || true; fail "a library failed to build"; }
wait "$lane_a" || fail "a library failed to build"
step sdl2_ttf || fail "a library failed to build"
printf '%s\n' "${SOURCES[@]}" >"$P/versions.txt"
touch "$P/.complete"
rm -rf "$W"
echo "$P"
