#!/usr/bin/env bash
# Makes the web app manifest's pictures that are committed in web/: the maskable icon
# (web/icons/maskable-512.png: the game's icon inside the safe circle, the icon's own backdrop
# colour to every edge, so a launcher may cut any shape from it) and two screenshots of the game as
# a phone shows it (web/screenshots/home.png, web/screenshots/play.png: 540 x 960, taken by the
# desktop game itself, headless, through the driver's screenshot verb).
# Usage: tools/web/make_art.sh        (needs Debian's python3-pil and a desktop build, made if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "make_art: Pillow is missing (apt-get install python3-pil)" >&2; exit 1; }
mkdir -p web/icons web/screenshots

"$py" - packaging/icons/256x256/pixelshot.png web/icons/maskable-512.png <<'PY'
import sys
from PIL import Image
icon = Image.open(sys.argv[1]).convert("RGBA")
# The safe zone of a maskable icon is the centre circle of 80 % of its width; the icon's rounded
# square fits it at 70 %, its own dark face reaching to the edges.
size = 512
side = int(size * 0.70)
out = Image.new("RGBA", (size, size), icon.getpixel((icon.width // 2, 12)))
out.alpha_composite(icon.resize((side, side), Image.LANCZOS), ((size - side) // 2, (size - side) // 2))
out.convert("RGB").save(sys.argv[2], optimize=True)
PY

if [ ! -x build/pixelshot ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target pixelshot >/dev/null
fi
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# The home view after the loading screen, and level 1 with its first shot in flight (the e2e level
# loop's opening lines).
{
  echo "ads off"
  echo "frames 1"
  echo "wait 3.5"
  echo "screenshot $work/home.png"
  sed -n '/^click Canvas\/UI_Main\/m_StartGame_Btn_Obj/,/^move -0.20 -4.93/p' tests/e2e/level_loop.txt
  echo "wait 0.4"
  echo "screenshot $work/play.png"
  echo "quit"
} >"$work/script.txt"
build/pixelshot --headless --seed 1 --data-dir "$work/data" --script "$work/script.txt" >"$work/replies.txt" 2>"$work/log.txt" \
  || { tail -5 "$work/log.txt" >&2; echo "make_art: the game's run failed" >&2; exit 1; }
grep -q '"ok":false' "$work/replies.txt" && { grep '"ok":false' "$work/replies.txt" >&2; exit 1; }
for n in home play; do "$py" -c "from PIL import Image; Image.open('$work/$n.png').convert('RGB').save('web/screenshots/$n.png', optimize=True)"; done
ls -l web/icons/maskable-512.png web/screenshots/*.png
