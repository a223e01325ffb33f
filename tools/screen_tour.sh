#!/usr/bin/env bash
# Saves a picture of every screen of the game in every language, driving the real game through the
# automation driver: home, achievements, album, settings, the play view, the pause panel, the
# arsenal and its not-enough-gold prompt, the result screen, the key chests, the challenge intro,
# the challenge-over dialog and the challenge chests.
#   tools/screen_tour.sh OUT_DIR [small|large] [BINARY]
# small: headless, 540 x 960. large: a 1080 x 1920 window on a virtual X display (needs xvfb-run;
# tools/deps.sh window installs it). Pictures: OUT_DIR/<size>/<Language>_<screen>.png
set -euo pipefail
out=${1:?OUT_DIR}
size=${2:-small}
bin=${3:-build/pixelshot}
langs=(English Chinese TraditionalChinese Spain Portugal Russian Japanese)
mkdir -p "$out/$size"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # data dir, script file
  if [ "$size" = large ]; then
    printf 'prefs set window.w 1080\nprefs set window.h 1920\nquit\n' | "$bin" --headless --data-dir "$1" --script - >/dev/null 2>&1
    xvfb-run -a -s "-screen 0 1200x2100x24" "$bin" --seed 1 --data-dir "$1" --script "$2" 2>/dev/null
  else
    "$bin" --headless --seed 1 --data-dir "$1" --script "$2" 2>/dev/null
  fi
}

shot_nuke() {  # nukes at the picture's middle, each after the refill
  for fx in 0.0 0.1 -0.1 0.0; do
    printf 'press -1.05 -3.2\nframes 1\nmove %s -4.24\nframes 2\nrelease\nwait 11\n' "$fx"
  done
}

for i in "${!langs[@]}"; do
  L=${langs[$i]}
  p="$out/$size/${L}_"
  # A level with three keys held, won with the nuke: result, then the key chests.
  {
    # Interstitials (the result screens decide on one) close by themselves, so the tour goes on.
    printf 'ads auto on\nprefs set recentlevel 3\nprefs set recentWeapon 17\nprefs set weapon_17 1\nprefs set key 3\n'
    printf 'wait 2.5\ncall ZK_Config.SetLang %d\nwait 1\nscreenshot %shome.png\n' "$i" "$p"
    printf 'click Canvas/UI_Main/m_Achieve_Btn_Obj\nwait 1.5\nscreenshot %sachievements.png\nback\nwait 0.5\n' "$p"
    printf 'click Canvas/UI_Main/m_Handbook_Btn_Obj\nwait 1.5\nscreenshot %salbum.png\nback\nwait 0.5\n' "$p"
    printf 'click Canvas/UI_Gold/Bar/m_Setting_Btn\nframes 40\nscreenshot %ssettings.png\nback\n' "$p"
    printf 'click Canvas/UI_Main/m_StartGame_Btn_Obj\nwait 1.5\nscreenshot %splay.png\n' "$p"
    printf 'back\nframes 5\nscreenshot %spause.png\nback\n' "$p"
    printf 'click Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn\nwait 1.5\nscreenshot %sarsenal.png\n' "$p"
    printf 'call UserData.SetGold "0"\nclick Canvas/UI_Arsenal/m_GoldBtn_List/m_Buy_Btn_obj\nframes 20\nscreenshot %sprompt.png\nback\n' "$p"
    printf 'click Canvas/UI_Arsenal/m_Retrun_Btn\nwait 1\n'
    shot_nuke
    printf 'wait 5\nscreenshot %sresult.png\n' "$p"
    printf 'back\nwait 2\nscreenshot %skey_chests.png\n' "$p"
    for g in 0 4 8; do printf 'click Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_%d\nwait 2\nback\n' "$g"; done
    printf 'wait 3\nscreenshot %skey_chests_done.png\n' "$p"
  } > "$tmp/a.txt"
  # Level 4 the same way, then the level 5 challenge to its end.
  {
    cat "$tmp/a.txt"
    printf 'wait 3\n'
    shot_nuke
    printf 'wait 5\nback\nwait 3\nscreenshot %schallenge_intro.png\n' "$p"
    printf 'click Canvas/UI_Main/ChallengeHud/m_ChallengeGame_Panel/Card/m_StartChallengeGame_Btn_Obj\nwait 33\nscreenshot %schallenge_over.png\n' "$p"
    printf 'back\nwait 1.5\nscreenshot %schallenge_chests.png\n' "$p"
  } > "$tmp/b.txt"
  rm -rf "$tmp/db"; mkdir -p "$tmp/db"
  run "$tmp/db" "$tmp/b.txt" | grep '"ok":false' | sed "s/^/$L tour 2: /" || true
done
ls "$out/$size" | wc -l
