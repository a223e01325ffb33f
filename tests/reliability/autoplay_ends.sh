#!/usr/bin/env bash
# How a self-playing run ends when it cannot finish: a level that does not end within the frame
# limit ends the run with status 3 and a message naming the level; a run stopped with SIGTERM ends
# with status 1. Both still print their one summary line.
# Usage: autoplay_ends.sh BINARY
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Level 1 takes far more than 300 frames to clear (the loading screen alone takes 120).
set +e
"$bin" --headless --seed 1 --data-dir "$work/a" --autoplay --levels 3 --level-frames 300 >"$work/a.out" 2>"$work/a.err"
status=$?
set -e
[ "$status" -eq 3 ] || { echo "a stuck level ended the run with status $status, not 3"; exit 1; }
grep -q 'autoplay: level 1 did not end within 300 frames' "$work/a.err" ||
  { echo "no message naming level 1:"; grep -v -e '发射' "$work/a.err" | tail -n 5; exit 1; }
[ "$(wc -l <"$work/a.out")" -eq 1 ] && grep -q '^autoplay levels=0 won=0 timed_out=0 final_level=1 ' "$work/a.out" ||
  { echo "the stuck run's summary:"; cat "$work/a.out"; exit 1; }
echo "stuck: $(grep 'did not end' "$work/a.err")"

# Stopped from outside while it plays.
"$bin" --headless --seed 1 --data-dir "$work/b" --autoplay >"$work/b.out" 2>"$work/b.err" &
pid=$!
sleep 1
kill -TERM "$pid"
set +e
wait "$pid"
status=$?
set -e
[ "$status" -eq 1 ] || { echo "a stopped run ended with status $status, not 1"; exit 1; }
grep -q 'autoplay: the run was stopped during level ' "$work/b.err" || { echo "no message for the stop"; exit 1; }
grep -q '^autoplay levels=' "$work/b.out" || { echo "the stopped run printed no summary"; exit 1; }
echo "stopped: $(tail -n 1 "$work/b.out")"
