#!/usr/bin/env bash
# Builds the web game (tools/web/build.sh) and checks it in headless Chromium (tests/web/check.js:
# the first visit on the mobile audit's network, the page, the driver's e2e level loop, a reload, a
# page closed at a win, touch play, the pause, the first tap and the back button, offline start;
# tests/web/storage_check.js: two tabs, an old tab, a failed read, refused storage;
# tests/web/picture_check.js: a player's own pictures picked through the page's file chooser by touch
# and played, bad files, a #p= link playing the desktop's blocks),
# runs Lighthouse (pinned from npm, the mobile preset, on the same Chromium), then prints the web row
# of the speed table: the frame of level 1 in the page, the busy frame (1024 blocks, 300
# projectiles) in the page beside the desktop's offscreen one, the first visit's download before the
# home screen and the time to it on the audit's network, and the Lighthouse scores. It fails when a
# check fails: above all when more than 2.0 MB come before the home screen, or when Lighthouse's
# accessibility is under 0.95 or its best practices under 1 (the times are printed only).
# Usage: tools/web/check.sh [CHECK...]     (tests/web/check.js, storage_check.js and picture_check.js
#                                           name the checks, "lighthouse" the audit; none: all)
#   PIXELSHOT_WEB_SHOTS=DIR  where the screenshots go (default build-web/shots)
#   CHROMIUM=PATH            the browser (default: chromium on PATH, installed from Debian when root)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
web=$root/build-web
shots=${PIXELSHOT_WEB_SHOTS:-$web/shots}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pixelshot-web
PUPPETEER=24.43.1
LIGHTHOUSE=12.2.3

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
npm_pinned() { # npm_pinned PACKAGE VERSION: installs it once into the cache folder; prints the folder
  local dir=$cache/$1-$2
  if [ ! -f "$dir/node_modules/$1/package.json" ]; then
    mkdir -p "$dir"
    echo '{"name": "pixelshot-web-check", "private": true}' >"$dir/package.json"
    (cd "$dir" && timeout 600 npm install --no-audit --no-fund --no-save "$1@$2" >npm.log 2>&1) \
      || { tail -5 "$dir/npm.log" >&2; rm -rf "$dir/node_modules"; fail "npm could not install $1@$2"; }
  fi
  echo "$dir"
}
modules=$(npm_pinned puppeteer-core "$PUPPETEER")
lighthouse=$(npm_pinned lighthouse "$LIGHTHOUSE")
chromium=${CHROMIUM:-$(command -v chromium)}

run_lighthouse=1
checks=()
if [ $# -gt 0 ]; then
  run_lighthouse=0
  for c in "$@"; do
    if [ "$c" = lighthouse ]; then run_lighthouse=1; else checks+=("$c"); fi
  done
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
mkdir -p "$shots"
status=0
# The player's progress against a second tab, an old tab, a failed read and refused storage has checks
# of its own (tests/web/storage_check.js); the names given go to the file that has them.
storage_checks=" tabs oldtab readfail refused midsession copies "
picture_checks=" chooser bad link "
page_args=(); storage_args=(); picture_args=()
for c in "${checks[@]}"; do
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

# Lighthouse, the mobile preset (its default: a mid-range phone, its own simulated slow network and
# processor), against the site served as tools/web/serve.py serves it.
if [ "$run_lighthouse" = 1 ]; then
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 "$root/tools/web/serve.py" "$web/site" --port "$port" & server=$!
  python3 - "$port" <<'PY'
import sys, time, urllib.request
for _ in range(100):
    try:
        urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/", timeout=1)
        break
    except OSError:
        time.sleep(0.1)
PY
  flags="--headless=new --enable-unsafe-swiftshader --use-angle=swiftshader"
  [ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
  if CHROME_PATH=$chromium timeout 300 node "$lighthouse/node_modules/lighthouse/cli/index.js" "http://127.0.0.1:$port/" \
       --quiet --output=json --output-path="$shots/lighthouse.json" \
       --only-categories=performance,accessibility,best-practices --chrome-flags="$flags" >"$shots/lighthouse.log" 2>&1; then
    node - "$shots/lighthouse.json" <<'JS' || status=1
const r = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
const score = (k) => r.categories[k] ? r.categories[k].score : null;
const floors = {accessibility: 0.95, 'best-practices': 1};
let bad = 0;
for (const k of ['performance', 'accessibility', 'best-practices']) {
  const s = score(k);
  const floor = floors[k];
  const short = floor !== undefined && !(s >= floor);
  console.log(`lighthouse ${k}: ${s}${floor !== undefined ? ` (at least ${floor})` : ''}${short ? '  FAIL' : ''}`);
  if (short) {
    bad++;
    for (const ref of r.categories[k].auditRefs) {
      const a = r.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1) console.log(`    ${a.id}: ${a.title} (${a.score})`);
    }
  }
}
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'max-potential-fid', 'speed-index']) {
  if (r.audits[id]) console.log(`    ${r.audits[id].title}: ${r.audits[id].displayValue}`);
}
process.exit(bad ? 1 : 0);
JS
  else
    tail -5 "$shots/lighthouse.log" >&2
    echo "web check: Lighthouse did not run (log: $shots/lighthouse.log)" >&2
    status=1
  fi
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
fi

# The speed table's web row.
node - "$shots/figures.json" "$desk" "$shots/lighthouse.json" <<'JS'
const fs = require('fs');
const [file, deskLine, lhFile] = process.argv.slice(2);
let lh = null;
try { lh = JSON.parse(fs.readFileSync(lhFile, 'utf8')); } catch (e) { /* not run */ }
const lhScore = (k) => (lh && lh.categories[k] ? lh.categories[k].score : 'not run');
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
const secs = (ms) => (typeof ms === 'number' ? (ms / 1000).toFixed(1) + ' s' : 'not measured');
console.log(`| first visit before the home screen, as sent (brotli), the service worker's fetches included | <= 2.00 MB | ${typeof f.firstVisitBytes === 'number' ? mb(f.firstVisitBytes) : 'not measured'} |`);
console.log(`| the same for a visitor whose browser prefers Japanese (the face before home) | <= 2.30 MB | ${typeof f.cjkVisitBytes === 'number' ? mb(f.cjkVisitBytes) : 'not measured'} |`);
console.log(`| navigation to the home screen, audit network (1638.4/750 kbit/s, 150 ms), processor 4x slower | 14 s | ${secs(f.firstVisitHomeMs)} (longest main-thread task ${f.firstVisitLongestTaskMs ?? '?'} ms, ${f.firstVisitTasksOver200 ?? '?'} over 200 ms) |`);
console.log(`| page load to the game's first frame / to the home screen (after the game's own 2.3 s loading screen), loopback | home < 2 s | ${f.startMs ?? '?'} ms / ${f.homeMs ?? '?'} ms |`);
console.log(`| Lighthouse ${'12.2.3'} mobile: performance / accessibility / best practices | - / 0.95 / 1 | ${lhScore('performance')} / ${lhScore('accessibility')} / ${lhScore('best-practices')} |`);
JS
exit $status
