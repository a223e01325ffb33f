#!/usr/bin/env bash
# The manual page the build made: man renders it without a warning, and it describes every option
# the binary's --help lists.
# Usage: manpage.sh PIXELSHOT_BINARY MANPAGE
set -uo pipefail
bin=$1
page=$2
command -v man >/dev/null || { echo "FAIL  man is not installed (apt-get install man-db)"; exit 1; }
[ -s "$page" ] || { echo "FAIL  no manual page at $page"; exit 1; }
failures=0
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
rendered=$(MANWIDTH=200 LC_ALL=C.UTF-8 man --warnings=w -l "$page" 2>"$warnings") || { echo "FAIL  man could not render $page"; exit 1; }
if [ -s "$warnings" ]; then
  echo "FAIL  man warns about $page:"
  cat "$warnings"
  failures=$((failures + 1))
fi
options=$("$bin" --help | sed -n 's/^  \(-[-a-z]*\).*/\1/p')
[ -n "$options" ] || { echo "FAIL  --help listed no options"; exit 1; }
for o in $options; do
  if grep -qE "^ +$o( |$)" <<<"$rendered"; then echo "ok    $o"; else echo "FAIL  the manual page lacks $o"; failures=$((failures + 1)); fi
done
[ "$failures" -eq 0 ]
