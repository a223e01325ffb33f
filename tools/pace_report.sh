#!/usr/bin/env bash
# Measures the game's pace with the self-playing player (it aims at the blocks that are left and
# acts only through a player's input): the play time of a normal level per starting weapon, and how
# many interstitials a new player sees over the first thirty levels.
#   tools/pace_report.sh [BINARY]          (default build/pixelshot)
# Per weapon: seeds 1-3, levels 3 and 4 (no weapon is forced there), the weapon stored and owned
# before the start. Interstitials: seeds 1-8 from a fresh start, 30 levels each, counted from the
# sample advertising's interstitial being closed in the log.
set -euo pipefail
bin=${1:-build/pixelshot}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
weapons=${PACE_WEAPONS:-"0 4 1 5 6 7 8 9 10 11 12 3 13 14"}
echo "weapon  level-seconds (seeds 1-3, levels 3-4)  mean"
for w in $weapons; do
  times=()
  for seed in 1 2 3; do
    d="$tmp/w$w-$seed"
    mkdir -p "$d"
    printf 'prefs set recentlevel 3\nprefs set recentWeapon %s\nprefs set weapon_%s 1\nquit\n' "$w" "$w" |
      "$bin" --headless --seed "$seed" --data-dir "$d" --script - >/dev/null 2>&1
    while read -r frames; do times+=("$frames"); done < <(
      "$bin" --headless --autoplay --levels 2 --seed "$seed" --data-dir "$d" --progress-lines 2>/dev/null |
        sed -n 's/^level [0-9]* normal won frames=\([0-9]*\).*/\1/p')
  done
  awk -v w="$w" -v list="${times[*]}" 'BEGIN {
    n = split(list, f, " "); s = 0; out = "";
    for (i = 1; i <= n; i++) { t = f[i] / 60; s += t; out = out sprintf(" %.0f", t) }
    printf "%-7s %-40s %.1f\n", w, out, (n ? s / n : 0) }'
done
echo
echo "interstitials over the first 30 levels (seeds 1-8)"
total=0
for seed in 1 2 3 4 5 6 7 8; do
  d="$tmp/ads-$seed"
  mkdir -p "$d"
  "$bin" --headless --autoplay --levels 30 --seed "$seed" --data-dir "$d" >/dev/null 2>&1 || true
  n=$(grep -c 'tap SampleAds/Interstitial/' "$d/pixelshot.log" || true)
  echo "seed $seed: $n"
  total=$((total + n))
done
awk -v t="$total" 'BEGIN { printf "mean %.2f in 30 levels: one every %.1f levels\n", t / 8, (t ? 240 / t : 0) }'
