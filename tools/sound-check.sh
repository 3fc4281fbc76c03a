#!/usr/bin/env bash
# Looks at the mix of a whole scripted game (a won and a lost one) as the end-to-end test
# recorded it through SDL's disk audio driver: sox's statistics, and a spectrogram to view.
# Usage: tools/sound-check.sh [BUILD_DIR] [OUT_DIR]   (defaults: build/debug, build/sound)
set -euo pipefail
BUILD="${1:-build/debug}"
OUT="${2:-build/sound}"
MIX="$BUILD/tests/whole-game-mix.wav"
if ! command -v sox >/dev/null; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends sox >&2
fi
if [[ ! -f "$MIX" ]]; then
  "$BUILD/tests/zb_sdl_tests" --gtest_filter='SoundOutput.AWonAndALost*' >/dev/null
fi
mkdir -p "$OUT"
sox "$MIX" -n stats
sox "$MIX" -n spectrogram -x 2400 -y 513 -z 100 -t "whole game mix" -o "$OUT/whole-game-mix.png"
for f in assets/sounds/*.wav; do
  printf '%-12s %s\n' "$(basename "$f" .wav)" "$(sox "$f" -n stats 2>&1 |
    awk '/^Pk lev dB/ {p=$NF} /^RMS lev dB/ {r=$NF} /^Length s/ {l=$NF} END {printf "peak %s dB, RMS %s dB, %s s", p, r, l}')"
done
echo "spectrogram: $OUT/whole-game-mix.png"
