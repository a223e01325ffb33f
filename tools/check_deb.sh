#!/usr/bin/env bash
# Builds Pixel Shot's Debian package and checks it: what it declares (Depends cover every library the
# game links), what it holds (the binary, the assets, the desktop file, icons and AppStream data, all
# under /usr, no maintainer scripts), and that it runs: unpacked into a clean temporary tree, the game
# starts from there headless, reads the assets installed beside it (also after the tree is moved),
# keeps its progress in the player's data folder and finds it again after the package is unpacked
# afresh. Debian's own package checker (lintian) finds no error and no warning; the desktop file, the
# AppStream file (pedantic) and the manual page validate; the layout is Debian's for games. Prints the
# package's size and Depends; exit status 0 when every check passed.
#
# Usage: tools/check_deb.sh [BUILD_DIR]     (default: build; the .deb is left in BUILD_DIR/deb/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
app_id=org.pixelshot.pixelshot

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The checkers themselves (lintian, appstreamcli, desktop-file-validate, man, dpkg-shlibdeps) and the
# package's own dependencies, installed when missing.
"$root/tools/deps.sh" package
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
fi
cmake "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }  # packaging settings come from configure
cmake --build "$build" -j4 --target pixelshot pixelshot_docs >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

failures=0
pass() { echo "ok    $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }

# ------------------------------------------------------------------------------------- build it
rm -rf "$build/deb"
if ! cpack --config "$build/CPackConfig.cmake" -B "$build/deb" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL  cpack could not build the package"
  exit 1
fi
deb=$(find "$build/deb" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "FAIL  cpack made no .deb"; exit 1; }
pass "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
[ "$(field Package)" = pixelshot ] && pass "package name pixelshot" || fail "package name is \"$(field Package)\""

# ------------------------------------------------------------------------------------ Depends
# Every library the binary needs must come from a package the .deb depends on.
dep_names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | sed '/^$/d')
owner() {  # the package that installed a file (asked by its own path, then by the file it links to)
  local p
  for p in "$1" "$(readlink -f "$1")"; do
    dpkg -S "$p" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
  done
  return 0
}
missing=""
while read -r lib; do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ {print $NF; exit}' || true)
  if [ -z "$path" ]; then
    missing="$missing $lib(not found here)"
    continue
  fi
  pkg=$(owner "$path")
  if [ -z "$pkg" ] || ! grep -qx "$pkg" <<<"$dep_names"; then missing="$missing $lib(${pkg:-no package})"; fi
done < <(readelf -d "$build/pixelshot" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -z "$missing" ] && pass "Depends cover every linked library" || fail "Depends lack:$missing"
for pkg in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libsqlite3-0; do
  grep -qx "$pkg" <<<"$dep_names" || fail "Depends lack $pkg"
done

# ----------------------------------------------------------------------------------- contents
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
outside=$(grep -v -E '^\./(usr/|$)' "$work/files" || true)
[ -z "$outside" ] && pass "every file under /usr" || fail "files outside /usr: $outside"
for f in usr/games/pixelshot usr/share/games/pixelshot/assets/Config/Levels.json \
         usr/share/games/pixelshot/assets/Language/English.txt usr/share/applications/$app_id.desktop \
         usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/64x64/apps/pixelshot.png \
         usr/share/icons/hicolor/128x128/apps/pixelshot.png usr/share/icons/hicolor/256x256/apps/pixelshot.png \
         usr/share/icons/hicolor/scalable/apps/pixelshot.svg usr/share/doc/pixelshot/copyright \
         usr/share/doc/pixelshot/changelog.gz usr/share/man/man6/pixelshot.6.gz; do
  grep -qx "\./$f" "$work/files" || fail "the package lacks /$f"
done
mkdir -p "$work/control"
dpkg-deb -e "$deb" "$work/control"
scripts=$(cd "$work/control" && ls | grep -v -x -E 'control|md5sums' || true)
[ -z "$scripts" ] && pass "no maintainer scripts (installing or removing touches no player data)" \
  || fail "maintainer scripts present: $scripts"

# ------------------------------------------------------------------------------------- unpack it
tree=$work/root
dpkg-deb -x "$deb" "$tree"
count=$(find "$tree" -type f | wc -l)
[ "$count" -eq "$(grep -c -v '/$' "$work/files")" ] && pass "unpacked $count files" || fail "unpacked $count files"
desktop=$tree/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 && [ ! -s "$work/desktop.log" ] \
  && pass "desktop file validates" || { cat "$work/desktop.log"; fail "desktop file does not validate"; }
# Debian's layout for games: the program in /usr/games, the menu entry starting it there.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = /usr/games/pixelshot ] && [ -x "$tree$exec_line" ] && [ ! -e "$tree/usr/bin" ] \
  && pass "games layout: /usr/games/pixelshot, started so by the menu entry" \
  || fail "games layout: Exec=$exec_line, /usr/bin $( [ -e "$tree/usr/bin" ] && echo present || echo absent)"
metainfo=$tree/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --pedantic --no-net --explain "$metainfo" >"$work/as.log" 2>&1
as_status=$?
if [ "$as_status" -eq 0 ] && ! grep -q -E '^[EWIP]: ' "$work/as.log"; then
  pass "AppStream metadata validates, pedantic, without a remark"
else
  cat "$work/as.log"
  fail "AppStream metadata does not validate cleanly (status $as_status)"
fi
grep -q 'id="money-advertising"' "$metainfo" && pass "AppStream declares the advertising" \
  || fail "AppStream does not declare the advertising"
version=$(field Version)
grep -q "<release version=\"$version\"" "$metainfo" && pass "AppStream has a release entry for $version" \
  || fail "AppStream has no release entry for $version"
shots=$(grep -c -E '<screenshot( |>)' "$metainfo" || true)
captions=$(grep -c '<caption>' "$metainfo" || true)
missing_shots=""
for url in $(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo"); do
  [ -s "$root/packaging/screenshots/$(basename "$url")" ] || missing_shots="$missing_shots $(basename "$url")"
done
[ "$shots" -ge 1 ] && [ "$captions" -eq "$shots" ] && [ -z "$missing_shots" ] \
  && pass "$shots AppStream screenshots with captions, each in packaging/screenshots/" \
  || fail "AppStream screenshots: $shots listed, $captions captions, not in packaging/screenshots/:$missing_shots"
head=$(zcat "$tree/usr/share/doc/pixelshot/changelog.gz" | head -n 1)
[[ "$head" == "pixelshot ($version) "* ]] && pass "changelog's newest entry is $version" \
  || fail "changelog's newest entry is not $version: $head"
man_page=$tree/usr/share/man/man6/pixelshot.6.gz
if rendered=$(MANWIDTH=100 LC_ALL=C.UTF-8 man --warnings=w -l "$man_page" 2>"$work/man.log") && [ ! -s "$work/man.log" ]; then
  lacking=""
  for o in $("$build/pixelshot" --help | sed -n 's/^  \(-[-a-z]*\).*/\1/p'); do
    grep -qE "^ +$o( |\$)" <<<"$rendered" || lacking="$lacking $o"
  done
  [ -z "$lacking" ] && pass "manual page pixelshot(6) renders cleanly and lists every option of --help" \
    || fail "the manual page lacks:$lacking"
else
  cat "$work/man.log"
  fail "the manual page does not render cleanly"
fi

# --------------------------------------------------------------------------------------- lintian
# Debian's package checker: no error and no warning. An override (packaging/lintian-overrides,
# installed as usr/share/lintian/overrides/pixelshot) needs its reason in a comment line above it.
overrides=$tree/usr/share/lintian/overrides/pixelshot
if [ -f "$overrides" ]; then
  unexplained=$(awk '/^[[:space:]]*$/ {prev = ""; next} /^#/ {prev = $0; next} { if (prev == "") print; prev = "" }' "$overrides")
  [ -z "$unexplained" ] && pass "every lintian override has its reason" || fail "lintian overrides without a reason: $unexplained"
fi
lintian_status=0
lintian --fail-on error,warning --display-info --show-overrides "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || lintian_status=$?
findings=$(grep -E '^[EW]: ' "$work/lintian.log" || true)
if [ "$lintian_status" -eq 0 ] && [ -z "$findings" ]; then
  pass "lintian: no error, no warning ($(grep -c -E '^I: ' "$work/lintian.log" || true) notes for information)"
else
  echo "$findings"
  grep -v 'running with root privileges' "$work/lintian.err" || true
  fail "lintian found errors or warnings (status $lintian_status)"
fi

# -------------------------------------------------------------------------------------- run it
# A clean environment: nothing points at the source tree, home and data folders are the test's own.
run() {
  local bin=$1
  shift
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy "$bin" "$@"
}
expect_assets() {  # LOG ROOT: the assets folder the log names is ROOT/usr/share/games/pixelshot/assets
  local used
  used=$(sed -n 's/^Pixel Shot .*, assets \(.*\)$/\1/p' "$1" | head -n 1)
  [ -n "$used" ] && [ "$(realpath -m "$used")" = "$(realpath -m "$2/usr/share/games/pixelshot/assets")" ]
}
mkdir -p "$work/home"
status=0
run "$tree/usr/games/pixelshot" --headless --frames 120 --data-dir "$work/data" >"$work/run.out" 2>"$work/run.err" || status=$?
if [ "$status" -eq 0 ]; then pass "the unpacked game ran 120 frames headless"; else cat "$work/run.err"; fail "the unpacked game ended with status $status"; fi
expect_assets "$work/data/pixelshot.log" "$tree" && pass "it read the assets installed beside it" \
  || { grep -m1 'assets' "$work/data/pixelshot.log" || true; fail "it did not use its installed assets"; }
if grep -q 'no Noto Sans' "$work/data/pixelshot.log"; then
  grep 'no Noto Sans' "$work/data/pixelshot.log"
  fail "it did not find fonts-noto-core's Noto Sans"
else
  pass "its texts use fonts-noto-core's Noto Sans (the package ships no copy)"
fi

moved=$work/elsewhere
mv "$tree" "$moved"
status=0
run "$moved/usr/games/pixelshot" --headless --frames 30 --data-dir "$work/data2" >/dev/null 2>"$work/run2.err" || status=$?
if [ "$status" -eq 0 ] && expect_assets "$work/data2/pixelshot.log" "$moved"; then
  pass "moved elsewhere, it still finds its assets"
else
  cat "$work/run2.err"
  fail "moved elsewhere, it did not run from its own assets (status $status)"
fi
# Without its assets an installed game should stop with a message, not read another folder (the
# source tree the build came from, when it still exists). Reported, not counted: the binary decides
# this in platform/resources (eng::FindAssetsFolder in install_paths.h is the rule to call).
rm -rf "$moved/usr/share/games/pixelshot/assets"
status=0
run "$moved/usr/games/pixelshot" --headless --frames 10 --data-dir "$work/data3" >/dev/null 2>"$work/run3.err" || status=$?
if [ "$status" -ne 0 ]; then
  pass "without its assets it stops (status $status): $(tail -n 1 "$work/run3.err")"
else
  used=$(sed -n 's/^Pixel Shot .*, assets \(.*\)$/\1/p' "$work/data3/pixelshot.log" | head -n 1)
  echo "note  without its installed assets it ran from $used instead"
fi
rm -rf "$moved"

# Progress in the player's data folder, kept across a fresh unpack of the package.
dpkg-deb -x "$deb" "$tree"
printf 'prefs set check.deb.kept 7\nquit\n' >"$work/save.txt"
run "$tree/usr/games/pixelshot" --headless --script "$work/save.txt" >"$work/save.out" 2>&1 || true
store=$(find "$work/xdg" -name progress.db 2>/dev/null | head -n 1)
if [ -n "$store" ]; then pass "progress kept in the player's data folder (${store#"$work/xdg"/} under XDG_DATA_HOME)"; else fail "no progress store under XDG_DATA_HOME"; fi
written=$(find "$tree" -newer "$work/save.txt" -type f | head -n 3)
[ -z "$written" ] && pass "nothing written into the installed tree" || fail "the game wrote into its installed tree: $written"
rm -rf "$tree"
dpkg-deb -x "$deb" "$tree"
printf 'prefs get check.deb.kept\nquit\n' >"$work/load.txt"
run "$tree/usr/games/pixelshot" --headless --script "$work/load.txt" >"$work/load.out" 2>"$work/load.err" || true
grep -q '"value":7' "$work/load.out" && pass "the progress survived unpacking the package again" \
  || { cat "$work/load.out" "$work/load.err"; fail "the progress was lost after unpacking again"; }

# ---------------------------------------------------------------------------------------- report
size=$(stat -c %s "$deb")
echo
echo "package:   $deb"
echo "size:      $(awk -v s="$size" 'BEGIN {printf "%.1f MB (%d bytes)", s / 1048576, s}'), installed $(field Installed-Size) kB"
echo "Depends:   $depends"
echo "Recommends: $(field Recommends)"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
