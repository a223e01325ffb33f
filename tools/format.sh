#!/usr/bin/env bash
# Applies .clang-format to every tracked C++ source and header.
#   tools/format.sh            formats the files in place
#   tools/format.sh --check    changes nothing; lists the files that would change and how many lines
#                              (status 1 when any would)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is not installed (Debian: clang-format)"; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--check" ]; then
  total=0 changed=0
  for f in "${files[@]}"; do
    n=$(clang-format --style=file "$f" | diff "$f" - | grep -c '^>' || true)
    if [ "$n" -gt 0 ]; then
      echo "$f: $n lines"
      total=$((total + n)) changed=$((changed + 1))
    fi
  done
  echo "format: $total lines would change in $changed of ${#files[@]} files"
  [ "$total" -eq 0 ]
else
  clang-format --style=file -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
fi
