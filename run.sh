#!/usr/bin/env bash
# Builds the game (Release) and starts it. Arguments go to the game, e.g. ./run.sh --headless --script -
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXELSHOT_TESTS=OFF >/dev/null
cmake --build build --target pixelshot
exec build/pixelshot "$@"
