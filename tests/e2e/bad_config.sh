#!/usr/bin/env bash
# A mistyped configuration file ends start-up with status 2 and one message naming the file, the line
# and column, and the field, and a missing language file does the same; neither crashes.
set -euo pipefail
bin=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/assets"
sed -E -i '0,/"fallGoldValue" *: *"[^"]*"/s//"fallGoldValue": 12/' "$work/assets/Config/Levels.json"
set +e
"$bin" --headless --frames 5 --assets "$work/assets" --data-dir "$work/data" >"$work/out" 2>&1
status=$?
set -e
[ $status -eq 2 ] || { echo "status $status, expected 2"; cat "$work/out"; exit 1; }
grep -q 'Levels.json: line [0-9]*, column [0-9]*: field /levels/0/fallGoldValue: expected text' "$work/out" ||
  { echo "message missing"; cat "$work/out"; exit 1; }

rm -rf "$work/assets" && cp -r "$src" "$work/assets" && rm "$work/assets/Language/English.txt"
set +e
"$bin" --headless --frames 5 --assets "$work/assets" --data-dir "$work/data" >"$work/out" 2>&1
status=$?
set -e
[ $status -eq 2 ] || { echo "status $status without the language file, expected 2"; cat "$work/out"; exit 1; }
grep -q 'English' "$work/out" || { echo "the message does not name the language file"; cat "$work/out"; exit 1; }
echo ok
