#!/usr/bin/env bash
# Takes the AppStream screenshots with the game's own driver (the screenshot verb of a headless run,
# 540 x 960) from packaging/screenshots/screenshots.txt into packaging/screenshots/. Run it again when
# the screens change, look at the pictures, and commit them.
# Usage: packaging/make_screenshots.sh [PIXELSHOT_BINARY]   (default: build/pixelshot)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/pixelshot}
out=$root/packaging/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|OUT/|$out/|" "$out/screenshots.txt" >"$work/script.txt"
SDL_AUDIODRIVER=dummy "$bin" --headless --seed 3 --data-dir "$work/data" --script "$work/script.txt" >"$work/replies" 2>"$work/log"
if grep -v '"ok":true' "$work/replies"; then
  echo "make_screenshots: the script met errors (above)" >&2
  exit 1
fi
grep -o '"file":"[^"]*","h":[0-9]*,"w":[0-9]*' "$work/replies"
