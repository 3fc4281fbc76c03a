#!/usr/bin/env bash
# Idle after a sound, in a real window under Xvfb: the settings page (nothing scheduled) a few
# seconds after its button's sound, with SDL's default audio drivers (on a machine without sound
# hardware, no device opens) and with SDL's disk driver as the device. Prints context switches
# per second over every thread of the process, its threads and its CPU; then the benchmarks of a
# sound's cost at its event (device held, after the idle release, a failed try).
# Usage: tools/sound-idle.sh BUILD_DIR [IDLE_SECONDS]   (BUILD_DIR holds zorbatin and bench/zb_bench)
set -euo pipefail

BUILD="$1"
IDLE="${2:-20}"
if [[ -z "${SOUND_IDLE_INSIDE:-}" && -z "${DISPLAY:-}" ]]; then
  SOUND_IDLE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
printf 'int AGE_GROUP_KEY 16\nint FIRST_KEY 0\nint SCORE_KEY 0\nint SHOW_RELEVANT_KEY 1\nint THEME_KEY 0\n' >"$OUT/prefs.txt"
printf 'frames 2\ntap settings\nframes 2\n' >"$OUT/settings.txt"

switches() { cat /proc/"$1"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s }'; }
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
# idle NAME ENV...: the game on the settings page after a sound, measured from 3 s on.
idle() {
  local name=$1 pid s0 s1 t0 t1 threads hz
  shift
  rm -rf "$OUT/data" && mkdir -p "$OUT/data" && cp "$OUT/prefs.txt" "$OUT/data/"
  env "$@" "$BUILD/zorbatin" --data-dir "$OUT/data" --script "$OUT/settings.txt" >"$OUT/$name.log" 2>&1 &
  pid=$!
  sleep 3  # past the sound and the device's release a second after it
  threads=$(ls /proc/"$pid"/task | wc -l)
  s0=$(switches "$pid"); t0=$(ticks "$pid")
  sleep "$IDLE"
  s1=$(switches "$pid"); t1=$(ticks "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  hz=$(getconf CLK_TCK)
  awk -v n="$name" -v a="$s0" -v b="$s1" -v c="$t0" -v d="$t1" -v t="$IDLE" -v hz="$hz" -v th="$threads" \
    'BEGIN { printf "idle after a sound, %s: %.2f context switches/s, %d threads, %.3f %% CPU\n", n, (b - a) / t, th, 100 * (d - c) / hz / t }'
}
idle "default drivers" SDL_AUDIODRIVER=
idle "disk device" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
"$BUILD/bench/zb_bench" --benchmark_filter='BM_Sound' 2>/dev/null | grep '^BM_'
