#!/usr/bin/env bash
# The real binary on damaged configuration and language files: every case ends start-up with status 2
# and one message on standard error that names the file (and, for JSON, where it broke), never a crash,
# and the player's progress from an earlier run is still there when the files are mended.
# Usage: bad_startup_files.sh BINARY ASSETS_DIR
set -euo pipefail
bin=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$work/data
failures=0

run() {  # run ASSETS [SCRIPT]: status in $status, stdout in $work/out, stderr in $work/err
  local args=(--headless --seed 1 --assets "$1" --data-dir "$data")
  if [ -n "${2:-}" ]; then args+=(--script "$2"); else args+=(--frames 5); fi
  set +e
  "$bin" "${args[@]}" >"$work/out" 2>"$work/err"
  status=$?
  set -e
}

# Progress from an earlier run: gold and the chosen language (Japanese, so its file is read too).
printf '%s\n' 'call UserData.SetGold "4321"' 'call UserData.SetLang 6' quit >"$work/setup.txt"
run "$src" "$work/setup.txt"
[ $status -eq 0 ] || { echo "setup run: status $status"; cat "$work/err"; exit 1; }

# The byte where the first character of more than one byte starts in the Japanese file.
ja_cut=$(LC_ALL=C grep -abo -m1 $'[\xe3-\xe9]' "$src/Language/Japanese.txt" | head -1 | cut -d: -f1)
ja_line=$(head -c "$ja_cut" "$src/Language/Japanese.txt" | wc -l)
ja_line=$((ja_line + 1))

# name | how the copy of the assets is broken | what the message must hold (an extended regex)
cases=(
  "levels cut in half|head -c 30000 '$src/Config/Levels.json' >Config/Levels.json|Config/Levels\.json: line [0-9]+, column [0-9]+: syntax error"
  "weapons cut to nothing|: >Config/Weapons.json|Config/Weapons\.json: line 1, column 1: syntax error.*unexpected end of input"
  "maps overwritten by a picture|cp Maps/start_1_apple.png Config/Maps.json|Config/Maps\.json: line 1, column 1: syntax error.*last read: '<0x89>'"
  "achievements of zero bytes|head -c 1735 /dev/zero >Config/Achieves.json|Config/Achieves\.json: line 1, column 1: syntax error"
  "tutorial missing|rm Config/NewbieGuide.json|Config/NewbieGuide: file not found"
  "a tier list that is a number|sed -E -i '0,/\"target\" *: *\"[^\"]*\"/s//\"target\": 3/' Config/Achieves.json|Config/Achieves\.json: line [0-9]+, column [0-9]+: field /achieves/0/target: expected text, found an integer"
  "a weapon kind out of range|sed -E -i '0,/\"weaponType\" *: *[0-9]+/s//\"weaponType\": 99/' Config/Weapons.json|Config/Weapons\.json: line [0-9]+, column [0-9]+: field /weapons/0/weaponType: 99 is not a weapon kind"
  "a number beyond a double|sed -E -i '0,/\"awardKeyOdds\" *: *[0-9]+/s//\"awardKeyOdds\": 1e999/' Config/Levels.json|Config/Levels\.json: line [0-9]+, column [0-9]+: number overflow parsing '1e999'"
  "the first level's picture is garbage|cp Config/Levels.json Maps/start_1_apple.png|Config/Maps\.json: line [0-9]+, column [0-9]+: field /maps/0/sprite: the picture \"Maps/start_1_apple\" of a map of levels 1 to 4 cannot be read"
  "every map picture cut short|truncate -s 300 Maps/*.png|Config/Maps\.json: line [0-9]+, column [0-9]+: field /maps/0/sprite: .*cannot be read"
  "a map cut into no rows|sed -E -i '0,/\"rowSum\" *: *[0-9]+/s//\"rowSum\": 0/' Config/Maps.json|Config/Maps\.json: line [0-9]+, column [0-9]+: field /maps/0/rowSum"
  "English missing|rm Language/English.txt|Language/English: file not found"
  "English empty|: >Language/English.txt|Language/English\.txt: holds no key=value line"
  "English overwritten by a sound|cp SFX/ui_click.ogg Language/English.txt|Language/English\.txt: line 1: not UTF-8 text"
  "the chosen language cut inside a character|head -c $((ja_cut + 1)) '$src/Language/Japanese.txt' >Language/Japanese.txt|Language/Japanese\.txt: line $ja_line: not UTF-8 text"
  "the chosen language missing|rm Language/Japanese.txt|Language/Japanese: file not found"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name breakit expect <<<"$c"
  rm -rf "$work/assets" && cp -r "$src" "$work/assets"
  (cd "$work/assets" && eval "$breakit")
  run "$work/assets"
  messages=$(grep -ac '^pixelshot: ' "$work/err" || true)
  if [ $status -ne 2 ]; then
    echo "FAIL $name: status $status, expected 2"; tail -5 "$work/err"; failures=$((failures + 1))
  elif [ "$messages" -ne 1 ]; then
    echo "FAIL $name: $messages messages, expected one"; cat "$work/err"; failures=$((failures + 1))
  elif ! grep -a '^pixelshot: ' "$work/err" | grep -Eq "$expect"; then
    echo "FAIL $name: the message does not match /$expect/"; grep -a '^pixelshot: ' "$work/err"; failures=$((failures + 1))
  elif grep -aEq 'Sanitizer|runtime error|terminate called' "$work/err"; then
    echo "FAIL $name: a sanitizer or an uncaught exception spoke"; cat "$work/err"; failures=$((failures + 1))
  else
    echo "ok   $name: $(grep -a '^pixelshot: ' "$work/err" | sed "s|$work/assets/||" | cut -c1-160)"
  fi
done

# Nothing the broken runs did cost the player anything.
printf '%s\n' 'call UserData.GetGold' 'call UserData.GetLang' quit >"$work/check.txt"
run "$src" "$work/check.txt"
if [ $status -ne 0 ] || ! grep -q '"result":"4321"' "$work/out" || ! grep -q '"result":6' "$work/out"; then
  echo "FAIL the progress of the earlier run is gone: status $status"; cat "$work/out"; failures=$((failures + 1))
else
  echo "ok   the progress of the earlier run is kept (gold 4321, Japanese)"
fi
[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all start-up cases passed"
