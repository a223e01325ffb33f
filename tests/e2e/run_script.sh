#!/usr/bin/env bash
# Runs a driver script headless against a fresh data folder and compares the replies with the
# script's .expected file (one JSON reply per command). Usage: run_script.sh BINARY SCRIPT
set -euo pipefail
bin=$1 script=$2
expected=${script%.txt}.expected
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
set +e
"$bin" --headless --seed 1 --data-dir "$data" --script "$script" >"$data/replies" 2>"$data/log"
status=$?
set -e
if [ $status -ne 0 ]; then
  echo "exit status $status"; cat "$data/log"; exit 1
fi
if ! diff -u "$expected" "$data/replies"; then
  echo "replies differ from $expected"; exit 1
fi
