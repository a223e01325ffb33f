#!/usr/bin/env bash
# Builds the web game into build-web/site/: a folder any static web host can serve (index.html, the
# game's pixelshot.js / .wasm / .data, the web app manifest, its icons and the service worker).
# The libraries come from tools/web/deps.sh (built once per version set, kept in the user's cache).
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
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # emcc's JS optimizer finds acorn only here

prefix=$("$root/tools/web/deps.sh" | tail -1)
[ -f "$prefix/.complete" ] || { echo "web build: the library prefix $prefix is not complete" >&2; exit 1; }

# The colour emoji font is 11 MB: the page carries only the characters the game's texts use.
emoji_src=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
emoji=$build/web_emoji.ttf
[ -f "$emoji_src" ] || { echo "web build: $emoji_src is missing (apt-get install fonts-noto-color-emoji)" >&2; exit 1; }
command -v pyftsubset >/dev/null || { echo "web build: pyftsubset is missing (apt-get install fonttools)" >&2; exit 1; }
chars=$(python3 "$root/tools/web/emoji_chars.py" "$root")
if [ ! -f "$emoji" ] || [ "$(cat "$emoji.chars" 2>/dev/null)" != "$chars" ]; then
  pyftsubset "$emoji_src" --unicodes="$chars" --output-file="$emoji" 2>/dev/null
  echo "$chars" >"$emoji.chars"
fi

# A new library prefix (another version set) starts the CMake cache afresh.
if [ "$(cat "$build/.deps-prefix" 2>/dev/null)" != "$prefix" ]; then rm -f "$build/CMakeCache.txt"; fi
echo "$prefix" >"$build/.deps-prefix"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXELSHOT_TESTS=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DPIXELSHOT_WEB_EMOJI="$emoji" >"$build/configure.log" 2>&1 \
  || { tail -30 "$build/configure.log" >&2; echo "web build: configuring failed (log: $build/configure.log)" >&2; exit 1; }
cmake --build "$build" --target pixelshot
if [ "$bench" = 1 ]; then
  cmake --build "$build" --target ps_frame_bench
  rm -rf "$build/bench"; mkdir -p "$build/bench"
  cp "$build"/ps_frame_bench.js "$build"/ps_frame_bench.wasm "$build"/ps_frame_bench.data "$root/web/frame_bench.html" "$build/bench/"
fi

# The site: the page, the game, the manifest with its icons, and the service worker, whose cache is
# named after the files' contents so that a new version replaces the old one.
rm -rf "$site"
mkdir -p "$site/icons"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/storage.js" "$root/web/picture.js" "$root/web/page.css" "$root/web/manifest.webmanifest" "$site/"
cp "$build/pixelshot.js" "$build/pixelshot.wasm" "$build/pixelshot.data" "$site/"
icon=$root/packaging/icons/256x256/pixelshot.png
cp "$icon" "$site/icons/icon-256.png"
cp "$root/packaging/icons/scalable/pixelshot.svg" "$site/icons/icon.svg"
py=/usr/bin/python3
if "$py" -c 'import PIL' 2>/dev/null; then
  "$py" - "$icon" "$site/icons" <<'PY'
import sys
from PIL import Image
src = Image.open(sys.argv[1]).convert("RGBA")
for size in (192, 512):
    src.resize((size, size), Image.LANCZOS).save(f"{sys.argv[2]}/icon-{size}.png")
PY
else
  echo "web build: no Python imaging here; the manifest's 192 and 512 icons are the 256 one" >&2
  cp "$icon" "$site/icons/icon-192.png"; cp "$icon" "$site/icons/icon-512.png"
fi
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)
version=$(cd "$site" && cat $files "$root/web/sw.js" | sha256sum | cut -c1-12)
list=$(printf '"%s",' $files); list="[\"./\",${list%,}]"
sed -e "s|__VERSION__|$version|" -e "s|__FILES__|$list|" "$root/web/sw.js" >"$site/sw.js"
echo "$version" >"$site/version.txt"
echo "web build: $site (version $version)"
