#!/usr/bin/env bash
# Builds the web game (tools/web/build.sh) and checks it in headless Chromium (tests/web/check.js:
# the page, the driver's e2e level loop, a reload, a page closed at a win, touch play, the pause,
# offline start; tests/web/storage_check.js: two tabs, an old tab, a failed read, refused storage;
# tests/web/picture_check.js: a player's own pictures picked through the page's file chooser by touch
# and played, bad files, a #p= link playing the desktop's blocks),
# then prints the web row of the speed table: the frame of level 1 in the page, the
# busy frame (1024 blocks, 300 projectiles) in the page beside the desktop's offscreen one, the
# first visit's download (gzipped), and the time from page load to the home screen.
# Usage: tools/web/check.sh [CHECK...]     (tests/web/check.js, storage_check.js and picture_check.js name
#                                           the checks; none: all)
#   PIXELSHOT_WEB_SHOTS=DIR  where the screenshots go (default build-web/shots)
#   CHROMIUM=PATH            the browser (default: chromium on PATH, installed from Debian when root)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
web=$root/build-web
shots=${PIXELSHOT_WEB_SHOTS:-$web/shots}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pixelshot-web
PUPPETEER=24.43.1

fail() { echo "web check: $*" >&2; exit 1; }
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else return 1; fi
}

# The browser (Debian's package) and the DevTools client (npm, kept in the cache, outside the checkout).
if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null \
    || fail "Chromium is missing: as root run apt-get install chromium (or set CHROMIUM)"
fi
command -v node >/dev/null && command -v npm >/dev/null || fail "node and npm are needed (apt-get install nodejs npm)"
modules=$cache/puppeteer-core-$PUPPETEER
if [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$modules"
  echo '{"name": "pixelshot-web-check", "private": true}' >"$modules/package.json"
  (cd "$modules" && timeout 600 npm install --no-audit --no-fund --no-save "puppeteer-core@$PUPPETEER" >npm.log 2>&1) \
    || { tail -5 "$modules/npm.log" >&2; rm -rf "$modules/node_modules"; fail "npm could not install puppeteer-core@$PUPPETEER"; }
fi

t0=$SECONDS
"$root/tools/web/build.sh" --bench "$web"
echo "web check: built in $((SECONDS - t0)) s"

# The game's own maths functions, built for WebAssembly and run under node: the same bits as the desktop's
# (the digest the desktop tests hold).
mkdir -p "$web/maths"
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} em++ -std=c++20 -O2 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 \
  -I"$root" "$root/tools/web/det_math_check.cpp" "$root/platform/core/det_math.cpp" -o "$web/maths/check.js" \
  || fail "the maths check did not build"
node "$web/maths/check.js" || fail "the browser build's maths functions give other bits than the desktop's"

# The desktop's busy frame, offscreen, in this same run (the build/ tree of ./test.sh when there is one).
desktop=$root/build
if [ ! -f "$desktop/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXELSHOT_TESTS=OFF >/dev/null
fi
cmake --build "$desktop" --target ps_frame_bench pixelshot >/dev/null
desk=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop/ps_frame_bench" 300 2>/dev/null | tail -1)

rm -rf "$shots"
status=0
# The player's progress against a second tab, an old tab, a failed read and refused storage has checks
# of its own (tests/web/storage_check.js); the names given go to the file that has them.
storage_checks=" tabs oldtab readfail refused midsession copies "
picture_checks=" chooser bad link "
page_args=(); storage_args=(); picture_args=()
for c in "$@"; do
  case "$storage_checks" in *" $c "*) storage_args+=("$c"); continue ;; esac
  case "$picture_checks" in *" $c "*) picture_args+=("$c"); continue ;; esac
  page_args+=("$c")
done
if [ $# -eq 0 ] || [ ${#page_args[@]} -gt 0 ]; then
  NODE_PATH=$modules/node_modules node "$root/tests/web/check.js" "$web" "$shots" "${page_args[@]}" || status=$?
fi
if [ $# -eq 0 ] || [ ${#storage_args[@]} -gt 0 ]; then
  NODE_PATH=$modules/node_modules node "$root/tests/web/storage_check.js" "$web" "$shots" "${storage_args[@]}" || status=$?
fi
# The desktop game answers for the same share code (the link check compares the blocks it plays).
if [ $# -eq 0 ] || [ ${#picture_args[@]} -gt 0 ]; then
  PIXELSHOT_DESKTOP=$desktop/pixelshot NODE_PATH=$modules/node_modules \
    node "$root/tests/web/picture_check.js" "$web" "$shots" "${picture_args[@]}" || status=$?
fi

# The speed table's web row.
site=$web/site
gz=0
for f in $(find "$site" -type f ! -name frame_bench.html); do gz=$((gz + $(gzip -9c "$f" | wc -c))); done
raw=$(du -sb "$site" | cut -f1)
node - "$shots/figures.json" "$desk" "$gz" "$raw" <<'JS'
const fs = require('fs');
const [file, deskLine, gz, raw] = process.argv.slice(2);
let f = {};
try { f = JSON.parse(fs.readFileSync(file, 'utf8')); } catch (e) { /* some checks did not run */ }
let desk = null;
try { desk = JSON.parse(deskLine); } catch (e) { /* not measured */ }
const n = (v, d = 1) => (typeof v === 'number' ? v.toFixed(d) : 'not measured');
const mb = (b) => (Number(b) / 1048576).toFixed(2) + ' MB';
const l1 = f.level1 || {};
const b = f.bench || {};
const ratio = desk && b.median_ms ? (b.median_ms / desk.median_ms).toFixed(2) + 'x' : 'not measured';
console.log('\n| web (headless Chromium, software WebGL) | goal | measured |');
console.log('|---|---|---|');
console.log(`| level 1 in play, the page's frame timer (scene + drawing), ${l1.count || 0} frames | | median ${n(l1.median, 2)} ms, p95 ${n(l1.p95, 2)} ms |`);
console.log(`| busy frame (1024 blocks, 300 projectiles, 540 x 960) in the page | <= 3x desktop, < 8 ms | median ${n(b.median_ms, 2)} ms (scene ${n(b.scene_median_ms, 2)} ms), p95 ${n(b.p95_ms, 2)} ms |`);
console.log(`| the same frame on the desktop, offscreen (${desk ? desk.renderer : '?'}), this run | | median ${desk ? n(desk.median_ms, 2) : 'not measured'} ms (scene ${desk ? n(desk.scene_median_ms, 2) : '?'} ms); web/desktop ${ratio} |`);
console.log(`| first visit's download, gzipped (unpacked) | < 8 MB | ${mb(gz)} (${mb(raw)}) |`);
console.log(`| page load to the game's first frame / to the home screen (after the game's own 2.3 s loading screen), loopback | home < 2 s | ${f.startMs ?? '?'} ms / ${f.homeMs ?? '?'} ms |`);
JS
exit $status
