#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UBSan, then a 10-level autoplay soak on the
# sanitized binary. Builds build-asan/ (Debug, as PIXELSHOT_SANITIZE=1 ./test.sh does) or $BUILD_DIR.
#   tools/sanitize_check.sh [ctest arguments]     e.g. tools/sanitize_check.sh -R Store
#   JOBS=4 (compile and test jobs), SOAK_LEVELS=10
# Prints how long the build, the suite and the soak took; the status is non-zero when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
dir=${BUILD_DIR:-$src/build-asan}
jobs=${JOBS:-4}
levels=${SOAK_LEVELS:-10}
tools/deps.sh test
# A finding stops the run that made it, with its stack; leaks count.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Mesa's shader cache in the user's home is state from outside the checkout: with some of its
# contents LeakSanitizer's exit-time scan crashes inside the software GL driver's thread-local data.
# The checked runs compile their shaders afresh instead.
export MESA_SHADER_CACHE_DISABLE=true

t0=$(date +%s)
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIXELSHOT_TESTS=ON -DPIXELSHOT_SANITIZE=ON >/dev/null
cmake --build "$dir" -- -j "$jobs"
t1=$(date +%s)
status=0 suite=passed
(cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") || { status=1; suite=FAILED; }
t2=$(date +%s)

soak="skipped"
if ! "$dir/pixelshot" --help | grep -q -- '--autoplay'; then
  echo "soak: this build has no --autoplay yet; the $levels-level soak is skipped"
else
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  echo "soak: $dir/pixelshot --headless --autoplay --levels $levels --seed 1 --data-dir $data"
  set +e
  "$dir/pixelshot" --headless --autoplay --levels "$levels" --seed 1 --data-dir "$data" >"$data/out" 2>"$data/err"
  rc=$?
  set -e
  if [ $rc -ne 0 ] || grep -aEq 'Sanitizer|runtime error' "$data/err"; then
    echo "soak: FAILED (status $rc)"
    grep -aE -A30 'ERROR: |runtime error' "$data/err" | head -60 || tail -20 "$data/err"
    soak="FAILED"
    status=1
  else
    soak="passed"
    echo "soak: passed, $levels levels"
  fi
fi
t3=$(date +%s)
echo
echo "sanitizer check: build $((t1 - t0)) s, suite $((t2 - t1)) s ($suite), soak $((t3 - t2)) s ($soak), total $((t3 - t0)) s"
exit $status
