#!/usr/bin/env bash
# Measures Pixel Shot's speed figures and prints them as one table (Markdown), with the machine and
# its load in the header:
#   - the benchmarks of build/ps_bench (median of several repetitions): the worst-case fixed step,
#     the worst-case offscreen frame, the level build of a full 32 x 32 tile, settings-store operations;
#   - start-up: the real binary in a window (under a private Xvfb when one can be started, else
#     headless), from the process's start to its first frame on screen (PIXELSHOT_FIRST_FRAME_REPORT);
#   - peak memory: VmHWM of a headless run through the first six levels (tests/e2e/level_loop.txt),
#     read from /proc just before it quits, after one drawn frame;
#   - an idle home screen in a window under Xvfb: the processor share the game takes for a few seconds.
#
# Usage: tools/perf_table.sh [BUILD_DIR]        (default: build; pixelshot and ps_bench are built there)
#   PERF_REPETITIONS=N   repetitions of each benchmark and start-up run (default 5)
#   PERF_IDLE_SECONDS=N  length of the idle measurement (default 5)
# Other work on the machine changes every figure: the header gives the load average before and after.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${PERF_REPETITIONS:-5}
idle_seconds=${PERF_IDLE_SECONDS:-5}
case "$reps$idle_seconds" in *[!0-9]*) echo "perf_table: PERF_REPETITIONS and PERF_IDLE_SECONDS take whole numbers" >&2; exit 2 ;; esac
[ "$reps" -ge 1 ] && [ "$idle_seconds" -ge 1 ] || { echo "perf_table: counts must be at least 1" >&2; exit 2; }
py=/usr/bin/python3
[ -x "$py" ] || py=python3

game=$build/pixelshot
bench=$build/ps_bench

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
fi
cmake --build "$build" -j4 --target pixelshot ps_bench >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
hz=$(getconf CLK_TCK)

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system time of a process

cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
cores=$(nproc)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

# ---------------------------------------------------------------------------------- benchmarks
SDL_VIDEODRIVER=offscreen "$bench" \
  --benchmark_filter='^BM_(FixedStep_Field/300|RenderBusyFrameWithHud|BuildFullTile|StoreSetInt|StoreReadUncached)' \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=json \
  >"$work/bench.json" 2>"$work/bench.err" || { cat "$work/bench.err" >&2; exit 1; }
# "NAME unit" -> the median in that unit (ms or us), and the frame benchmark's renderer.
bench_figure() {
  "$py" - "$work/bench.json" "$1" "$2" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median" and b["run_name"].startswith(sys.argv[2]):
        ms = b["real_time"] * scale[b["time_unit"]]
        print(ms if sys.argv[3] == "ms" else ms * 1000)
        break
PY
}
bench_label() {
  "$py" - "$work/bench.json" "$1" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["run_name"].startswith(sys.argv[2]) and b.get("label"):
        print(b["label"]); break
PY
}
step_ms=$(bench_figure BM_FixedStep_Field/300 ms)
frame_ms=$(bench_figure BM_RenderBusyFrameWithHud ms)
build_ms=$(bench_figure BM_BuildFullTile ms)
write_us=$(bench_figure BM_StoreSetInt us)
read_us=$(bench_figure BM_StoreReadUncached us)
renderer=$(bench_label BM_RenderBusyFrameWithHud)
if compgen -G "/dev/dri/renderD*" >/dev/null; then gpu="a GPU device"; else gpu="no GPU device: software GL"; fi

# ------------------------------------------------------------------------------------- display
display=""
if command -v Xvfb >/dev/null; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then display=":$n"; break; fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
fi

# -------------------------------------------------------------------------------------- start-up
# A fresh data folder each time (a first start: the store is created), the first frame, then quit.
start_where="headless, offscreen"
[ -n "$display" ] && start_where="window under Xvfb"
for i in $(seq "$reps"); do
  rm -rf "$work/start"
  if [ -n "$display" ]; then
    printf 'frames 1\nquit\n' | DISPLAY=$display PIXELSHOT_FIRST_FRAME_REPORT=1 \
      "$game" --seed 1 --data-dir "$work/start" --script - >/dev/null 2>"$work/start.err" || true
  else
    PIXELSHOT_FIRST_FRAME_REPORT=1 "$game" --headless --seed 1 --data-dir "$work/start" --frames 1 \
      >/dev/null 2>"$work/start.err" || true
  fi
  sed -n 's/.*first frame presented \(-\?[0-9]*\) ms after the process started.*/\1/p' "$work/start.err"
done >"$work/start.ms"
start_ms=$(median <"$work/start.ms")
if [ -z "$start_ms" ]; then
  echo "perf_table: the game did not report its first frame:" >&2
  cat "$work/start.err" >&2
  exit 1
fi

# ---------------------------------------------------------------------------------- peak memory
# The level loop without its last quit, one drawn frame, then VmHWM while the game waits for more.
loop=$root/tests/e2e/level_loop.txt
mkfifo "$work/in"
"$game" --headless --seed 1 --data-dir "$work/mem" --script - <"$work/in" >"$work/mem.out" 2>"$work/mem.err" &
game_pid=$!
exec 7>"$work/in"
grep -v -E '^\s*quit\s*$' "$loop" >&7
echo "screenshot $work/mem.png" >&7
expect=$(( $(grep -c -v -E '^\s*(#|$|quit\s*$)' "$loop") + 1 ))
for _ in $(seq 1200); do
  [ "$(wc -l <"$work/mem.out")" -ge "$expect" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
replies=$(wc -l <"$work/mem.out")
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null || true)
echo quit >&7
exec 7>&-
wait "$game_pid" || true
game_pid=""
if [ -z "$peak_kb" ] || [ "$replies" -lt "$expect" ]; then
  echo "perf_table: the level run stopped after $replies of $expect replies:" >&2
  tail -5 "$work/mem.err" >&2
  exit 1
fi
failed=$(grep -c '"ok":false' "$work/mem.out" || true)
levels=$(grep -o '"level":[0-9]*' "$work/mem.out" | tail -1 | cut -d: -f2)

# ----------------------------------------------------------------------------------------- idle
idle="" xvfb_idle=""
if [ -n "$display" ]; then
  DISPLAY=$display "$game" --seed 1 --data-dir "$work/idle" >/dev/null 2>"$work/idle.err" &
  game_pid=$!
  sleep 4  # loading (2 s) and the home screen settling
  if kill -0 "$game_pid" 2>/dev/null; then
    g0=$(cpu_ticks "$game_pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s%N)
    sleep "$idle_seconds"
    g1=$(cpu_ticks "$game_pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s%N)
    idle=$(awk -v d=$((g1 - g0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.1f", 100 * d / hz / (ns / 1e9)}')
    xvfb_idle=$(awk -v d=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.1f", 100 * d / hz / (ns / 1e9)}')
  fi
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" || true
  game_pid=""
fi

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------------------------------------------------------------------------------------- table
met() { awk -v v="$1" -v t="$2" 'BEGIN {print (v < t) ? "yes" : "NO"}'; }
fmt() { awk -v v="$1" -v d="$2" 'BEGIN {printf "%.*f", d, v}'; }
peak_mb=$(awk -v k="$peak_kb" 'BEGIN {printf "%.1f", k / 1024}')

echo "Pixel Shot $(sed -n 's/^project(PixelShot VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"), $started"
echo "Machine: $cpu, $cores cores, $gpu (renderer: ${renderer:-unknown})"
echo "Load average (1, 5, 15 min): $load_before before, $load_after after"
echo "Benchmarks: median of $reps repetitions; start-up: median of $reps runs ($start_where)"
echo
echo "| figure | target | measured | met? |"
echo "|---|---|---|---|"
echo "| fixed step: 1024 blocks + 300 projectiles | < 1 ms | $(fmt "$step_ms" 3) ms | $(met "$step_ms" 1) |"
echo "| worst-case frame, offscreen (blocks, projectiles, debris, HUD) | < 8 ms | $(fmt "$frame_ms" 2) ms | $(met "$frame_ms" 8) |"
echo "| level build: 32 x 32 fully opaque tile | < 2 ms | $(fmt "$build_ms" 2) ms | $(met "$build_ms" 2) |"
echo "| store: one write (int) | no target | $(fmt "$write_us" 1) µs | — |"
echo "| store: one read, not cached | no target | $(fmt "$read_us" 1) µs | — |"
echo "| start-up to the first frame | < 300 ms | $start_ms ms | $(met "$start_ms" 300) |"
echo "| peak memory (VmHWM), headless to level ${levels:-?} | < 150 MB | $peak_mb MB | $(met "$peak_mb" 150) |"
if [ -n "$idle" ]; then
  echo "| idle home screen, window under Xvfb ($idle_seconds s) | < 10 % of a core | $idle % (X server $xvfb_idle %) | $(met "$idle" 10) |"
else
  echo "| idle home screen, window under Xvfb | < 10 % of a core | not measured (no Xvfb) | — |"
fi
if [ "$failed" -gt 0 ]; then
  echo
  echo "Note: $failed driver commands of the level run answered an error (see tests/e2e/level_loop.txt)."
fi
