#!/usr/bin/env bash
# Determinism: the same seed gives the same game.
#   1. The game plays LEVELS levels by itself twice with the same seed, each on a fresh profile: the
#      summary lines agree in everything but the memory figures, the state hash included.
#   2. The same again with another seed gives another hash (the hash sees the play).
#   3. A driver script (SCRIPT, without its closing quit, then "hash") runs twice on fresh profiles:
#      the same hash both times.
# The hash covers every row of the progress store but the wall-clock stamps, and the live blocks.
# Usage: determinism.sh BINARY SCRIPT [LEVELS=12] [SEED=3]
set -euo pipefail
bin=$1 script=$2 levels=${3:-12} seed=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The summary of one autoplay run on a fresh profile, without the memory figures.
play() {
  local dir=$work/$1
  "$bin" --headless --seed "$2" --data-dir "$dir" --autoplay --levels "$levels" >"$dir.out" 2>"$dir.err" || {
    echo "autoplay run $1 ended with status $?"; grep -v -e '发射' "$dir.err" | tail -n 10; exit 1
  }
  [ "$(wc -l <"$dir.out")" -eq 1 ] || { echo "autoplay run $1 printed more than its summary line"; exit 1; }
  sed -E 's/ rss_[a-z]+_mb=[0-9.-]+//g' "$dir.out"
}
a=$(play a "$seed")
b=$(play b "$seed")
c=$(play c $((seed + 1)))
echo "seed $seed: $a"
if [ "$a" != "$b" ]; then
  echo "the same seed played differently:"; echo "  $a"; echo "  $b"; exit 1
fi
hashOf() { sed -E 's/.* hash=([0-9a-f]+).*/\1/' <<<"$1"; }
[ -n "$(hashOf "$a")" ] || { echo "no hash in the summary"; exit 1; }
echo "seed $((seed + 1)): $c"
if [ "$(hashOf "$a")" = "$(hashOf "$c")" ]; then
  echo "seeds $seed and $((seed + 1)) gave the same hash"; exit 1
fi

# The driver: the script as written, then the hash.
scripted() {
  local dir=$work/$1
  { grep -v -x 'quit' "$script"; echo hash; } |
    "$bin" --headless --seed 1 --data-dir "$dir" --script - >"$dir.replies" 2>"$dir.err"
  tail -n 1 "$dir.replies"
}
x=$(scripted x)
y=$(scripted y)
echo "script $(basename "$script"): $x"
case "$x" in *'"hash":"'*) ;; *) echo "the hash verb did not answer: $x"; exit 1 ;; esac
if [ "$x" != "$y" ]; then
  echo "the same script ended differently:"; echo "  $x"; echo "  $y"; exit 1
fi
if ! cmp -s "$work/x.replies" "$work/y.replies"; then
  echo "the same script answered differently:"; diff "$work/x.replies" "$work/y.replies" | head -n 10; exit 1
fi
echo "determinism: same seed, same game"
