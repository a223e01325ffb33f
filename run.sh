#!/usr/bin/env bash
# Builds the game (Release) and starts it. Arguments go to the game, e.g. ./run.sh --headless --script -
# ./run.sh --web [--port N] builds the web game instead and serves it on 127.0.0.1 (docs/web.md).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  port=8080
  while [ $# -gt 0 ]; do
    case $1 in
      --port) [ $# -ge 2 ] || { echo "run.sh: --port needs a number" >&2; exit 2; }; port=$2; shift 2 ;;
      *) echo "run.sh --web takes only --port N, not \"$1\"" >&2; exit 2 ;;
    esac
  done
  case $port in ''|*[!0-9]*) echo "run.sh: --port wants a number, not \"$port\"" >&2; exit 2 ;; esac
  tools/web/build.sh
  echo "Pixel Shot in the browser: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  # The precompressed files with Content-Encoding, and cache headers, as a well-configured host serves them.
  exec python3 tools/web/serve.py build-web/site --port "$port" --bind 127.0.0.1
fi
tools/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXELSHOT_TESTS=OFF >/dev/null
cmake --build build --target pixelshot
exec build/pixelshot "$@"
