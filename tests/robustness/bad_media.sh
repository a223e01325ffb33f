#!/usr/bin/env bash
# The real binary on pictures, sounds and fonts that cannot be read: the game starts, a level is
# played and a screenshot is taken; each broken file is named once in the log and its feature is
# inert (a picture draws nothing or a plain placeholder, a sound is silent, text is not drawn).
# Usage: bad_media.sh BINARY ASSETS_DIR [SHOTS_DIR]   (SHOTS_DIR keeps each case's screenshot)
set -euo pipefail
bin=$1 src=$2 shots=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
failures=0

# Loading, the home view, the start, one shot from the aim line, then the state and a picture.
cat >"$work/play.txt" <<EOF
frames 1
wait 2.3
click Canvas/UI_Main/m_StartGame_Btn_Obj
wait 1
press -1.05 -3.2
frames 1
move 0.3 -4.9
wait 0.3
release
wait 1.5
state
screenshot $work/shot.png
quit
EOF

garbage() {  # garbage FILE...: each file overwritten by bytes that are no picture, sound or font
  for f in "$@"; do head -c 700 "$src/Config/Levels.json" | rev >"$f"; done
}
empty() { for f in "$@"; do : >"$f"; done; }
halve() { for f in "$@"; do head -c $(($(stat -c %s "$f") / 2)) "$f" >"$f.half" && mv "$f.half" "$f"; done; }

# name | how the copy of the assets is broken | a log line that must be there (extended regex; "-" for
# none: the mixer plays what a cut-off sound holds) |
# the level: "played" (the shot broke blocks) or "empty" (no picture to build it from) |
# "headless", or "window" for a window on SDL's offscreen driver with sound on its dummy device (a
# headless run is silent and decodes no sound at all)
cases=(
  "weapon icons and sprites are garbage|garbage Icons/*.png Sprites/*.png|Resources: cannot read picture \"Sprites/|played|headless"
  "interface pictures are empty|empty \$(find UI -name '*.png')|Resources: cannot read picture \"UI/|played|headless"
  "every picture of the later levels is cut in half|halve Maps/theme_*.png Maps/album_*.png|map [0-9]+ left out: its picture \"Maps/theme_|played|headless"
  "a later level's picture is garbage|garbage Maps/theme_fruit.png|map 4 left out: its picture \"Maps/theme_fruit\"|played|headless"
  "sounds are empty|empty SFX/*.ogg|Audio: cannot decode \"SFX/ui_click\"|played|window"
  "sounds and music are garbage|garbage SFX/*.ogg Music/*|Audio: cannot decode \"SFX/|played|window"
  "sounds are cut in half|halve SFX/*.ogg Music/*|-|played|window"
  "sounds and music are missing|rm -r SFX Music|Resources: no sound \"SFX/|played|window"
  "fonts are garbage|garbage Fonts/*.ttf Fonts/*.otf|Text: cannot open the font|played|headless"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name breakit expect level mode <<<"$c"
  rm -rf "$work/assets" "$work/data" "$work/shot.png" && cp -r "$src" "$work/assets"
  (cd "$work/assets" && eval "$breakit")
  set +e
  headless=(--headless)
  [ "$mode" = window ] && headless=()
  "$bin" "${headless[@]}" --seed 1 --assets "$work/assets" --data-dir "$work/data" --script "$work/play.txt" \
    >"$work/out" 2>"$work/err"
  status=$?
  set -e
  state=$(grep -a '"state":' "$work/out" || true)
  created=$(grep -o '"blocks_created":[0-9]*' <<<"$state" | cut -d: -f2)
  destroyed=$(grep -o '"blocks_destroyed":[0-9]*' <<<"$state" | cut -d: -f2)
  # The same broken file is named once, however often the screens ask for it.
  repeated=$( (grep -a "Resources: cannot read picture\|Resources: no sound\|Audio: cannot decode" "$work/err" || true) |
    sort | uniq -d | head -1)
  why=""
  if [ $status -ne 0 ]; then why="status $status"
  elif grep -aEq 'Sanitizer|runtime error|terminate called' "$work/err"; then why="a sanitizer or an uncaught exception spoke"
  elif grep -a '"ok":false' "$work/out" | grep -qv screenshot; then why="a command failed: $(grep -a '"ok":false' "$work/out" | head -1)"
  elif [ "$expect" != - ] && ! grep -aEq "$expect" "$work/err"; then why="no log line like /$expect/"
  elif [ -n "$repeated" ]; then why="said more than once: $repeated"
  elif [ "$level" = played ] && ! [ "${destroyed:-0}" -gt 0 ]; then why="the shot broke no block ($state)"
  elif [ "$level" = empty ] && [ "${created:-x}" != 0 ]; then why="blocks were built without a picture ($state)"
  elif [ "$(head -c 4 "$work/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' ')" != 89504e47 ]; then why="no screenshot"
  fi
  if [ -n "$why" ]; then
    echo "FAIL $name: $why"; tail -5 "$work/err"; failures=$((failures + 1))
  else
    said=""
    [ "$expect" != - ] && said="; $(grep -aEc "$expect" "$work/err") log line(s) like /$expect/"
    echo "ok   $name: blocks built $created, broken $destroyed$said"
    if [ -n "$shots" ]; then mkdir -p "$shots" && cp "$work/shot.png" "$shots/${name// /_}.png"; fi
  fi
done
[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all picture, sound and font cases passed"
