#!/usr/bin/env bash
# Kill safety: the game plays by itself and is killed with SIGKILL at a random moment, KILLS times,
# each time started again on the same data folder. The run prints "stored gold=G keys=K weapons=W
# level=L" after every frame that changed one of these, read back from the store, so its last such
# line before a kill is what was reported as stored. The next start prints what the store holds
# before anything runs. Between the two, only what the game's rules allow may differ:
#   gold     never less (a run that plays by itself spends none);
#   weapons  every reported weapon still owned;
#   level    the same or the next one (a level's end, or a challenge level skipped at start);
#   keys     never fewer, except one fewer: a key-chest visit spends its keys one chest at a time.
# And every start must open the store: no "settings store:" complaint in its log, no file moved aside.
# A last run from the same folder plays two levels to their end and must exit with status 0.
# Usage: kill_safety.sh BINARY [KILLS=40] [SEED=1] [MAX_DELAY_MS=900]
set -euo pipefail
bin=$1 kills=${2:-40} seed=${3:-1} maxDelay=${4:-900}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$work/profile
RANDOM=$seed

# Compares two stored lines by the rules above; prints what broke them.
check() {
  awk -v before="$1" -v after="$2" '
    function parse(line, into,   n, i, kv, eq) {
      n = split(line, kv, " ")
      for (i = 2; i <= n; i++) { eq = index(kv[i], "="); into[substr(kv[i], 1, eq - 1)] = substr(kv[i], eq + 1) }
    }
    BEGIN {
      parse(before, a); parse(after, b); bad = 0
      if (b["gold"] + 0 < a["gold"] + 0) { print "gold went from " a["gold"] " to " b["gold"]; bad = 1 }
      if (b["level"] + 0 < a["level"] + 0 || b["level"] + 0 > a["level"] + 1) {
        print "the level went from " a["level"] " to " b["level"]; bad = 1
      }
      if (b["keys"] + 0 < a["keys"] - 1) {
        print "the keys went from " a["keys"] " to " b["keys"]; bad = 1
      }
      nw = split(a["weapons"], w, ",")
      split(b["weapons"], v, ","); for (i in v) has[v[i]] = 1
      for (i = 1; i <= nw; i++) if (w[i] != "-" && !(w[i] in has)) { print "weapon " w[i] " was lost"; bad = 1 }
      exit bad
    }'
}

# On a busy machine a start takes longer before it stores anything, and kills that all land before
# that compare nothing: one timed start first, and the delays reach at least twice as far as it took
# to store its first change.
calib=$work/calibration
"$bin" --headless --seed "$seed" --data-dir "$calib" --autoplay --progress-lines >"$calib.out" 2>/dev/null &
pid=$!
t0=$(date +%s%N)
while kill -0 "$pid" 2>/dev/null && [ "$(grep -c '^stored ' "$calib.out" 2>/dev/null || true)" -lt 2 ] &&
  [ $(($(date +%s%N) - t0)) -lt 20000000000 ]; do
  sleep 0.02
done
firstChangeMs=$((($(date +%s%N) - t0) / 1000000))
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ $((firstChangeMs * 2)) -gt "$maxDelay" ] && maxDelay=$((firstChangeMs * 2))
echo "a start stored its first change after $firstChangeMs ms: kills within $((30 + maxDelay)) ms"

# A machine that slows down after the timed start (other work beginning) would leave too few kills that
# compare anything: each run killed before it stored a change stretches the delays by a quarter, and
# more kills follow (up to three times as many) until a quarter of them have compared something.
survived=0 reported=0 lastStored=""
i=0
while ((i < kills || (reported * 4 < kills && i < kills * 3))); do
  i=$((i + 1))
  out=$work/run$i.out err=$work/run$i.err
  "$bin" --headless --seed $((seed + i)) --data-dir "$data" --autoplay --progress-lines >"$out" 2>"$err" &
  pid=$!
  delay=$((30 + RANDOM % maxDelay))
  sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  set +e
  wait "$pid"
  status=$?
  set -e
  if [ "$status" -ne 137 ]; then
    echo "kill $i: the run ended by itself (status $status) before the kill at $delay ms"
    grep -v -e '发射' "$err" | tail -n 10
    exit 1
  fi
  first=$(grep -m 1 '^stored ' "$out" || true)
  if grep -q 'settings store:' "$err"; then
    echo "kill $i: the store did not open cleanly:"; grep 'settings store:' "$err"; exit 1
  fi
  if compgen -G "$data/*corrupt*" >/dev/null; then
    echo "kill $i: a damaged store was moved aside: $(ls "$data")"; exit 1
  fi
  if [ -n "$lastStored" ] && [ -n "$first" ]; then
    if ! why=$(check "$lastStored" "$first"); then
      echo "kill $i: after \"$lastStored\" the store held \"$first\": $why"
      exit 1
    fi
  fi
  last=$(grep '^stored ' "$out" | tail -n 1 || true)
  lines=$(grep -c '^stored ' "$out" || true)
  if [ "$lines" -gt 1 ]; then
    reported=$((reported + 1))
  elif [ "$maxDelay" -lt 20000 ]; then
    maxDelay=$((maxDelay + maxDelay / 4))
  fi
  [ -n "$last" ] && lastStored=$last
  survived=$((survived + 1))
  echo "kill $i at $delay ms: ${last:-nothing reported yet}"
done

# A last run from the same folder: it opens the store, finds what was reported, and plays on.
set +e
"$bin" --headless --seed $((seed + kills + 1)) --data-dir "$data" --autoplay --levels 2 --progress-lines \
  >"$work/final.out" 2>"$work/final.err"
status=$?
set -e
first=$(grep -m 1 '^stored ' "$work/final.out" || true)
if [ "$status" -ne 0 ]; then
  echo "the last run ended with status $status"; grep -v -e '发射' "$work/final.err" | tail -n 10; exit 1
fi
if [ -n "$lastStored" ] && ! why=$(check "$lastStored" "$first"); then
  echo "last run: after \"$lastStored\" the store held \"$first\": $why"; exit 1
fi
echo "kills survived: $survived of $i ($reported runs stored progress before their kill)"
# Kills that all land before anything is stored check nothing: at least a quarter of the asked-for
# number must have stored progress to be compared with what the next start finds.
if [ $((reported * 4)) -lt "$kills" ]; then
  echo "only $reported of $i runs stored progress before their kill: the delays are too short for this build"
  exit 1
fi
tail -n 1 "$work/final.out"
