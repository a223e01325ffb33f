#!/usr/bin/env bash
# Rewrites the .expected replies of the driver scripts from the current binary (after a deliberate
# change, such as a new `state` field). Review the diff before committing it.
# Usage: tests/e2e/update_expected.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")"
bin=${1:-../../build/pixelshot}
for script in *.txt; do
  data=$(mktemp -d)
  "$bin" --headless --seed 1 --data-dir "$data" --script "$script" >"${script%.txt}.expected" 2>/dev/null
  rm -rf "$data"
done
git diff --stat -- . || true
