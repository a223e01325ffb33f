#!/usr/bin/env bash
# Measures Pixel Shot's speed figures and prints them as one table (Markdown), with the machine and
# its load in the header:
#   - every benchmark of build/ps_bench (median of several repetitions; the slowest 1 % of the
#     timed iterations too, where a benchmark records them), and a second table of how the step,
#     the level build and a headless frame grow with their counts, each with its ratio to the naive
#     Box2D step measured in the same run, and the fixed steps held to the hand-written engine of
#     bench/hand_engine.h in the same run: the worst-case fixed step, the
#     worst-case frame offscreen and (under Xvfb) in a real window, the level build of a full
#     32 x 32 tile, the settings store, tweens, weapons;
#   - instructions a fixed step (when valgrind is installed): each step benchmark run alone under
#     callgrind, counting only inside its step function, the total divided by its steps;
#   - start-up: the real binary in a window (under a private Xvfb when one can be started, else
#     headless), from the process's start to its first frame on screen and to its home screen
#     (PIXELSHOT_FIRST_FRAME_REPORT), and beside it, in turns, a plain SDL and GL window's first frame (build/ps_first_frame), both
#     also timed from outside: from just before the process is started to its report's arrival;
#   - peak memory: VmHWM of a headless run through the first six levels (tests/e2e/level_loop.txt),
#     read from /proc just before it quits, after one drawn frame; and of the windowed game idling
#     on its home screen;
#   - the frame rate of the windowed game (loading screen, every frame drawn; home screen, nothing
#     changing) and the processor share an idle home screen takes for a few seconds.
#
# Usage: tools/perf_table.sh [BUILD_DIR]        (default: build; pixelshot and ps_bench are built there)
#   PERF_REPETITIONS=N   repetitions of each benchmark and start-up run (default 5)
#   PERF_IDLE_SECONDS=N  length of the idle measurement (default 5)
#   PERF_COUNT_INSTRUCTIONS=0  leaves out the instruction counts (a minute or so under callgrind)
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
plain=$build/ps_first_frame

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
cmake --build "$build" -j4 --target pixelshot ps_bench ps_first_frame >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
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

# ---------------------------------------------------------------------------- instruction counts
# Each fixed-step benchmark alone under callgrind, collecting only inside its step function
# (bench/physics_bench.cpp: FieldStep, HandStep, NaiveStep); its `calls` counter is how many steps
# that took in all the benchmark's runs. One figure per benchmark, in instructions a step.
echo '{}' >"$work/instructions.json"
counted=""
if [ "${PERF_COUNT_INSTRUCTIONS:-1}" != 0 ] && command -v valgrind >/dev/null; then
  for bench_case in FieldStep:BM_FixedStep_Field/30 FieldStep:BM_FixedStep_Field/300 FieldStep:BM_FixedStep_Field/1000 \
    HandStep:BM_FixedStep_HandWritten/30 HandStep:BM_FixedStep_HandWritten/300 HandStep:BM_FixedStep_HandWritten/1000 \
    NaiveStep:BM_FixedStep_NaiveBox2D/300; do
    fn=${bench_case%%:*} name=${bench_case#*:}
    out=$work/callgrind.$fn.${name##*/}
    if SDL_VIDEODRIVER=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*${fn}*" \
      "$bench" --benchmark_filter="^${name}\$" --benchmark_min_time=0.3 --benchmark_format=json >"$out.json" 2>"$out.err"; then
      "$py" - "$work/instructions.json" "$name" "$out" "$out.json" <<'PY' || problems+=("instructions: $name not counted")
import json, sys
table, name, counts, result = sys.argv[1:]
steps = json.load(open(result))["benchmarks"][0]["calls"]
total = next(int(l.split()[1]) for l in open(counts) if l.startswith("totals:"))
figures = json.load(open(table))
figures[name] = total / steps
json.dump(figures, open(table, "w"))
PY
    else
      problems+=("instructions: callgrind failed on $name ($(tail -1 "$out.err"))")
    fi
  done
  counted="callgrind"
fi

# Reads both result files. `figure NAME FIELD` prints one figure in ms (median over repetitions of
# the time; of the p99 counter; the largest of the max counters), `rows` the table rows of the
# benchmarks that have no target, `errors` each benchmark that failed.
bench_py() {
  "$py" - "$work/bench.json" "$work/bench_window.json" "$work/instructions.json" "$@" <<'PY'
import json, statistics, sys
offscreen, window, what = sys.argv[1], sys.argv[2], sys.argv[4:]
instructions = json.load(open(sys.argv[3]))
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
# is, and its goals: ("ms", x) below x ms; ("p99", share) the slowest 1 % at most this share of the
# reference; ("vs", other, factor[, what]) at most factor times the other row in the same run (the
# hand-written engine's, or `what`); ("instr", n)
# at most n instructions a step.
REFERENCE = "BM_FixedStep_NaiveBox2D/300"
HAND = "BM_FixedStep_HandWritten/"
scaling = [
    ("fixed step, 1024 blocks", "BM_FixedStep_Field/30", 30, "projectile", []),
    ("fixed step, 1024 blocks", "BM_FixedStep_Field/300", 300, "projectile",
     [("ms", 0.25), ("p99", 0.01), ("vs", HAND + "300", 1.0), ("instr", 0.84e6)]),
    ("fixed step, 1024 blocks", "BM_FixedStep_Field/1000", 1000, "projectile", [("ms", 1.0), ("vs", HAND + "1000", 1.0)]),
    ("hand-written engine's step (bench/hand_engine.h), 1024 blocks", HAND + "30", 30, "projectile", []),
    ("hand-written engine's step (bench/hand_engine.h), 1024 blocks", HAND + "300", 300, "projectile", []),
    ("hand-written engine's step (bench/hand_engine.h), 1024 blocks", HAND + "1000", 1000, "projectile", []),
    ("naive Box2D step (sensors), 1024 blocks", "BM_FixedStep_NaiveBox2D/30", 30, "projectile", []),
    ("naive Box2D step (sensors), 1024 blocks", REFERENCE, 300, "projectile", []),
    ("naive Box2D step (sensors), 1024 blocks", "BM_FixedStep_NaiveBox2D/1000", 1000, "projectile", []),
    ("level build (pool, place, colliders)", "BM_BuildTile/256/iterations:20", 256, "block", []),
    ("level build (pool, place, colliders)", "BM_BuildTile/1024/iterations:20", 1024, "block", [("ms", 1.0)]),
    ("level build (pool, place, colliders)", "BM_BuildTile/4096/iterations:20", 4096, "block",
     [("ms", 4.0), ("vs", "BM_BuildTile/1024/iterations:20", 4.5, "the build of 1024")]),
    ("naive Box2D build (a body and a box each)", "BM_BuildNaiveBox2D/256", 256, "block", []),
    ("naive Box2D build (a body and a box each)", "BM_BuildNaiveBox2D/1024", 1024, "block", []),
    ("naive Box2D build (a body and a box each)", "BM_BuildNaiveBox2D/4096", 4096, "block", []),
    ("headless frame of the play, nothing fired", "BM_HeadlessFrame/392", 392, "block", [("ms", 0.036)]),
    ("headless frame of the play, nothing fired", "BM_HeadlessFrame/1024", 1024, "block", []),
    ("headless frame of the play, nothing fired", "BM_HeadlessFrame/4096", 4096, "block", []),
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
    def count_text(n):
        return f"{n / 1e6:.2f} M" if n >= 1e5 else f"{n / 1e3:.1f} k"

    print("| figure | count | measured | instructions a step | per unit | ratio to the naive step (300), same run "
          "| allocations | goal | met? |")
    print("|---|---|---|---|---|---|---|---|---|")
    for text, name, count, unit, goals in scaling:
        t = figure(name, "time")
        if t is None:
            print(f"| {text} | {count} | not measured | — | — | — | — | — | — |")
            continue
        p99 = figure(name, "p99")
        measured = nice(t) + (f" (p99 {nice(p99)})" if p99 is not None else "")
        ratio = f"{100 * t / ref:.2f} %" if ref else "—"
        if p99 is not None and ref:
            ratio += f" (p99 {100 * p99 / ref:.2f} %)"
        allocs = figure(name, "allocs")
        allocs = "—" if allocs is None else f"{allocs:.1f} a {'step' if 'Step' in name else 'frame'}"
        n = instructions.get(name)
        counted = "—" if n is None else count_text(n)
        checks = []  # each goal's text and whether it was met (None: not measured)
        for g in goals:
            if g[0] == "ms":
                checks.append((f"< {nice(g[1])}", t < g[1]))
            elif g[0] == "p99" and ref:
                checks.append((f"p99 ≤ {100 * g[1]:.0f} % of the naive step", None if p99 is None else p99 <= g[1] * ref))
            elif g[0] == "vs":
                other = figure(g[1], "time")
                bound = None if other is None else g[2] * other
                if g[1].startswith(HAND):
                    goal_text = "≤ the hand-written engine's"
                else:
                    goal_text = f"≤ {g[2]:g} × {g[3]}"
                goal_text += f" ({nice(bound)})" if bound is not None else " (not measured)"
                checks.append((goal_text, None if bound is None else t <= bound))
            elif g[0] == "instr":
                checks.append((f"≤ {count_text(g[1])} instructions", None if n is None else n <= g[1]))
        texts = [c[0] for c in checks]
        judged = [c for c in checks if c[1] is not None]
        missed = [c[0] for c in judged if not c[1]]
        verdict = "—" if not judged else ("yes" if not missed else "NO (" + "; ".join(missed) + ")")
        print(f"| {text} | {count} | {measured} | {counted} | {nice(t / count)} a {unit} | {ratio} | {allocs} | "
              f"{', '.join(texts) or 'no goal'} | {verdict} |")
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
# A fresh data folder each time (a first start: the store is created), the game as a player starts it
# until it reports its home screen (after the loading bar), then stopped; in a window, each run of the
# game followed by a run of the plain window (ps_first_frame), so that both meet the same machine.
# Each reports its first frame itself (ms since its process started, in the kernel's clock ticks);
# both are also timed from outside, from just before the process is started to the arrival of that
# report, which the ratio row uses. The game reports when its home screen was ready too.
start_where="headless, offscreen"
[ -n "$display" ] && start_where="window under Xvfb"
if ! "$py" - "$game" "$plain" "$work" "$reps" "${display:-}" >"$work/start.txt" 2>"$work/start.err" <<'PY'; then
import os, re, shutil, signal, subprocess, sys, threading, time
game, plain, work, reps, display = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
report = re.compile(r"first frame presented (-?[0-9]+) ms after the process started")
home_report = re.compile(r"home screen ready (-?[0-9]+) ms after the process started")

def run(cmd, env, until_home):
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True)
    # A game that never reports its home screen is stopped after 30 s.
    timer = threading.Timer(30, p.kill)
    timer.start()
    own = outside = home = None
    last = ""
    for line in p.stderr:
        last = line.strip() or last
        m = report.search(line)
        if m and own is None:
            outside = 1000 * (time.monotonic() - t0)
            own = int(m.group(1))
        m = home_report.search(line)
        if m and home is None:
            home = int(m.group(1))
            if until_home:
                p.send_signal(signal.SIGTERM)
    p.wait()
    timer.cancel()
    return own, outside, home, last

def dash(v, form="{}"):
    return form.format(v) if v is not None else "-"

base = dict(os.environ)
for i in range(reps):
    data = os.path.join(work, "start")
    shutil.rmtree(data, ignore_errors=True)
    if display:
        env = dict(base, DISPLAY=display, SDL_VIDEODRIVER="x11", PIXELSHOT_FIRST_FRAME_REPORT="1")
        own, outside, home, last = run([game, "--seed", "1", "--data-dir", data], env, True)
    else:
        env = dict(base, PIXELSHOT_FIRST_FRAME_REPORT="1")
        own, outside, home, last = run([game, "--headless", "--seed", "1", "--data-dir", data, "--frames", "200"], env,
                                       False)
    print("game", dash(own), dash(outside, "{:.1f}"), dash(home), last, sep="\t")
    if display and os.access(plain, os.X_OK):
        own, outside, _, last = run([plain], dict(base, DISPLAY=display, SDL_VIDEODRIVER="x11"), False)
        print("plain", dash(own), dash(outside, "{:.1f}"), "-", last, sep="\t")
PY
  problems+=("start-up: $(tail -1 "$work/start.err")")
fi
figures() { awk -F'\t' -v who="$1" -v col="$2" '$1 == who && $col != "-" && $col !~ /^-/ {print $col}' "$work/start.txt"; }
start_runs=$(figures game 2 | grep -c . || true)
start_ms=$(figures game 2 | median || true)
start_out=$(figures game 3 | median || true)
home_ms=$(figures game 4 | median || true)
plain_ms=$(figures plain 2 | median || true)
plain_out=$(figures plain 3 | median || true)
plain_runs=$(figures plain 3 | grep -c . || true)
if [ -z "$start_ms" ]; then
  problems+=("start-up: the game did not report its first frame ($(awk -F'\t' '$1 == "game" {l = $5} END {print l}' "$work/start.txt"))")
elif [ "$start_runs" -lt "$reps" ]; then
  problems+=("start-up: only $start_runs of $reps runs reported their first frame")
fi
if [ -z "$home_ms" ]; then
  problems+=("start-up: the game did not report its home screen ($(awk -F'\t' '$1 == "game" {l = $5} END {print l}' "$work/start.txt"))")
fi
if [ -n "$display" ] && [ "$plain_runs" -lt "$reps" ]; then
  problems+=("start-up: the plain window reported its first frame in $plain_runs of $reps runs ($(awk -F'\t' '$1 == "plain" {l = $5} END {print l}' "$work/start.txt"))")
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
# atmost VALUE LIMIT: "yes" at or below the limit.
atmost() {
  if ! isnum "$1"; then echo "—"; return; fi
  awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "yes" : "NO" }'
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
if [ -n "$counted" ]; then
  echo "Instructions a step: callgrind, counting inside each step function alone (the same binary, one more run of each benchmark)"
else
  echo "Instructions a step: not counted (valgrind is not installed, or PERF_COUNT_INSTRUCTIONS=0)"
fi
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
echo "| start-up to the first frame on screen ($start_where; from outside ${start_out:-?} ms; home screen ready ${home_ms:-?} ms, after the loading bar's 2 s) | < 300 ms | ${start_ms:-not measured}${start_ms:+ ms} | $(met "${start_ms:-}" 300) |"
if [ -n "$display" ] && isnum "${start_out:-}" && isnum "${plain_out:-}"; then
  start_ratio=$(awk -v g="$start_out" -v p="$plain_out" 'BEGIN {printf "%.2f", g / p}')
  echo "| start-up beside a plain SDL and GL window's first frame (ps_first_frame, in turns; from outside: game ${start_out} ms, plain window ${plain_out} ms; their own reports ${start_ms:-?} and ${plain_ms:-?} ms) | ≤ 1.4 × the plain window | $start_ratio × | $(atmost "$start_ratio" 1.4) |"
else
  echo "| start-up beside a plain SDL and GL window's first frame | ≤ 1.4 × the plain window | not measured (no window) | — |"
fi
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
