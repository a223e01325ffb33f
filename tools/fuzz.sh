#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for a while.
#   tools/fuzz.sh [SECONDS_EACH]     default 20 s each, short enough for CI; hours for a long hunt
# The tree is build-fuzz/ next to this checkout, or $BUILD_DIR. Each fuzzer starts from its seed corpus
# (fuzz/corpus/NAME) plus what earlier runs found interesting ($BUILD_DIR/corpus/NAME, kept between
# runs); a crash, a broken promise, a leak or a hang is written to $BUILD_DIR/findings/NAME/.
# Prints the inputs executed per fuzzer; the status is non-zero on any finding.
#   FUZZERS="config driver"  runs only these;  FUZZ_JOBS=4  parallel compile jobs (default 4).
#   FUZZ_PARALLEL=N  fuzzers running at the same time, each on its own core (default: the cores, nproc);
#   each still runs for SECONDS_EACH.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
secs=${1:-20}
[[ $secs =~ ^[0-9]+$ && $secs -gt 0 ]] || { echo "usage: tools/fuzz.sh [SECONDS_EACH]" >&2; exit 2; }
dir=${BUILD_DIR:-$src/build-fuzz}
fuzzers=${FUZZERS:-"language config driver own_picture"}
tools/deps.sh fuzz
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (apt-get install clang)" >&2; exit 2; }

mkdir -p "$dir"
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIXELSHOT_FUZZ=ON -DPIXELSHOT_SANITIZE=ON -DPIXELSHOT_TESTS=OFF >"$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log"; exit 2; }
targets=()
for name in $fuzzers; do targets+=("fuzz_$name"); done
cmake --build "$dir" --target "${targets[@]}" -- -j "${FUZZ_JOBS:-4}"

# Leaks are findings too; an input that runs longer than 10 s counts as a hang.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
parallel=${FUZZ_PARALLEL:-$(nproc)}
[[ $parallel =~ ^[0-9]+$ && $parallel -gt 0 ]] || parallel=1
# One fuzzer: its log and its exit status are left in the tree for the summary below.
fuzz_one() {
  local name=$1 corpus=$dir/corpus/$1 findings=$dir/findings/$1 log=$dir/fuzz-$1.log rc=0
  mkdir -p "$corpus" "$findings"
  local dict=()
  [ -f "$src/fuzz/dict/$name.dict" ] && dict=(-dict="$src/fuzz/dict/$name.dict")
  "$dir/fuzz_$name" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "$src/fuzz/corpus/$name" >"$log" 2>&1 ||
    rc=$?
  echo "$rc" >"$dir/fuzz-$name.status"
}
running=0
for name in $fuzzers; do
  rm -f "$dir/fuzz-$name.status"
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== fuzz_$name: $secs s"
  fuzz_one "$name" &
  running=$((running + 1))
done
wait || true

status=0
summary=()
for name in $fuzzers; do
  log=$dir/fuzz-$name.log
  rc=$(cat "$dir/fuzz-$name.status" 2>/dev/null || echo 2)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  per_s=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  if [ "$rc" -eq 0 ]; then
    summary+=("$(printf '%-10s %12s inputs  %8s/s  coverage %s' "$name" "${runs:-?}" "${per_s:-?}" "${cov:-?}")")
  else
    status=1
    summary+=("$(printf '%-10s %12s inputs  FINDING (status %d), see %s' "$name" "${runs:-?}" "$rc" "$log")")
    grep -E 'ERROR:|fuzz check failed|runtime error|SUMMARY|Test unit written|artifact_prefix' "$log" | head -20 || true
  fi
done
echo
echo "inputs executed per fuzzer ($secs s each):"
printf '  %s\n' "${summary[@]}"
exit $status
