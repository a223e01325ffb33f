#!/usr/bin/env bash
# Builds everything (Release, tests and benchmarks included) and runs every test through ctest.
# Arguments go to ctest, e.g. ./test.sh -R Store --output-on-failure
# PIXELSHOT_SANITIZE=1 builds a Debug tree with AddressSanitizer and UBSan in build-asan/ instead.
# PIXELSHOT_WERROR=1 makes every compiler warning an error (CI does).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
dir=build type=Release
if [ "${PIXELSHOT_SANITIZE:-0}" = 1 ]; then dir=build-asan type=Debug; fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$type -DPIXELSHOT_TESTS=ON \
  -DPIXELSHOT_SANITIZE=${PIXELSHOT_SANITIZE:-0} -DPIXELSHOT_WERROR=${PIXELSHOT_WERROR:-0} >/dev/null
cmake --build "$dir"
cd "$dir"
exec ctest --output-on-failure -j "$(nproc)" "$@"
