#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when any are missing.
# Usage: tools/deps.sh [build|test|fuzz|window|package]
#   fuzz: clang for the libFuzzer targets; window: a virtual X server for window runs without a display;
#   package: the Debian package's tools and checkers (tools/check_deb.sh)
# ccache, the compiler cache the build uses when it is there (cmake/ccache.cmake), is installed with
# the rest when it can be; without it everything still builds, only slower.
set -euo pipefail
need=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libbox2d-dev nlohmann-json3-dev libsqlite3-dev fonts-noto-color-emoji fonts-noto-core)
case "${1:-build}" in
  build) ;;
  test) need+=(libgtest-dev libgmock-dev libbenchmark-dev man-db python3-fonttools clang-format) ;;
  fuzz) need+=(clang) ;;
  window) need+=(xvfb xauth) ;;
  package) need+=(dpkg-dev lintian appstream desktop-file-utils man-db gzip) ;;
  *) echo "usage: tools/deps.sh [build|test|fuzz|window|package]" >&2; exit 2 ;;
esac
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
can_install() { [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; }
missing=()
for p in "${need[@]}"; do
  installed "$p" || missing+=("$p")
done
if ! installed ccache && ! command -v ccache >/dev/null; then
  if can_install; then
    missing+=(ccache)
  elif [ ${#missing[@]} -eq 0 ]; then
    echo "ccache is not installed: the build runs without the compiler cache (apt-get install ccache)" >&2
  fi
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Pixel Shot needs these Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Install them first, as root:  apt-get install ${missing[*]}" >&2
  exit 1
fi
