#!/usr/bin/env bash
# Measures Pixel Shot's speed figures and prints them as one table (Markdown), with the machine and
# its load in the header:
#   - every benchmark of build/ps_bench (median of several repetitions; the slowest 1 % of the
#     timed iterations too, where a benchmark records them), and a second table of how the step,
#     the level build and a headless frame grow with their counts, each with its ratio to the naive
#     Box2D step measured in the same run: the worst-case fixed step, the
#     worst-case frame offscreen and (under Xvfb) in a real window, the level build of a full
#     32 x 32 tile, the settings store, tweens, weapons;
#   - start-up: the real binary in a window (under a private Xvfb when one can be started, else
#     headless), from the process's start to its first frame on screen (PIXELSHOT_FIRST_FRAME_REPORT);
#   - peak memory: VmHWM of a headless run through the first six levels (tests/e2e/level_loop.txt),
#     read from /proc just before it quits, after one drawn frame; and of the windowed game idling
#     on its home screen;
#   - the frame rate of the windowed game (loading screen, every frame drawn; home screen, nothing
#     changing) and the processor share an idle home screen takes for a few seconds.
#
# Usage: tools/perf_table.sh [BUILD_DIR]        (default: build; pixelshot and ps_bench are built there)
#   PERF_REPETITIONS=N   repetitions of each benchmark and start-up run (default 5)
#   PERF_IDLE_SECONDS=N  length of the idle measurement (default 5)
# Exit status 0 when every row was measured (whether or not its target was met), 1 when a figure
# could not be measured (the rows say which), 2 for bad arguments.
# Other work on the machine changes every figure: the header gives the load average before and after.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)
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
problems=()

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }
cpu_ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }  # user + system time of a process
isnum() { [[ "$1" =~ ^-?[0-9]+([.][0-9]+)?$ ]]; }

cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
cpus=$(grep -c '^processor' /proc/cpuinfo)
cores=$(lscpu -p=CORE,SOCKET 2>/dev/null | grep -v '^#' | sort -u | wc -l || true)
[ "${cores:-0}" -ge 1 ] || cores=$cpus
usable=$(nproc)
mem_gb=$(awk '/^MemTotal:/ {printf "%.0f", $2 / 1048576}' /proc/meminfo)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
if compgen -G "/dev/dri/renderD*" >/dev/null; then gpu="a GPU device"; else gpu="no GPU device: software GL"; fi

# ------------------------------------------------------------------------------------- display
# A private X server of its own, big enough for the 540 x 960 window at its full size.
display=""
if command -v Xvfb >/dev/null; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then display=":$n"; break; fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
fi
[ -n "$display" ] || problems+=("no Xvfb could be started (tools/deps.sh window installs it): the window rows are not measured")

# The window rows name the X11 video driver: an SDL_VIDEODRIVER=offscreen inherited from the caller
# (CI sets it for the tests) would open their windows offscreen and measure the wrong thing.

# ---------------------------------------------------------------------------------- benchmarks
# Every benchmark offscreen; the frame benchmarks again in a window on the private X server.
SDL_VIDEODRIVER=offscreen "$bench" --benchmark_repetitions="$reps" --benchmark_format=json \
  >"$work/bench.json" 2>"$work/bench.err" || { cat "$work/bench.err" >&2; exit 1; }
if [ -n "$display" ]; then
  DISPLAY=$display SDL_VIDEODRIVER=x11 PIXELSHOT_BENCH_WINDOW=1 "$bench" --benchmark_filter='^BM_RenderBusyFrame' \
    --benchmark_repetitions="$reps" --benchmark_format=json >"$work/bench_window.json" 2>"$work/bench_window.err" ||
    { cat "$work/bench_window.err" >&2; exit 1; }
else
  echo '{"benchmarks": []}' >"$work/bench_window.json"
fi

# Reads both result files. `figure NAME FIELD` prints one figure in ms (median over repetitions of
# the time; of the p99 counter; the largest of the max counters), `rows` the table rows of the
# benchmarks that have no target, `errors` each benchmark that failed.
bench_py() {
  "$py" - "$work/bench.json" "$work/bench_window.json" "$@" <<'PY'
import json, statistics, sys
offscreen, window, what = sys.argv[1], sys.argv[2], sys.argv[3:]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = {}
for tag, path in (("", offscreen), ("window:", window)):
    for b in json.load(open(path)).get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        runs.setdefault(tag + b["run_name"], []).append(b)

def ms(b):
    return b["real_time"] * scale[b["time_unit"]]

def figure(name, field):
    rs = [b for b in runs.get(name, []) if not b.get("error_occurred")]
    if not rs:
        return None
    if field == "time":
        return statistics.median(ms(b) for b in rs)
    if field == "p99":
        v = [b["p99_ms"] for b in rs if "p99_ms" in b]
        return statistics.median(v) if v else None
    if field == "max":
        v = [b["max_ms"] for b in rs if "max_ms" in b]
        return max(v) if v else None
    v = [b[field] for b in rs if field in b]
    return statistics.median(v) if v else None

def nice(v):
    if v >= 1:
        return f"{v:.2f} ms"
    if v >= 0.001:
        return f"{v * 1000:.1f} µs"
    return f"{v * 1e6:.0f} ns"

# What the benchmarks without a target measure (by name; a new benchmark shows under its own name).
about = [
    ("BM_FixedStep_Field/30", "fixed step: 1024 blocks + 30 projectiles"),
    ("BM_FixedStep_NaiveBox2D/300", "fixed step done with Box2D sensors alone, 300 projectiles (for comparison)"),
    ("BM_RenderBusyFrame", "busy frame without the HUD, offscreen"),
    ("BM_RenderIfChanged/moving:0", "unchanged frame: recorded, compared, not drawn"),
    ("BM_RenderIfChanged/moving:1", "busy frame recorded and drawn (recording's cost on top)"),
    ("BM_StoreReadCached", "store: one read, cached"),
    ("BM_StoreSetString", "store: one write (text)"),
    ("BM_StoreOpenClose", "store: open and close a 300-key progress file"),
    ("BM_StoreOpenSaveClose", "store: open, one write, close"),
    ("BM_StoreMemorySetGet", "store in memory: one write and read"),
    ("BM_TweenUpdateValues/1000", "tweens: one frame of 1000 value tweens"),
    ("BM_TweenUpdateTransforms/1000", "tweens: one frame of 1000 object moves"),
    ("BM_TweenUpdateSequences/250", "tweens: one frame of 250 sequences"),
    ("BM_TweenCreateAndFinish/1000", "tweens: 1000 made and run to the end"),
    ("BM_WeaponStreamFrame/1", "weapons: a frame of play, a stream of 1 bullet a frame"),
    ("BM_WeaponStreamFrame/4", "weapons: a frame of play, a stream of 4 bullets a frame"),
    ("BM_WeaponLightningRedraw/8", "weapons: lightning redrawn, 8 segments"),
    ("BM_WeaponLightningRedraw/14", "weapons: lightning redrawn, 14 segments"),
    ("BM_WeaponLightningRedraw/40", "weapons: lightning redrawn, 40 segments"),
]
# Benchmarks that have a row of their own with a target.
targeted = {"BM_FixedStep_Field/300", "BM_RenderBusyFrameWithHud", "BM_BuildFullTile/iterations:30",
            "BM_StoreSetInt/real_time", "BM_StoreReadUncached/real_time"}
# The scaling rows (their own table): figure, benchmark, the count it is measured at, what one unit
# is, and a goal in ms when there is one (p99: also the slowest 1 % at most this share of the reference).
REFERENCE = "BM_FixedStep_NaiveBox2D/300"
scaling = [
    ("fixed step, 1024 blocks", "BM_FixedStep_Field/30", 30, "projectile", None, None),
    ("fixed step, 1024 blocks", "BM_FixedStep_Field/300", 300, "projectile", 0.25, 0.01),
    ("fixed step, 1024 blocks", "BM_FixedStep_Field/1000", 1000, "projectile", 1.0, None),
    ("naive Box2D step (sensors), 1024 blocks", "BM_FixedStep_NaiveBox2D/30", 30, "projectile", None, None),
    ("naive Box2D step (sensors), 1024 blocks", REFERENCE, 300, "projectile", None, None),
    ("naive Box2D step (sensors), 1024 blocks", "BM_FixedStep_NaiveBox2D/1000", 1000, "projectile", None, None),
    ("level build (pool, place, colliders)", "BM_BuildTile/256/iterations:20", 256, "block", None, None),
    ("level build (pool, place, colliders)", "BM_BuildTile/1024/iterations:20", 1024, "block", 1.0, None),
    ("level build (pool, place, colliders)", "BM_BuildTile/4096/iterations:20", 4096, "block", 4.0, None),
    ("naive Box2D build (a body and a box each)", "BM_BuildNaiveBox2D/256", 256, "block", None, None),
    ("naive Box2D build (a body and a box each)", "BM_BuildNaiveBox2D/1024", 1024, "block", None, None),
    ("naive Box2D build (a body and a box each)", "BM_BuildNaiveBox2D/4096", 4096, "block", None, None),
    ("headless frame of the play, nothing fired", "BM_HeadlessFrame/392", 392, "block", 0.036, None),
    ("headless frame of the play, nothing fired", "BM_HeadlessFrame/1024", 1024, "block", None, None),
    ("headless frame of the play, nothing fired", "BM_HeadlessFrame/4096", 4096, "block", None, None),
]
targeted |= {name for _, name, *_ in scaling}

if what[0] == "figure":
    v = figure(what[1], what[2])
    print("" if v is None else f"{v:.6f}")
elif what[0] == "label":
    for b in runs.get(what[1], []):
        if b.get("label"):
            print(b["label"])
            break
elif what[0] == "errors":
    for name, rs in runs.items():
        for b in rs:
            if b.get("error_occurred"):
                print(f"{name}: {b.get('error_message', 'failed')}")
                break
elif what[0] == "scaling":
    ref = figure(REFERENCE, "time")
    print("| figure | count | measured | per unit | ratio to the naive step (300), same run | allocations | goal | met? |")
    print("|---|---|---|---|---|---|---|---|")
    for text, name, count, unit, goal, p99share in scaling:
        t = figure(name, "time")
        if t is None:
            print(f"| {text} | {count} | not measured | — | — | — | — | — |")
            continue
        p99 = figure(name, "p99")
        measured = nice(t) + (f" (p99 {nice(p99)})" if p99 is not None else "")
        ratio = f"{100 * t / ref:.2f} %" if ref else "—"
        if p99 is not None and ref:
            ratio += f" (p99 {100 * p99 / ref:.2f} %)"
        allocs = figure(name, "allocs")
        allocs = "—" if allocs is None else f"{allocs:.1f} a {'step' if 'Step' in name else 'frame'}"
        goals, met = [], []
        if goal is not None:
            goals.append(f"< {nice(goal)}")
            met.append(t < goal)
        if p99share is not None and p99 is not None and ref:
            goals.append(f"p99 ≤ {100 * p99share:.0f} % of the naive step")
            met.append(p99 <= p99share * ref)
        verdict = "—" if not met else ("yes" if all(met) else "NO")
        print(f"| {text} | {count} | {measured} | {nice(t / count)} a {unit} | {ratio} | {allocs} | "
              f"{', '.join(goals) or 'no goal'} | {verdict} |")
elif what[0] == "rows":
    known = dict(about)
    names = [n for n, _ in about if n in runs or n + "/real_time" in runs]
    names += sorted(n for n in runs if not n.startswith("window:") and n not in targeted and n not in known
                    and n.removesuffix("/real_time") not in known)
    for n in names:
        run = n if n in runs else n + "/real_time"
        t = figure(run, "time")
        text = known.get(n.removesuffix("/real_time"), n)
        extra = ""
        label = next((b.get("label") for b in runs[run] if b.get("label")), "")
        if run.startswith("BM_WeaponLaunchOne"):
            text = f"weapons: one {label or 'projectile'} launched"
        p99 = figure(run, "p99")
        if p99 is not None:
            extra = f" (p99 {nice(p99)})"
        measured = "failed" if t is None else nice(t) + extra
        print(f"| {text} | no target | {measured} | — |")
PY
}

errors=$(bench_py errors)
if [ -n "$errors" ]; then
  while IFS= read -r e; do problems+=("benchmark $e"); done <<<"$errors"
fi
step_ms=$(bench_py figure BM_FixedStep_Field/300 time)
step_p99=$(bench_py figure BM_FixedStep_Field/300 p99)
step_max=$(bench_py figure BM_FixedStep_Field/300 max)
step_enters=$(bench_py figure BM_FixedStep_Field/300 enters)
frame_ms=$(bench_py figure BM_RenderBusyFrameWithHud time)
frame_p99=$(bench_py figure BM_RenderBusyFrameWithHud p99)
wframe_ms=$(bench_py figure window:BM_RenderBusyFrameWithHud time)
wframe_p99=$(bench_py figure window:BM_RenderBusyFrameWithHud p99)
build_ms=$(bench_py figure BM_BuildFullTile/iterations:30 time)
write_ms=$(bench_py figure BM_StoreSetInt/real_time time)
read_ms=$(bench_py figure BM_StoreReadUncached/real_time time)
renderer=$(bench_py label BM_RenderBusyFrameWithHud)
other_rows=$(bench_py rows)
scaling_rows=$(bench_py scaling)

# -------------------------------------------------------------------------------------- start-up
# A fresh data folder each time (a first start: the store is created), the first frame, then quit.
start_where="headless, offscreen"
[ -n "$display" ] && start_where="window under Xvfb"
for i in $(seq "$reps"); do
  rm -rf "$work/start"
  if [ -n "$display" ]; then
    printf 'frames 1\nquit\n' | DISPLAY=$display SDL_VIDEODRIVER=x11 PIXELSHOT_FIRST_FRAME_REPORT=1 \
      "$game" --seed 1 --data-dir "$work/start" --script - >/dev/null 2>"$work/start.err" || true
  else
    PIXELSHOT_FIRST_FRAME_REPORT=1 "$game" --headless --seed 1 --data-dir "$work/start" --frames 1 \
      >/dev/null 2>"$work/start.err" || true
  fi
  sed -n 's/.*first frame presented \(-\?[0-9]*\) ms after the process started.*/\1/p' "$work/start.err"
done >"$work/start.ms"
start_runs=$(grep -c . "$work/start.ms" || true)
start_ms=$(grep -v '^-' "$work/start.ms" | median || true)
if [ -z "$start_ms" ]; then
  problems+=("start-up: the game did not report its first frame ($(tail -1 "$work/start.err"))")
elif [ "$start_runs" -lt "$reps" ]; then
  problems+=("start-up: only $start_runs of $reps runs reported their first frame")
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
  problems+=("peak memory: the level run stopped after $replies of $expect replies ($(tail -1 "$work/mem.err"))")
  peak_kb=""
fi
failed=$(grep -c '"ok":false' "$work/mem.out" || true)
levels=$(grep -o '"level":[0-9]*' "$work/mem.out" | tail -1 | cut -d: -f2)

# ------------------------------------------------------------------------------- window: pace
# The driver answers `frames N` after N frames, so the time between two answers is N frames of the
# windowed game's own pace: the loading screen (its bar moves: every frame is drawn) and the home
# screen once its entrance is over (nothing changes: no frame is drawn).
load_fps="" load_cpu="" home_fps="" home_cpu=""
if [ -n "$display" ]; then
  if DISPLAY=$display SDL_VIDEODRIVER=x11 "$py" - "$game" "$work/pace" "$hz" >"$work/pace.out" 2>"$work/pace.err" <<'PY'; then
import os, subprocess, sys, time
game, data, hz = sys.argv[1], sys.argv[2], int(sys.argv[3])
p = subprocess.Popen([game, "--seed", "1", "--data-dir", data, "--script", "-"], stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
p.stdin.write("frames 1\nframes 110\nwait 4\nframes 300\nquit\n")
p.stdin.flush()
def ticks():
    f = open(f"/proc/{p.pid}/stat").read().rsplit(")", 1)[1].split()
    return int(f[11]) + int(f[12])
marks = []
for line in p.stdout:
    if '"ok":true' not in line:
        sys.exit("the game answered " + line.strip())
    marks.append((time.monotonic(), ticks()))
    if len(marks) == 4:
        break
p.wait(timeout=30)
if len(marks) < 4:
    sys.exit("the windowed run stopped early")
(t0, c0), (t1, c1), (t2, c2), (t3, c3) = marks
print(f"{110 / (t1 - t0):.1f} {100 * (c1 - c0) / hz / (t1 - t0):.0f} {300 / (t3 - t2):.1f} {100 * (c3 - c2) / hz / (t3 - t2):.1f}")
PY
    read -r load_fps load_cpu home_fps home_cpu <"$work/pace.out"
  else
    problems+=("window pace: $(tail -1 "$work/pace.err")")
  fi
fi

# ----------------------------------------------------------------------------------------- idle
# The game as a player starts it (no script): after loading and the home screen's entrance, its
# processor share and the X server's for a few seconds, and its peak memory.
idle="" xvfb_idle="" wpeak_kb=""
if [ -n "$display" ]; then
  DISPLAY=$display SDL_VIDEODRIVER=x11 "$game" --seed 1 --data-dir "$work/idle" >/dev/null 2>"$work/idle.err" &
  game_pid=$!
  sleep 4  # loading (2 s) and the home screen settling
  if kill -0 "$game_pid" 2>/dev/null; then
    g0=$(cpu_ticks "$game_pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s%N)
    sleep "$idle_seconds"
    g1=$(cpu_ticks "$game_pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s%N)
    idle=$(awk -v d=$((g1 - g0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.1f", 100 * d / hz / (ns / 1e9)}')
    xvfb_idle=$(awk -v d=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.1f", 100 * d / hz / (ns / 1e9)}')
    wpeak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null || true)
  else
    problems+=("idle: the windowed game ended early ($(tail -1 "$work/idle.err"))")
  fi
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" || true
  game_pid=""
fi

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------------------------------------------------------------------------------------- table
fmt() { awk -v v="$1" -v d="$2" 'BEGIN {printf "%.*f", d, v}'; }
# met VALUE TARGET [TAIL]: "yes" below the target, "NO" at or above it; with TAIL (the p99), a
# "yes" whose slow tail reaches the target says so.
met() {
  if ! isnum "$1"; then echo "—"; return; fi
  awk -v v="$1" -v t="$2" -v p="${3:-}" 'BEGIN {
    if (v >= t) print "NO"; else if (p != "" && p + 0 >= t) print "yes (p99 is not)"; else print "yes" }'
}
# A time in ms with its p99, or why there is none.
timed() {
  if ! isnum "$1"; then echo "not measured"; return; fi
  local s
  s="$(fmt "$1" "$3") ms"
  isnum "${2:-}" && s="$s (p99 $(fmt "$2" "$3"))"
  echo "$s"
}
# The pace of a window: about the display's 60 Hz; the pacer lets a frame that took 90 % of a
# period through unpadded, so up to 66.7 fps is still paced, and far below 60 is not keeping up.
paced() {
  if ! isnum "$1"; then echo "—"; return; fi
  awk -v v="$1" 'BEGIN { if (v > 66.7) print "NO (not capped)"; else if (v < 54) print "NO (too slow)"; else print "yes" }'
}
mb() { isnum "$1" && awk -v k="$1" 'BEGIN {printf "%.1f MB", k / 1024}' || echo "not measured"; }
mbv() { isnum "$1" && awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}' || echo ""; }

echo "Pixel Shot $(sed -n 's/^project(PixelShot VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"), $started"
echo "Machine: $cpu, $cpus logical processors on $cores cores, nproc $usable, ${mem_gb} GB; $gpu (renderer: ${renderer:-unknown})"
echo "Load average (1, 5, 15 min): $load_before before, $load_after after"
echo "Benchmarks: median of $reps repetitions (p99: of each repetition's timed iterations); start-up: median of $reps runs ($start_where)"
echo
echo "| figure | target | measured | met? |"
echo "|---|---|---|---|"
echo "| fixed step: 1024 blocks + 300 projectiles ($(fmt "${step_enters:-0}" 0) blocks met a step; slowest $(fmt "${step_max:-0}" 3) ms) | < 1 ms | $(timed "$step_ms" "$step_p99" 3) | $(met "$step_ms" 1 "$step_p99") |"
echo "| worst-case frame, offscreen (1024 blocks, 500 projectiles and debris, HUD) | < 8 ms | $(timed "$frame_ms" "$frame_p99" 2) | $(met "$frame_ms" 8 "$frame_p99") |"
if [ -n "$display" ]; then
  echo "| worst-case frame, 540 x 960 window under Xvfb (the same frame) | < 8 ms | $(timed "$wframe_ms" "$wframe_p99" 2) | $(met "$wframe_ms" 8 "$wframe_p99") |"
else
  echo "| worst-case frame, 540 x 960 window under Xvfb | < 8 ms | not measured (no Xvfb) | — |"
fi
echo "| level build: 32 x 32 fully opaque tile (1024 blocks with colliders) | < 2 ms | $(timed "$build_ms" "" 2) | $(met "$build_ms" 2) |"
echo "| start-up to the first frame on screen ($start_where) | < 300 ms | ${start_ms:-not measured}${start_ms:+ ms} | $(met "${start_ms:-}" 300) |"
echo "| peak memory (VmHWM), headless through the level loop to level ${levels:-?} | < 150 MB | $(mb "$peak_kb") | $(met "$(mbv "$peak_kb")" 150) |"
if [ -n "$display" ]; then
  echo "| peak memory (VmHWM), window under Xvfb, home screen | < 150 MB | $(mb "$wpeak_kb") | $(met "$(mbv "$wpeak_kb")" 150) |"
  echo "| idle home screen, window under Xvfb ($idle_seconds s): processor share | < 10 % of a core | ${idle:-not measured}${idle:+ % (X server ${xvfb_idle} %)} | $(met "${idle:-}" 10) |"
  echo "| frame rate, window under Xvfb: idle home screen (no frame drawn) | capped at 60 fps | ${home_fps:-not measured}${home_fps:+ fps, ${home_cpu} % of a core} | $(paced "${home_fps:-}") |"
  echo "| frame rate, window under Xvfb: loading screen (every frame drawn) | capped at 60 fps | ${load_fps:-not measured}${load_fps:+ fps, ${load_cpu} % of a core} | $(paced "${load_fps:-}") |"
else
  echo "| idle home screen, frame rate and window memory | see notes | not measured (no Xvfb) | — |"
fi
echo "| store: one write (int) | no target | $(isnum "$write_ms" && awk -v v="$write_ms" 'BEGIN {printf "%.1f µs", v * 1000}' || echo "not measured") | — |"
echo "| store: one read, not cached | no target | $(isnum "$read_ms" && awk -v v="$read_ms" 'BEGIN {printf "%.1f µs", v * 1000}' || echo "not measured") | — |"
echo "$other_rows"
echo
echo "How costs grow (the same run; the naive step of 300 projectiles is the yardstick of the machine's speed):"
echo
echo "$scaling_rows"
if [ "${failed:-0}" -gt 0 ]; then
  echo
  echo "Note: $failed driver commands of the level run answered an error (see tests/e2e/level_loop.txt)."
fi
for v in step_ms frame_ms build_ms write_ms read_ms; do
  isnum "${!v}" || problems+=("no figure for $v (see the benchmark errors above)")
done
if [ ${#problems[@]} -gt 0 ]; then
  printf 'perf_table: %s\n' "${problems[@]}" >&2
  exit 1
fi
