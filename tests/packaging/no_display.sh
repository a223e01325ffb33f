#!/usr/bin/env bash
# A windowed start with no display to show the window on: the game says so, suggests --headless and
# ends with its own status (69) at once, instead of running unseen in SDL's offscreen window. Runs
# without a window (--headless) and runs whose caller chose the video driver go on as before.
# Usage: no_display.sh PIXELSHOT_BINARY
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Under AddressSanitizer: SDL's X11 start keeps a D-Bus connection buffer that libdbus never frees
# (not the game's memory); every other leak still counts.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failures=0
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }

# A display number nothing listens on.
free=$((200 + $$ % 500))
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done

# NAME STATUS MESSAGE ENV... -- ARGS...: runs the game (30 s at most) and checks its status, its
# last "pixelshot: " line on standard error, and that the message is said there once only (the log's
# own echo of the failure would say it a second time).
expect() {
  local name=$1 want=$2 message=$3
  shift 3
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "${envs[@]}" \
    timeout 30 "$bin" --data-dir "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  local last
  # The game's own last word (a sanitizer's report may follow it).
  last=$(grep '^pixelshot: ' "$work/$name.err" | tail -n 1 || true)
  [ -n "$last" ] || last=$(tail -n 1 "$work/$name.err")
  if [ "$status" -ne "$want" ]; then
    [ "$status" -eq 124 ] && last="(still running after 30 s) $last"
    fail "$name: status $status, wanted $want: $last"
  elif [ -n "$message" ] && ! grep -qF -- "$message" <<<"$last"; then
    fail "$name: the last line lacks \"$message\": $last"
  elif [ -n "$message" ] && [ "$(grep -cF -- "$message" "$work/$name.err")" -ne 1 ]; then
    fail "$name: \"$message\" is said $(grep -cF -- "$message" "$work/$name.err") times:"
    grep -F -- "$message" "$work/$name.err"
  else
    echo "ok    $name: status $status${message:+: $last}"
  fi
}

printf 'quit\n' >"$work/quit.txt"
expect no-display-variables 69 "neither DISPLAY nor WAYLAND_DISPLAY is set; run with --headless" --
expect unreachable-display 69 "DISPLAY=:$free could not be reached; run with --headless" DISPLAY=":$free" --
expect unreachable-display-with-a-script 69 "no display was found" DISPLAY=":$free" -- --script "$work/quit.txt"
expect autoplay-without-a-display 69 "no display was found" -- --autoplay --levels 1
expect headless-needs-no-display 0 "" -- --headless --frames 5
expect headless-script 0 "" -- --headless --script "$work/quit.txt"
expect the-callers-video-driver 0 "" SDL_VIDEODRIVER=offscreen -- --script "$work/quit.txt"
# A driver the caller chose that cannot start is a window that could not be opened, not a missing display.
expect the-callers-driver-fails 2 "no window could be opened" SDL_VIDEODRIVER=no-such-driver -- --script "$work/quit.txt"

# A display that is there: the window opens on it (under a virtual X server, when one is installed).
if command -v Xvfb >/dev/null; then
  Xvfb ":$free" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$free" ] && break; sleep 0.1; done
  expect a-real-display 0 "" DISPLAY=":$free" -- --script "$work/quit.txt"
  grep -q 'x11 video' "$work/a-real-display/pixelshot.log" || fail "a-real-display: the window did not open on X11"
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
else
  echo "skip  a-real-display: Xvfb is not installed (tools/deps.sh window)"
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
