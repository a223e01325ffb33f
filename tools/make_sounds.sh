#!/usr/bin/env bash
# Synthesises the game's sound effects and music bed with SoX.
#
# Output: assets/SFX/*.ogg and assets/Music/*.ogg, Ogg Vorbis, mono 22.05 kHz. Every sound is made
# from SoX's own generators (no recordings), then levelled: the loudest 50 ms window of each
# sound is brought to its class's level, with peaks kept below -1 dBFS, so a shot, a coin and a
# blast sit together without one drowning the rest. The levelled 16-bit sound is then encoded with
# oggenc at quality 3 (about a sixth of the WAV's size, which matters most to the browser game's
# first download); each file's stream serial number comes from its name, so a run gives the same
# bytes every time. Vorbis keeps the exact sample count, so a sound lasts as long as its WAV did.
#
# Usage: tools/make_sounds.sh [ASSETS_DIR]          (needs Debian's sox and vorbis-tools)
#        tools/make_sounds.sh --spectrograms DIR    also writes one spectrogram PNG per sound
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../assets"
spectro=""
while [ $# -gt 0 ]; do
  case "$1" in
    --spectrograms) spectro="$2"; shift 2 ;;
    *) assets="$1"; shift ;;
  esac
done
command -v sox >/dev/null || { echo "sox is missing: apt-get install sox" >&2; exit 1; }
command -v oggenc >/dev/null || { echo "oggenc is missing: apt-get install vorbis-tools" >&2; exit 1; }

sfx="$assets/SFX"; music="$assets/Music"
mkdir -p "$sfx" "$music"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
RATE=22050
S=(sox -q -R -n -r $RATE -b 16 -c 1)   # start of every generator command (-G: no clipping)

# Loudness classes: target of the loudest 50 ms window (dBFS).
LOUD=-12     # blasts, jingles, rewards
NORMAL=-15   # weapon launches, pickups
SOFT=-19     # sounds that repeat fast: click, block hits, refills, bounces
BED=-22      # music under everything

QUALITY=3    # oggenc's quality scale, -1 to 10

# level IN OUT TARGET: gain so the loudest 50 ms window reaches TARGET, peaks at most -1 dBFS; OUT
# names the sound (NAME.wav) and NAME.ogg is written.
level() {
  local in=$1 out=$2 target=$3 stats rmspk pk gain serial
  stats=$(sox "$in" -n stats 2>&1)
  rmspk=$(awk '/^RMS Pk dB/ {print $4}' <<<"$stats")
  pk=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
  gain=$(awk -v t="$target" -v r="$rmspk" -v p="$pk" 'BEGIN { g = t - r; if (p + g > -1) g = -1 - p; printf "%.2f", g }')
  sox -q -R "$in" -r $RATE -b 16 -c 1 "$work/_levelled.wav" gain "$gain"
  serial=$(basename "$out" .wav | cksum | cut -d' ' -f1)
  oggenc -Q -q "$QUALITY" --serial "$serial" -o "${out%.wav}.ogg" "$work/_levelled.wav"
  rm -f "$out"   # a WAV of an earlier run would be found before the Ogg file
}

# note NAME FREQ DUR [TYPE]: one plucked or shaped tone into $work/NAME.wav
tone() {
  local name=$1 freq=$2 dur=$3 type=${4:-pluck}
  "${S[@]}" "$work/$name.wav" synth "$dur" "$type" "$freq" vol -6dB fade q 0.004 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.8}')"
}

# delay FILE SECONDS: silence in front of FILE (in place)
delay() {
  if awk -v d="$2" 'BEGIN { exit !(d > 0) }'; then
    sox -q -R "$1" "$work/_d.wav" pad "$2" 0 && mv "$work/_d.wav" "$1"
  fi
}

# seq OUT STEP FILE...: files placed STEP seconds apart and mixed (notes may overlap)
seq_mix() {
  local out=$1 step=$2; shift 2
  local args=() i=0
  for f in "$@"; do
    cp "$f" "$work/_p$i.wav"; delay "$work/_p$i.wav" "$(awk -v s="$step" -v i="$i" 'BEGIN{print s*i}')"
    args+=("$work/_p$i.wav"); i=$((i + 1))
  done
  if [ ${#args[@]} -eq 1 ]; then cp "${args[0]}" "$out"; else sox -q -R -m "${args[@]}" "$out"; fi
  rm -f "$work"/_p*.wav
}

# ------------------------------------------------------------------ interface
"${S[@]}" "$work/ui_click.wav" synth 0.035 sine 2200 sine mix 3300 vol -6dB fade q 0.001 0.035 0.03
level "$work/ui_click.wav" "$sfx/ui_click.wav" $SOFT

# ------------------------------------------------------------------ weapon launches (one per kind)
# firearm: a tight pop with a falling square body
"${S[@]}" "$work/a.wav" synth 0.16 noise synth 0.16 square amod 1100-160 vol -6dB lowpass 3000 lowpass 3000 fade q 0.002 0.16 0.15
level "$work/a.wav" "$sfx/launch_firearm.wav" $NORMAL
# cannon: low thump and a puff of noise
"${S[@]}" "$work/a.wav" synth 0.4 sine 150-38 vol -6dB fade q 0.002 0.4 0.32
"${S[@]}" "$work/b.wav" synth 0.4 brownnoise vol -6dB lowpass 700 fade q 0.002 0.4 0.36
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav" overdrive 6
level "$work/c.wav" "$sfx/launch_cannon.wav" $NORMAL
# bow: a plucked string twang and the arrow's hiss
"${S[@]}" "$work/a.wav" synth 0.35 pluck 196 vol -6dB fade q 0.001 0.35 0.3
"${S[@]}" "$work/b.wav" synth 0.22 whitenoise vol -14dB highpass 3000 fade q 0.05 0.22 0.15
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/launch_bow.wav" $NORMAL
# hammer: a heavy swing whoosh, band sweeping down
"${S[@]}" "$work/a.wav" synth 0.34 pinknoise vol -10dB band -n 900 400 fade h 0.12 0.34 0.2
level "$work/a.wav" "$sfx/launch_hammer.wav" $NORMAL
# rebound: a springy boing (pitch bend with wobble)
"${S[@]}" "$work/a.wav" synth 0.3 sine 520-170 vol -6dB tremolo 32 45 fade q 0.002 0.3 0.2
level "$work/a.wav" "$sfx/launch_rebound.wav" $NORMAL
# shuriken: a thin, fast swish
"${S[@]}" "$work/a.wav" synth 0.2 whitenoise vol -10dB band -n 5200 1800 fade h 0.05 0.2 0.14 tremolo 40 60
level "$work/a.wav" "$sfx/launch_shuriken.wav" $NORMAL
# yo-yo: a whirring spin that speeds up
"${S[@]}" "$work/a.wav" synth 0.5 square 220-330 synth 0.5 sine amod 14-30 vol -6dB lowpass 1600 fade q 0.02 0.5 0.2
level "$work/a.wav" "$sfx/launch_yoyo.wav" $NORMAL
# flame: a roaring whoosh of fire
"${S[@]}" "$work/a.wav" synth 0.6 brownnoise vol -6dB lowpass 1400 tremolo 22 40 fade h 0.1 0.6 0.35
"${S[@]}" "$work/b.wav" synth 0.6 pinknoise vol -8dB band 2500 1500 fade h 0.2 0.6 0.3
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/launch_flame.wav" $NORMAL
# lightning: a buzzing electric crack
"${S[@]}" "$work/a.wav" synth 0.38 whitenoise synth 0.38 square amod 55 vol -6dB overdrive 20 vol -4dB highpass 600 fade q 0.001 0.38 0.3
"${S[@]}" "$work/b.wav" synth 0.38 sawtooth 90-2400 vol -10dB fade q 0.001 0.38 0.3
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/launch_lightning.wav" $NORMAL
# note: a bright bell ding (fundamental and octave)
"${S[@]}" "$work/a.wav" synth 0.45 sine 1047 sine mix 2094 vol -6dB fade q 0.002 0.45 0.42
level "$work/a.wav" "$sfx/launch_note.wav" $NORMAL
# laser: a falling sci-fi zap
"${S[@]}" "$work/a.wav" synth 0.2 square 1500-240 vol -6dB lowpass 6000 fade q 0 0.2 0.14
level "$work/a.wav" "$sfx/launch_laser.wav" $NORMAL
# black hole: a deep falling swirl
"${S[@]}" "$work/a.wav" synth 0.9 sine 420-45 synth 0.9 sine amod 6 vol -6dB fade q 0.05 0.9 0.5 flanger
level "$work/a.wav" "$sfx/launch_black_hole.wav" $NORMAL
# air support: a propeller plane passing over
"${S[@]}" "$work/a.wav" synth 1.3 pinknoise vol -6dB band 500 400 tremolo 28 70 fade h 0.5 1.3 0.7
"${S[@]}" "$work/b.wav" synth 1.3 sawtooth 110-90 vol -6dB lowpass 500 tremolo 28 80 fade h 0.5 1.3 0.7
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/launch_air_support.wav" $NORMAL
# nuclear bomb: a rising rocket roar
"${S[@]}" "$work/a.wav" synth 1.0 brownnoise vol -6dB lowpass 1200 fade h 0.3 1.0 0.4
"${S[@]}" "$work/b.wav" synth 1.0 sawtooth 80-320 vol -8dB lowpass 900 fade h 0.3 1.0 0.4
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/launch_nuke.wav" $NORMAL
# meteor: a falling whistle with a fiery tail
"${S[@]}" "$work/a.wav" synth 0.85 sine 2100-420 vol -6dB fade h 0.05 0.85 0.3
"${S[@]}" "$work/b.wav" synth 0.85 pinknoise vol -9dB lowpass 2500 fade h 0.4 0.85 0.3
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/launch_meteor.wav" $NORMAL

# ------------------------------------------------------------------ refills (repeated while refilling)
# clip: magazine out, magazine in (two mechanical clicks)
"${S[@]}" "$work/a.wav" synth 0.05 square 700 synth 0.05 whitenoise mix vol -6dB lowpass 3000 fade q 0.001 0.05 0.04
"${S[@]}" "$work/b.wav" synth 0.06 square 1000 synth 0.06 whitenoise mix vol -6dB lowpass 4000 fade q 0.001 0.06 0.05
seq_mix "$work/c.wav" 0.22 "$work/a.wav" "$work/b.wav"
sox -q -R "$work/c.wav" "$work/d.wav" pad 0 0.2
level "$work/d.wav" "$sfx/refill_clip.wav" $SOFT
# heavy: a ratchet cranked three times (cannons, hammers, bombs)
"${S[@]}" "$work/a.wav" synth 0.07 brownnoise synth 0.07 square amod 300 vol -6dB lowpass 1200 fade q 0.001 0.07 0.06
seq_mix "$work/c.wav" 0.16 "$work/a.wav" "$work/a.wav" "$work/a.wav"
sox -q -R "$work/c.wav" "$work/d.wav" pad 0 0.15
level "$work/d.wav" "$sfx/refill_heavy.wav" $SOFT
# charge: a rising hum (lightning, notes, laser, space weapons)
"${S[@]}" "$work/a.wav" synth 0.6 sine 300-900 synth 0.6 sine amod 12 vol -6dB fade h 0.1 0.6 0.15
level "$work/a.wav" "$sfx/refill_charge.wav" $SOFT
# string: the bow drawn back with a creak
"${S[@]}" "$work/a.wav" synth 0.45 brownnoise vol -6dB band 900 300 tremolo 35 80 fade h 0.1 0.45 0.2
level "$work/a.wav" "$sfx/refill_string.wav" $SOFT

# ------------------------------------------------------------------ blocks and blasts
"${S[@]}" "$work/a.wav" synth 0.045 square 1300 vol -6dB lowpass 3500 fade q 0.001 0.045 0.04
level "$work/a.wav" "$sfx/block_hit.wav" $SOFT
"${S[@]}" "$work/a.wav" synth 0.12 whitenoise vol -6dB band 2200 1400 synth 0.12 square amod 900-300 fade q 0.001 0.12 0.1
level "$work/a.wav" "$sfx/block_break.wav" $SOFT
"${S[@]}" "$work/a.wav" synth 0.08 sine 220-140 vol -6dB fade q 0.001 0.08 0.07
level "$work/a.wav" "$sfx/wall_bounce.wav" $SOFT
"${S[@]}" "$work/a.wav" synth 0.9 brownnoise vol -6dB lowpass 1000 overdrive 12 fade q 0.004 0.9 0.8
sox -q -R "$work/a.wav" "$work/b.wav" vol -4dB pad 0 0.5 reverb 25 fade q 0 1.4 0.5
level "$work/b.wav" "$sfx/blast.wav" $LOUD
"${S[@]}" "$work/a.wav" synth 2.0 brownnoise vol -6dB lowpass 600 overdrive 18 fade q 0.005 2.0 1.8
"${S[@]}" "$work/b.wav" synth 2.0 sine 70-28 vol -4dB fade q 0.005 2.0 1.7
sox -q -R -m "$work/a.wav" "$work/b.wav" "$work/c.wav" vol -4dB pad 0 0.8 reverb 50
sox -q -R "$work/c.wav" "$work/d.wav" fade q 0 2.8 0.6
level "$work/d.wav" "$sfx/big_blast.wav" $LOUD

# ------------------------------------------------------------------ economy
"${S[@]}" "$work/a.wav" synth 0.07 square 988 vol -12dB lowpass 7000 fade q 0 0.07 0.008
"${S[@]}" "$work/b.wav" synth 0.28 square 1319 vol -12dB lowpass 7000 fade q 0 0.28 0.25
sox -q -R "$work/a.wav" "$work/b.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/coin.wav" $NORMAL
tone k1 1047 0.16 sine; tone k2 1319 0.16 sine; tone k3 1568 0.16 sine; tone k4 2093 0.35 sine
seq_mix "$work/c.wav" 0.07 "$work/k1.wav" "$work/k2.wav" "$work/k3.wav" "$work/k4.wav"
level "$work/c.wav" "$sfx/key_pickup.wav" $NORMAL
"${S[@]}" "$work/a.wav" synth 0.35 brownnoise vol -6dB band 500 200 tremolo 25 90 fade h 0.05 0.35 0.1
tone c1 784 0.3 sine; tone c2 1175 0.3 sine; tone c3 1568 0.5 sine
seq_mix "$work/b.wav" 0.08 "$work/c1.wav" "$work/c2.wav" "$work/c3.wav"
sox -q -R "$work/b.wav" "$work/b2.wav" pad 0.3 0
sox -q -R -m "$work/a.wav" "$work/b2.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/chest_open.wav" $NORMAL
tone r1 1319 0.25 sine; tone r2 1568 0.25 sine; tone r3 1976 0.25 sine; tone r4 2637 0.6 sine
seq_mix "$work/b.wav" 0.06 "$work/r1.wav" "$work/r2.wav" "$work/r3.wav" "$work/r4.wav" "$work/r3.wav" "$work/r4.wav"
"${S[@]}" "$work/a.wav" synth 0.9 whitenoise vol -20dB highpass 6000 tremolo 18 90 fade h 0.1 0.9 0.5
sox -q -R -m "$work/b.wav" "$work/a.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/reward.wav" $LOUD

# ------------------------------------------------------------------ level end
tone w1 523 0.4; tone w2 659 0.4; tone w3 784 0.4; tone w4 1047 0.9
seq_mix "$work/a.wav" 0.13 "$work/w1.wav" "$work/w2.wav" "$work/w3.wav" "$work/w4.wav"
tone w5 523 0.9 triangle; tone w6 659 0.9 triangle; tone w7 784 0.9 triangle
sox -q -R -m "$work/w5.wav" "$work/w6.wav" "$work/w7.wav" "$work/w8.wav"
sox -q -R "$work/w8.wav" "$work/w9.wav" vol -6dB pad 0.52 0
sox -q -R -m "$work/a.wav" "$work/w9.wav" "$work/c.wav"
level "$work/c.wav" "$sfx/win_jingle.wav" $LOUD
tone l1 784 0.35 triangle; tone l2 659 0.35 triangle; tone l3 523 0.35 triangle; tone l4 392 0.9 triangle
seq_mix "$work/a.wav" 0.22 "$work/l1.wav" "$work/l2.wav" "$work/l3.wav" "$work/l4.wav"
sox -q -R "$work/a.wav" "$work/b.wav" bend 0.66,-80,0.8
level "$work/b.wav" "$sfx/time_up.wav" $LOUD
# the clock's last seconds: a dry tick
"${S[@]}" "$work/a.wav" synth 0.05 sine 1800 sine mix 900 vol -6dB fade q 0.001 0.05 0.045
level "$work/a.wav" "$sfx/clock_tick.wav" $SOFT

# ------------------------------------------------------------------ music bed
# Eight bars at 120 beats a minute (16 s): C - Am - F - G, twice, the second time with a
# melody on top. Bass on beats, arpeggio on eighths; every note dies before the bar ends, so
# the loop point is clean.
midi() { awk -v n="$1" 'BEGIN { printf "%.2f", 440 * 2 ^ ((n - 69) / 12) }'; }
beat=0.5; eighth=0.25
chords=("48 52 55 60" "45 48 52 57" "41 45 48 53" "43 47 50 55")
melody=("72 74 76 79" "76 74 72 69" "69 72 74 77" "79 77 74 71")
bars=()
for pass in 0 1; do
  for ci in 0 1 2 3; do
    read -r -a ch <<<"${chords[$ci]}"
    files=()
    # bass: root on beats 1 and 3, fifth on 2 and 4
    for b in 0 1 2 3; do
      n=${ch[0]}; [ $((b % 2)) -eq 1 ] && n=${ch[2]}
      f="$work/bass_${pass}_${ci}_$b.wav"
      "${S[@]}" "$f" synth 0.45 triangle "$(midi $((n - 12)))" vol -3dB fade q 0.005 0.45 0.35
      delay "$f" "$(awk -v b=$b -v s=$beat 'BEGIN{print b*s}')"
      files+=("$f")
    done
    # arpeggio: the chord's notes up and down, eighths
    order=(1 2 3 2 1 2 3 2)
    for e in 0 1 2 3 4 5 6 7; do
      f="$work/arp_${pass}_${ci}_$e.wav"
      "${S[@]}" "$f" synth 0.25 pluck "$(midi ${ch[${order[$e]}]})" vol -9dB fade q 0.002 0.25 0.2
      delay "$f" "$(awk -v e=$e -v s=$eighth 'BEGIN{print e*s}')"
      files+=("$f")
    done
    if [ $pass -eq 1 ]; then
      read -r -a mel <<<"${melody[$ci]}"
      for m in 0 1 2 3; do
        f="$work/mel_${ci}_$m.wav"
        "${S[@]}" "$f" synth 0.42 sine "$(midi ${mel[$m]})" sine mix "$(midi $((mel[m] + 12)))" vol -8dB fade q 0.01 0.42 0.3
        delay "$f" "$(awk -v m=$m -v s=$beat 'BEGIN{print m*s}')"
        files+=("$f")
      done
    fi
    # a soft hat on every off-beat
    for b in 0 1 2 3; do
      f="$work/hat_${pass}_${ci}_$b.wav"
      "${S[@]}" "$f" synth 0.04 whitenoise vol -20dB highpass 7000 fade q 0.001 0.04 0.035
      delay "$f" "$(awk -v b=$b -v s=$beat 'BEGIN{print b*s+0.25}')"
      files+=("$f")
    done
    bar="$work/bar_${pass}_$ci.wav"
    sox -q -R -m "${files[@]}" "$work/barm.wav"
    # every bar exactly 2 s long
    sox -q -R "$work/barm.wav" "$bar" trim 0 2
    bars+=("$bar")
  done
done
sox -q -R "${bars[@]}" "$work/bed.wav"
level "$work/bed.wav" "$music/bed_loop.wav" $BED

# ------------------------------------------------------------------ report
count=0
for f in "$sfx"/*.ogg "$music"/*.ogg; do
  count=$((count + 1))
  if [ -n "$spectro" ]; then
    mkdir -p "$spectro"
    sox -R "$f" -n spectrogram -x 600 -y 257 -t "$(basename "$f")" -o "$spectro/$(basename "${f%.ogg}").png"
  fi
done
echo "$count sounds written under $assets/SFX and $assets/Music"
