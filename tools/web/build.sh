#!/usr/bin/env bash
# Builds the web game into build-web/site/: a folder any static web host can serve (index.html, the
# game's module and packed data under content-hashed names, the late bundles, the web app manifest
# with its icons and screenshots, the service worker, and a .br and .gz copy beside every file that
# compresses; tools/web/serve.py serves them as a well-configured host does).
# The libraries come from tools/web/deps.sh (built once per version set, kept in the user's cache),
# and so do the recompressed pictures (tools/web/pack_site.py, kept in the same cache by content).
# Usage: tools/web/build.sh [--bench] [BUILD_DIR]     (default: build-web)
#   --bench  also builds the speed table's busy frame for the browser into BUILD_DIR/bench/
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=0
if [ "${1:-}" = --bench ]; then bench=1; shift; fi
build=${1:-$root/build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)
site=$build/site
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pixelshot-web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # emcc's JS optimizer finds acorn only here
py=/usr/bin/python3   # Debian's, with Pillow for the icons

prefix=$("$root/tools/web/deps.sh" | tail -1)
[ -f "$prefix/.complete" ] || { echo "web build: the library prefix $prefix is not complete" >&2; exit 1; }
for tool in zopflipng:zopfli brotli:brotli pyftsubset:fonttools; do
  command -v "${tool%%:*}" >/dev/null || { echo "web build: ${tool%%:*} is missing (apt-get install ${tool#*:})" >&2; exit 1; }
done

# The colour emoji font is 11 MB: the page carries only the characters the game's texts use.
emoji_src=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
emoji=$build/web_emoji.ttf
[ -f "$emoji_src" ] || { echo "web build: $emoji_src is missing (apt-get install fonts-noto-color-emoji)" >&2; exit 1; }
chars=$(python3 "$root/tools/web/emoji_chars.py" "$root")
if [ ! -f "$emoji" ] || [ "$(cat "$emoji.chars" 2>/dev/null)" != "$chars" ]; then
  pyftsubset "$emoji_src" --unicodes="$chars" --output-file="$emoji" 2>/dev/null
  echo "$chars" >"$emoji.chars"
fi

# The assets the module packs: pictures recompressed, the late files left out.
"$py" "$root/tools/web/pack_site.py" assets "$root" "$build/web-assets" "$cache/pictures"

# A new library prefix (another version set) starts the CMake cache afresh.
if [ "$(cat "$build/.deps-prefix" 2>/dev/null)" != "$prefix" ]; then rm -f "$build/CMakeCache.txt"; fi
echo "$prefix" >"$build/.deps-prefix"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXELSHOT_TESTS=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DPIXELSHOT_WEB_EMOJI="$emoji" \
  -DPIXELSHOT_WEB_ASSETS="$build/web-assets" >"$build/configure.log" 2>&1 \
  || { tail -30 "$build/configure.log" >&2; echo "web build: configuring failed (log: $build/configure.log)" >&2; exit 1; }
cmake --build "$build" --target pixelshot
if [ "$bench" = 1 ]; then
  cmake --build "$build" --target ps_frame_bench
  rm -rf "$build/bench"; mkdir -p "$build/bench"
  cp "$build"/ps_frame_bench.js "$build"/ps_frame_bench.wasm "$build"/ps_frame_bench.data "$root/web/frame_bench.html" "$build/bench/"
fi

# The manifest's icons from the game's icon (the maskable one and the screenshots are committed in
# web/, made by tools/web/make_art.sh).
icons=$build/web-icons
rm -rf "$icons"; mkdir -p "$icons"
icon=$root/packaging/icons/256x256/pixelshot.png
cp "$icon" "$icons/icon-256.png"
cp "$root/packaging/icons/scalable/pixelshot.svg" "$icons/icon.svg"
if "$py" -c 'import PIL' 2>/dev/null; then
  "$py" - "$icon" "$icons" <<'PY'
import sys
from PIL import Image
src = Image.open(sys.argv[1]).convert("RGBA")
for size in (192, 512):
    src.resize((size, size), Image.LANCZOS).save(f"{sys.argv[2]}/icon-{size}.png", optimize=True)
PY
else
  echo "web build: no Python imaging here; the manifest's 192 and 512 icons are the 256 one" >&2
  cp "$icon" "$icons/icon-192.png"; cp "$icon" "$icons/icon-512.png"
fi

version=$("$py" "$root/tools/web/pack_site.py" site "$root" "$build" "$site" | tail -1)
echo "web build: $site (version $version)"
