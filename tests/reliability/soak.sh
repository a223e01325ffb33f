#!/usr/bin/env bash
# The soak: the game plays LEVELS levels by itself, headless, with a fixed seed, on a fresh profile.
# It passes when the run ends by itself with status 0 and
#   - every level was played once, in order, from level 1;
#   - every fifth level was a challenge that ended by its clock ("timed_out"), every other level a
#     normal one that ended with its picture cleared ("won"), and the summary counts agree;
#   - memory stayed flat: the resident size when the last level ended is at most RSS_SLACK_MB above
#     the one when level WARMUP ended (the first levels load the maps, sounds and pools). RSS_SLACK_MB
#     "off" leaves this out (a sanitized build keeps freed memory in quarantine; its leak checker
#     judges at exit instead, through the exit status).
# Usage: soak.sh BINARY [LEVELS=100] [SEED=7] [WARMUP=20] [RSS_SLACK_MB=4|off] [GAME OPTIONS...]
#   e.g. --frame-jitter: frames of uneven length, as on a busy device
set -euo pipefail
bin=$1 levels=${2:-100} seed=${3:-7} warmup=${4:-20} slack=${5:-4}
shift $(($# < 5 ? $# : 5))
extra=("$@")
[ "$warmup" -le "$levels" ] || warmup=$levels
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

start=$(date +%s.%N)
set +e
"$bin" --headless --seed "$seed" --data-dir "$data/profile" --autoplay --levels "$levels" --progress-lines "${extra[@]}" \
  >"$data/out" 2>"$data/err"
status=$?
set -e
end=$(date +%s.%N)
fail() {
  echo "soak: $*"
  echo "--- last lines of the run:"; tail -n 5 "$data/out"
  echo "--- its messages:"; grep -v -e '发射' "$data/err" | tail -n 20
  exit 1
}
[ "$status" -eq 0 ] || fail "the run ended with status $status"
summary=$(tail -n 1 "$data/out")
case "$summary" in autoplay\ *) ;; *) fail "no summary line at the end" ;; esac

awk -v levels="$levels" -v warmup="$warmup" -v slack="$slack" -v summary="$summary" '
  function field(line, name,   n, i, kv) {
    n = split(line, kv, " ")
    for (i = 1; i <= n; i++) if (index(kv[i], name "=") == 1) return substr(kv[i], length(name) + 2)
    return ""
  }
  $1 == "level" {
    n++
    if ($2 != n) { print "level line " n " is for level " $2; bad = 1 }
    want = ($2 % 5 == 0) ? "challenge" : "normal"
    how = (want == "challenge") ? "timed_out" : "won"
    if ($3 != want || $4 != how) { print "level " $2 " was a " $3 " level that ended " $4 " (rules: " want ", " how ")"; bad = 1 }
    rss[n] = field($0, "rss_mb") + 0
  }
  END {
    if (n != levels) { print "played " n " levels, not " levels; bad = 1 }
    if (field(summary, "levels") != levels) { print "the summary counts " field(summary, "levels") " levels"; bad = 1 }
    if (field(summary, "won") + field(summary, "timed_out") != levels) { print "won + timed_out is not " levels; bad = 1 }
    if (field(summary, "timed_out") != int(levels / 5)) { print "timed_out is not " int(levels / 5); bad = 1 }
    if (field(summary, "final_level") != levels + 1) { print "the run did not stop at level " levels + 1; bad = 1 }
    if (n >= warmup && slack != "off" && rss[n] > rss[warmup] + slack) {
      printf "memory grew: %.1f MB at level %d, %.1f MB at level %d (allowed %s MB)\n", rss[warmup], warmup, rss[n], n, slack
      bad = 1
    }
    if (n >= warmup) printf "rss %.1f MB at level %d, %.1f MB at level %d\n", rss[warmup], warmup, rss[n], n
    exit bad
  }' "$data/out" >"$data/check" || fail "$(cat "$data/check")"

echo "soak: $levels levels, seed $seed, $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }') s"
cat "$data/check"
echo "$summary"
