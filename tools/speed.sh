#!/usr/bin/env bash
# Speed measurements of the game, as ratios within one run (nothing here asserts a time):
#   - a first launch (no data yet) and a returning one, each to its first frame and exit in a
#     real window, against a bare SDL2 + SDL_ttf program of the game's window size
#     drawing with SDL's software renderer on the window surface (the fair floor without a
#     GPU) and against the same program on SDL's accelerated renderer (GL, llvmpipe here)
#   - peak memory of the same runs
#   - wakeups and CPU over 30 s idle on the main menu in a real window, and on the settings
#     page after a sound, with and without an audio device (tools/sound-idle.sh)
#   - CPU per frame while the end scramble and the score count-up run, and of a frame that
#     changes nothing (the settings page, against a bare SDL loop), in a real window
#   - CPU per step of a window dragged larger on a 4K screen, and of one resize alone
#   - Google Benchmark over board generation, frames, hovers and the title effect
# Everything runs under one Xvfb server. Figures go to build/bench-release/speed/ and to the
# terminal; bench/RESULTS.md records a run and how to read it.
#
# With --against REV the same figures are taken in the same run for the game as it was at git
# revision REV (built in build/bench-against), and each is given as a ratio now / then.
#
# Usage: tools/speed.sh [--idle SECONDS] [--runs N] [--cpu-rounds N] [--against REV]
# (--runs: launch rounds, 30; --cpu-rounds: rounds of the per-frame CPU runs, 11)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/bench-release"
OUT="$BUILD/speed"
IDLE=30
RUNS=30
CPU_ROUNDS=11
AGAINST=""

while (($#)); do
  case "$1" in
    --idle) IDLE="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --cpu-rounds) CPU_ROUNDS="$2"; shift 2 ;;
    --against) AGAINST="$2"; shift 2 ;;
    --inside) INSIDE=1; shift ;;
    *) echo "usage: tools/speed.sh [--idle SECONDS] [--runs N] [--cpu-rounds N] [--against REV]" >&2; exit 2 ;;
  esac
done

if [[ -z "${INSIDE:-}" ]]; then
  "$ROOT/tools/install-deps.sh"
  extra=()
  for p in hyperfine linux-perf time jq xvfb xauth; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || extra+=("$p")
  done
  if ((${#extra[@]})); then
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${extra[@]}" >&2
  fi
  # The release preset's settings in a build folder of its own.
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_BENCH=ON >/dev/null
  cmake --build "$BUILD" --parallel 4 --target zorbatin zb_bench bare_sdl
  if [[ -n "$AGAINST" ]]; then
    src="$ROOT/build/bench-against/src"
    rm -rf "$src"
    mkdir -p "$src"
    git -C "$ROOT" archive "$AGAINST" | tar -x -C "$src"
    # The archive's files carry the commit's time, older than objects built from another
    # revision: a build folder of another revision would keep those objects.
    stamp="$ROOT/build/bench-against/revision"
    rev=$(git -C "$ROOT" rev-parse "$AGAINST")
    [[ -f "$stamp" && "$(cat "$stamp")" == "$rev" ]] || rm -rf "$ROOT/build/bench-against/build"
    mkdir -p "$ROOT/build/bench-against/build"
    echo "$rev" >"$stamp"
    cmake -S "$src" -B "$ROOT/build/bench-against/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_BENCH=ON \
      -DZB_TESTS=OFF >/dev/null
    cmake --build "$ROOT/build/bench-against/build" --parallel 4 --target zorbatin zb_bench
  fi
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --inside --idle "$IDLE" --runs "$RUNS" --cpu-rounds "$CPU_ROUNDS" ${AGAINST:+--against "$AGAINST"}
fi

GAME="$BUILD/zorbatin"
BARE="$BUILD/bench/bare_sdl"
THEN="$ROOT/build/bench-against/build"
rm -rf "$OUT"
mkdir -p "$OUT"
cd "$OUT"

# A data folder that opens on the main menu: a game was won once and both consent answers are stored.
seed_data() {
  rm -rf "$1"
  mkdir -p "$1"
  printf 'int AGE_GROUP_KEY 16\nint FIRST_KEY 0\nint SCORE_KEY 0\nint SHOW_RELEVANT_KEY 1\nint THEME_KEY 0\n' >"$1/prefs.txt"
}
seed_data "$OUT/data"
printf 'frames 1\nquit\n' >first-frame.txt

# n/a where a figure is missing (an older revision's benchmark that did not exist yet).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) printf "n/a"; else printf "%.2f", a / b }'; }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f %%", 100 * a / b }'; }
f1() { printf %.1f "$1"; }

# The window the game opens on this screen: the floors open one of the same size.
printf 'frames 1\ndump %s\nquit\n' "$OUT/window.json" >window.txt
seed_data "$OUT/window-data"
"$GAME" --data-dir "$OUT/window-data" --script "$OUT/window.txt" >/dev/null 2>&1
WINDOW=$(jq -r '"\(.window.pixelWidth)x\(.window.pixelHeight)"' window.json)
BARE_AT="$BARE --size $WINDOW"

echo "== launch, first frame and exit (hyperfine, $RUNS rounds, each command once a round; window $WINDOW)"
# Rounds of one run each, in turn, so a change in the machine's load between commands cannot
# move a ratio: each round gives its own ratios, and the medians are reported. A returning
# player's launch opens on the main menu (both consent answers stored); a first launch starts
# from an empty data folder, made afresh for each run, and shows the consent panel over the
# tutorial. The bare program runs through the same shell line as the first launch.
first_game="sh -c 'rm -rf $OUT/first-data && exec $GAME --data-dir $OUT/first-data --script $OUT/first-frame.txt'"
first_bare="sh -c 'rm -rf $OUT/first-data-bare && exec $BARE_AT'"
launch_cmds=(-n bare_sdl "$BARE_AT" -n bare_sdl_gl "$BARE_AT --accelerated"
  -n zorbatin "$GAME --data-dir $OUT/data --script $OUT/first-frame.txt"
  -n zorbatin_first "$first_game" -n bare_sdl_first "$first_bare")
[[ -n "$AGAINST" ]] && launch_cmds+=(-n then "$THEN/zorbatin --data-dir $OUT/data --script $OUT/first-frame.txt")
hyperfine -N --warmup 3 --runs 1 "${launch_cmds[@]}" >/dev/null
for ((round = 0; round < RUNS; round++)); do
  hyperfine -N --runs 1 --export-json "launch-$round.json" "${launch_cmds[@]}" >/dev/null
done
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
# The median of the numbers on standard input and their range: "median (lowest to highest)".
median_spread() {
  sort -g | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2;
    printf "%.3f (%.3f to %.3f)", m, a[1], a[NR] }'
}
# The median over the rounds of command $1's wall (or, with $2 = cpu, user + system) ms.
launch_ms() {
  local field='.mean'
  [[ "${2:-}" == cpu ]] && field='(.user + .system)'
  jq -r --arg n "$1" ".results[] | select(.command == \$n) | $field * 1000" "$OUT"/launch-*.json | median
}
# The median over the rounds of command $1's wall / command $2's, each pair from one round.
launch_ratio() {
  for f in "$OUT"/launch-*.json; do
    jq -r --arg a "$1" --arg b "$2" \
      '[.results[] | select(.command == $a) | .mean][0] / [.results[] | select(.command == $b) | .mean][0]' "$f"
  done | median | awk '{ printf "%.2f", $1 }'
}
bare_ms=$(launch_ms bare_sdl)
gl_ms=$(launch_ms bare_sdl_gl)
game_ms=$(launch_ms zorbatin)
game_cpu=$(launch_ms zorbatin cpu)
bare_cpu=$(launch_ms bare_sdl cpu)
first_ms=$(launch_ms zorbatin_first)
first_cpu=$(launch_ms zorbatin_first cpu)
bare_first_ms=$(launch_ms bare_sdl_first)
bare_first_cpu=$(launch_ms bare_sdl_first cpu)
echo "medians of $RUNS rounds: bare_sdl $bare_ms ms, bare_sdl --accelerated $gl_ms ms, zorbatin $game_ms ms, its first launch $first_ms ms" | tee launch.txt

echo "== peak memory (max RSS, /usr/bin/time -v, best of 5)"
max_rss() {
  local best=0 rss
  for _ in 1 2 3 4 5; do
    rss=$(/usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
    ((best == 0 || rss < best)) && best=$rss
  done
  echo "$best"
}
bare_kb=$(max_rss $BARE_AT)
gl_kb=$(max_rss $BARE_AT --accelerated)
game_kb=$(max_rss "$GAME" --data-dir "$OUT/data" --script "$OUT/first-frame.txt")
first_kb=$(max_rss sh -c "rm -rf $OUT/first-data && exec $GAME --data-dir $OUT/first-data --script $OUT/first-frame.txt")
echo "bare_sdl $bare_kb KiB (--accelerated $gl_kb KiB), zorbatin $game_kb KiB, its first launch $first_kb KiB"
if [[ -n "$AGAINST" ]]; then
  then_ms=$(launch_ms then)
  then_kb=$(max_rss "$THEN/zorbatin" --data-dir "$OUT/data" --script "$OUT/first-frame.txt")
  echo "then: $then_kb KiB"
fi

echo "== idle on the main menu for $IDLE s"
# Sets idle_wakeups, idle_cpu, perf_wakeups, perf_cpu, main_wakeups (the game's own thread)
# and threads for the game binary $1.
idle_run() {
seed_data "$OUT/idle-data"
"$1" --data-dir "$OUT/idle-data" >idle-game.log 2>&1 &
pid=$!
sleep 3  # past the launch and the first frames
switches() { cat /proc/"$pid"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s }'; }
ticks() { awk '{ print $14 + $15 }' /proc/"$pid"/stat; }
main_switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s }' /proc/"$pid"/status; }
threads=$(ls /proc/"$pid"/task | wc -l)
s0=$(switches); t0=$(ticks); m0=$(main_switches)
perf_ok=1
perf stat -e context-switches,task-clock -x, -o idle-perf.csv -p "$pid" -- sleep "$IDLE" 2>/dev/null || perf_ok=0
[[ $perf_ok == 1 ]] || sleep "$IDLE"
s1=$(switches); t1=$(ticks); m1=$(main_switches)
main_wakeups=$(awk -v a="$m0" -v b="$m1" -v t="$IDLE" 'BEGIN { printf "%.2f", (b - a) / t }')
kill "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
idle_wakeups=$(awk -v a="$s0" -v b="$s1" -v t="$IDLE" 'BEGIN { printf "%.2f", (b - a) / t }')
idle_cpu=$(awk -v a="$t0" -v b="$t1" -v t="$IDLE" -v hz="$hz" 'BEGIN { printf "%.3f", 100 * (b - a) / hz / t }')
if [[ $perf_ok == 1 ]]; then
  perf_switches=$(awk -F, '$3 == "context-switches" { print $1 }' idle-perf.csv)
  perf_ms=$(awk -F, '$3 == "task-clock" { print $1 }' idle-perf.csv)
  perf_wakeups=$(awk -v n="$perf_switches" -v t="$IDLE" 'BEGIN { printf "%.2f", n / t }')
  perf_cpu=$(awk -v ms="$perf_ms" -v t="$IDLE" 'BEGIN { printf "%.3f", ms / 10 / t }')
else
  perf_wakeups="n/a"; perf_cpu="n/a"
fi
echo "/proc: $idle_wakeups context switches/s ($main_wakeups/s on the main thread, $threads threads), $idle_cpu % CPU; perf: $perf_wakeups /s, $perf_cpu % CPU"
}
if [[ -n "$AGAINST" ]]; then
  idle_run "$THEN/zorbatin"
  then_idle="$idle_wakeups context switches/s ($main_wakeups/s main thread, $threads threads), $idle_cpu % CPU"
fi
idle_run "$GAME"

echo "== idle after a sound (the settings page), and what a sound costs at its event"
bash "$ROOT/tools/sound-idle.sh" "$BUILD" "$IDLE" | tee sound-idle.txt

# CPU per frame inside one run, from the dumps' cpuMs: a script dumps twice back to back, runs
# the frames and dumps again, and ((third - second) - (second - first)) / frames takes out the
# launch and what a dump costs. $1 a name, $2 the script's start, $3 the frames, $4 a command
# run before each run (or ""), then the game's command line (without --script). Prints the
# median over CPU_ROUNDS runs and their spread.
inside_per_frame() {
  local name=$1 start=$2 frames=$3 prep=$4 r
  shift 4
  { cat "$start"; printf 'dump %s\ndump %s\nframes %d\ndump %s\nquit\n' "$OUT/$name-d0.json" \
      "$OUT/$name-d1.json" "$frames" "$OUT/$name-d2.json"; } >"$name-inside.txt"
  for ((r = 0; r < CPU_ROUNDS; r++)); do
    [[ -n "$prep" ]] && bash -c "$prep"
    "$@" --script "$OUT/$name-inside.txt" >/dev/null 2>&1 || { echo "failed: $* ($name)" >&2; return 1; }
    jq -n --argjson n "$frames" --slurpfile a "$name-d0.json" --slurpfile b "$name-d1.json" \
      --slurpfile c "$name-d2.json" '((($c[0].cpuMs - $b[0].cpuMs) - ($b[0].cpuMs - $a[0].cpuMs)) / $n)'
  done | median_spread
}

echo "== CPU per frame of the end scramble (real window)"
# The same seed lays out the same board: find the password headless, then win it in a window.
printf 'frames 1\ntap freePlay\nframes 1\ntap freePlayEasy\nframes 1\n' >start.txt
seed_data "$OUT/scramble-data"
"$GAME" --headless --seed 7 --data-dir "$OUT/scramble-data" --script start.txt --dump-state board.json
cell=$(jq '.password as $p | [.groups[] | select(.contents == $p) | .cells[0]] | first' board.json)
SCRAMBLE_FRAMES=170
{ cat start.txt; printf 'tap cell:%s\nframes %d\nquit\n' "$cell" "$SCRAMBLE_FRAMES"; } >scramble.txt
{ cat start.txt; printf 'tap cell:%s\nquit\n' "$cell"; } >won.txt
printf 'rm -rf "%s" && mkdir -p "%s" && cp "%s" "%s"\n' "$OUT/scramble-data" "$OUT/scramble-data" \
  "$OUT/data/prefs.txt" "$OUT/scramble-data/" >fresh-data.sh
# CPU of whole windowed runs in rounds: each named command once a round, in turn, so a change
# in the machine's load moves both runs of a pair alike. CPU is perf's task-clock, exact, where
# the rusage times hyperfine reports move in scheduler ticks of 4 ms. $1 the output file ("round
# name ms" a line), $2 a command run before each run (or ""), then pairs of name and command.
cpu_rounds() {
  local out=$1 prep=$2 r i
  shift 2
  local args=("$@")
  : >"$out"
  for ((r = 0; r < CPU_ROUNDS; r++)); do
    for ((i = 0; i < ${#args[@]}; i += 2)); do
      [[ -n "$prep" ]] && bash -c "$prep"
      # shellcheck disable=SC2086  # the command is a word list
      perf stat -x, -e task-clock -o cpu-run.csv -- ${args[i + 1]} >/dev/null 2>&1 ||
        { echo "failed: ${args[i + 1]}" >&2; return 1; }
      echo "$r ${args[i]} $(awk -F, '$3 == "task-clock" { print $1 }' cpu-run.csv)" >>"$out"
    done
  done
}
# The scramble's runs, and with --against the old game's: $1 the file, $2 $3 the names, $4 $5 the scripts.
cpu_pair() {
  local cmds=("$2" "$GAME --seed 7 --data-dir $OUT/scramble-data --script $4"
    "$3" "$GAME --seed 7 --data-dir $OUT/scramble-data --script $5")
  [[ -n "$AGAINST" ]] && cmds+=("then_$2" "$THEN/zorbatin --seed 7 --data-dir $OUT/scramble-data --script $4"
    "then_$3" "$THEN/zorbatin --seed 7 --data-dir $OUT/scramble-data --script $5")
  cpu_rounds "$1" "bash $OUT/fresh-data.sh" "${cmds[@]}"
}
# CPU ms per frame from run $2 to run $3 of file $1 over $4 frames: the median over the rounds
# of each round's difference.
per_frame_of() {
  awk -v a="$2" -v b="$3" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
    END { for (r in x) if (r in y) print y[r] - x[r] }' "$1" | median | awk -v n="$4" '{ printf "%.3f", $1 / n }'
}
# The spread of those per-frame differences: "lowest to highest" over the rounds.
spread_of() {
  awk -v a="$2" -v b="$3" -v n="$4" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
    END { for (r in x) if (r in y) print (y[r] - x[r]) / n }' "$1" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 }
    END { printf "%.3f to %.3f", lo, hi }'
}
{ cat start.txt; printf 'tap cell:%s\n' "$cell"; } >tapped.txt
scramble_inside=$(inside_per_frame scramble tapped.txt "$SCRAMBLE_FRAMES" "bash $OUT/fresh-data.sh" \
  "$GAME" --seed 7 --data-dir "$OUT/scramble-data")
echo "CPU per scramble frame inside one run (median of $CPU_ROUNDS runs, lowest to highest): $scramble_inside ms"
cpu_pair scramble.cpu won scramble "$OUT/won.txt" "$OUT/scramble.txt"
per_frame=$(per_frame_of scramble.cpu won scramble "$SCRAMBLE_FRAMES")
echo "CPU per scramble frame: $per_frame ms (rounds: $(spread_of scramble.cpu won scramble "$SCRAMBLE_FRAMES"))"
if [[ -n "$AGAINST" ]]; then
  then_frame=$(per_frame_of scramble.cpu then_won then_scramble "$SCRAMBLE_FRAMES")
  echo "then: $then_frame ms (rounds: $(spread_of scramble.cpu then_won then_scramble "$SCRAMBLE_FRAMES"))"
  echo "now / then, each round's pair: $(awk '{ c[$1 " " $2] = $3 } END { for (k in c) { split(k, p, " ");
    if (p[2] == "won") { r = p[1]; n = c[r " scramble"] - c[r " won"]; t = c[r " then_scramble"] - c[r " then_won"];
      if (t > 0) print n / t } } }' scramble.cpu | median | awk '{ printf "%.2f", $1 }') (median)"
fi

echo "== CPU per frame of the score count-up (real window)"
# This board's win scores 92, counted up one point a frame from about frame 240 (after the
# scramble's 180 frames and its second of rest): frames 245 to 325 all count.
COUNT_FRAMES=80
{ cat start.txt; printf 'tap cell:%s\nframes 245\nquit\n' "$cell"; } >counting.txt
{ cat start.txt; printf 'tap cell:%s\nframes %d\nquit\n' "$cell" $((245 + COUNT_FRAMES)); } >counted.txt
{ cat start.txt; printf 'tap cell:%s\nframes 245\n' "$cell"; } >counting-start.txt
count_inside=$(inside_per_frame countup counting-start.txt "$COUNT_FRAMES" "bash $OUT/fresh-data.sh" \
  "$GAME" --seed 7 --data-dir "$OUT/scramble-data")
echo "CPU per count-up frame inside one run: $count_inside ms"
cpu_pair countup.cpu counting counted "$OUT/counting.txt" "$OUT/counted.txt"
count_frame=$(per_frame_of countup.cpu counting counted "$COUNT_FRAMES")
echo "CPU per count-up frame: $count_frame ms (rounds: $(spread_of countup.cpu counting counted "$COUNT_FRAMES"))"
if [[ -n "$AGAINST" ]]; then
  then_count=$(per_frame_of countup.cpu then_counting then_counted "$COUNT_FRAMES")
  echo "then: $then_count ms"
fi

echo "== CPU per frame that changes nothing (settings page, real window)"
# Against bare_sdl --frames: a loop that only polls SDL's events and sleeps out each frame, as
# the game's windowed replay does, so the floor of any windowed frame is in the same run.
QUIET_FRAMES=600
printf 'frames 1\ntap settings\nframes 60\nquit\n' >quiet-short.txt
printf 'frames 1\ntap settings\nframes %d\nquit\n' $((60 + QUIET_FRAMES)) >quiet-long.txt
quiet_cmds=(quiet_short "$GAME --data-dir $OUT/data --script $OUT/quiet-short.txt"
  quiet_long "$GAME --data-dir $OUT/data --script $OUT/quiet-long.txt"
  bare_short "$BARE --frames 60" bare_long "$BARE --frames $((60 + QUIET_FRAMES))")
[[ -n "$AGAINST" ]] && quiet_cmds+=(
  then_quiet_short "$THEN/zorbatin --data-dir $OUT/data --script $OUT/quiet-short.txt"
  then_quiet_long "$THEN/zorbatin --data-dir $OUT/data --script $OUT/quiet-long.txt")
printf 'frames 1\ntap settings\nframes 60\n' >quiet-start.txt
quiet_inside=$(inside_per_frame quiet quiet-start.txt "$QUIET_FRAMES" "" "$GAME" --data-dir "$OUT/data")
bare_inside=$(for ((r = 0; r < CPU_ROUNDS; r++)); do "$BARE" --frames "$QUIET_FRAMES" |
  awk -v n="$QUIET_FRAMES" '$3 == "cpu_ms" { print $4 / n }'; done | median_spread)
echo "inside one run: a frame that changes nothing $quiet_inside ms; the bare loop's frame $bare_inside ms"
cpu_rounds quiet.cpu "" "${quiet_cmds[@]}"
quiet_frame=$(per_frame_of quiet.cpu quiet_short quiet_long "$QUIET_FRAMES")
bare_frame=$(per_frame_of quiet.cpu bare_short bare_long "$QUIET_FRAMES")
# In file $1, run $3 less run $2 beyond run $5 less run $4 (the floor's), round by round, over
# $6 frames: the median.
beyond_of() {
  awk -v a="$2" -v b="$3" -v c="$4" -v d="$5" -v n="$6" '{ t[$1 " " $2] = $3; r[$1] = 1 }
    END { for (k in r) print ((t[k " " b] - t[k " " a]) - (t[k " " d] - t[k " " c])) / n }' "$1" |
    median | awk '{ printf "%.3f", $1 }'
}
# The game's frame beyond the bare loop's, round by round.
over_bare=$(beyond_of quiet.cpu quiet_short quiet_long bare_short bare_long "$QUIET_FRAMES")
echo "CPU per frame that changes nothing: $quiet_frame ms; bare SDL loop (poll, sleep): $bare_frame ms; the game's beyond the loop's: $over_bare ms"
if [[ -n "$AGAINST" ]]; then
  then_quiet=$(per_frame_of quiet.cpu then_quiet_short then_quiet_long "$QUIET_FRAMES")
  echo "then: $then_quiet ms"
fi

echo "== a resize at 4K (real window, 3840x2160 screen)"
# A drag of RESIZE_STEPS sizes, one a frame, against the same frames at one size: the difference
# in the game's CPU over the steps is what a resize costs (a surface, a full repaint, a present).
# The floor is bare_sdl doing the same in the same rounds: the same new shared window images
# from SDL and the kernel, each drawn in full (it draws at every size of the drag, where the
# game makes a surface at most every 100 ms); the game's own CPU is its figure less the floor's.
RESIZE_STEPS=40
{ printf 'frames 2\n'; for i in $(seq 1 $RESIZE_STEPS); do
    printf 'size %dx%d\nframes 1\n' $((2000 + i * 45)) $((1125 + i * 25)); done; printf 'quit\n'; } >drag.txt
{ printf 'frames 2\n'; for _ in $(seq 1 $RESIZE_STEPS); do printf 'frames 1\n'; done; printf 'quit\n'; } >still.txt
# One change of size alone (a maximise): the same run with and without it, then frames to settle.
printf 'frames 2\nsize 3800x2125\nframes 7\nquit\n' >resize-once.txt
printf 'frames 9\nquit\n' >resize-none.txt
seed_data "$OUT/resize-data"
# xvfb-run runs its command through sh, which drops exported bash functions: pass it as a file.
declare -f cpu_rounds >cpu-rounds.sh
then_resize=()
[[ -n "$AGAINST" ]] && for run in still:still drag:drag none:resize-none once:resize-once; do
  then_resize+=("then_${run%%:*}" "$THEN/zorbatin --seed 7 --mute --size 2000x1125 --data-dir $OUT/resize-data --script $OUT/${run#*:}.txt")
done
CPU_ROUNDS=$CPU_ROUNDS OUT=$OUT xvfb-run -a -s "-screen 0 3840x2160x24" \
  bash -c 'source ./cpu-rounds.sh && cpu_rounds resize.cpu "" "$@"' _ "${then_resize[@]}" \
  still "$GAME --seed 7 --mute --size 2000x1125 --data-dir $OUT/resize-data --script $OUT/still.txt" \
  drag "$GAME --seed 7 --mute --size 2000x1125 --data-dir $OUT/resize-data --script $OUT/drag.txt" \
  none "$GAME --seed 7 --mute --size 2000x1125 --data-dir $OUT/resize-data --script $OUT/resize-none.txt" \
  once "$GAME --seed 7 --mute --size 2000x1125 --data-dir $OUT/resize-data --script $OUT/resize-once.txt" \
  bare_still "$BARE --size 2000x1125 --frames $((RESIZE_STEPS + 2))" \
  bare_drag "$BARE --size 2000x1125 --frames $((RESIZE_STEPS + 2)) --resize 3800x2125 --steps $RESIZE_STEPS" \
  bare_none "$BARE --size 2000x1125 --frames 9" \
  bare_once "$BARE --size 2000x1125 --frames 9 --resize 3800x2125"
resize_ms=$(per_frame_of resize.cpu still drag "$RESIZE_STEPS")
resize_once_ms=$(per_frame_of resize.cpu none once 1)
bare_step_ms=$(per_frame_of resize.cpu bare_still bare_drag "$RESIZE_STEPS")
bare_once_ms=$(per_frame_of resize.cpu bare_none bare_once 1)
own_once_ms=$(beyond_of resize.cpu none once bare_none bare_once 1)
echo "CPU per resize step at 4K: $resize_ms ms (bare_sdl $bare_step_ms ms); one resize alone to 3800x2125: $resize_once_ms ms, bare_sdl $bare_once_ms ms, the game's own $own_once_ms ms"
if [[ -n "$AGAINST" ]]; then
  then_step_ms=$(per_frame_of resize.cpu then_still then_drag "$RESIZE_STEPS")
  then_once_ms=$(per_frame_of resize.cpu then_none then_once 1)
  then_own_ms=$(beyond_of resize.cpu then_none then_once bare_none bare_once 1)
  echo "then: $then_step_ms ms a step; one resize $then_once_ms ms, its own $then_own_ms ms"
fi

echo "== Google Benchmark"
"$BUILD/bench/zb_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out=bench.json --benchmark_out_format=json | tee bench.txt
median_us() { jq --arg n "$1" '.benchmarks[] | select(.name == ($n + "_median")) | .cpu_time * 10 | round / 10' "${2:-bench.json}"; }
if [[ -n "$AGAINST" ]]; then
  "$THEN/bench/zb_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_filter='BM_(GameFrame|GameTick|ScrambleFrame|ScrambleFramePartial|HoverChangeFrame|HoverChangeFramePartial|TitleEffectFrame|MainMenuFrame)$' \
    --benchmark_out=bench-then.json --benchmark_out_format=json >bench-then.txt
fi
setup_us=$(median_us "BM_GameSetup/difficulty:2")
gen_us=$(median_us "BM_TerminalGenerate")
frame_us=$(median_us "BM_GameFrame")
scramble_us=$(median_us "BM_ScrambleFrame")
hover_us=$(median_us "BM_HoverChange")
quiet_us=$(median_us "BM_NoChangeFrame")
partial_us=$(median_us "BM_ScrambleFramePartial")

{
  echo "window $WINDOW for the game and the floors"
  echo "first launch (empty data folder) + first frame + exit: zorbatin $(f1 "$first_ms") ms, bare_sdl $(f1 "$bare_first_ms") ms: ratio $(launch_ratio zorbatin_first bare_sdl_first); CPU $(f1 "$first_cpu") / $(f1 "$bare_first_cpu") ms: ratio $(ratio "$first_cpu" "$bare_first_cpu"); peak memory $first_kb / $bare_kb KiB: ratio $(ratio "$first_kb" "$bare_kb")"
  echo "returning launch + first frame + exit (medians of $RUNS rounds): zorbatin $(f1 "$game_ms") ms, bare_sdl (software) $(f1 "$bare_ms") ms: ratio $(launch_ratio zorbatin bare_sdl) (median of the rounds' ratios)"
  echo "  against bare_sdl --accelerated (GL) $(f1 "$gl_ms") ms: ratio $(launch_ratio zorbatin bare_sdl_gl)"
  echo "  CPU of those runs: zorbatin $(f1 "$game_cpu") ms, bare_sdl $(f1 "$bare_cpu") ms: ratio $(ratio "$game_cpu" "$bare_cpu")"
  echo "peak memory: zorbatin $game_kb KiB, bare_sdl (software) $bare_kb KiB: ratio $(ratio "$game_kb" "$bare_kb"); bare_sdl --accelerated $gl_kb KiB: ratio $(ratio "$game_kb" "$gl_kb")"
  echo "idle on the main menu, $IDLE s: $idle_wakeups context switches/s and $idle_cpu % CPU (/proc); $perf_wakeups/s and $perf_cpu % CPU (perf)"
  echo "end scramble, real window: $per_frame ms CPU per frame: $(percent "$per_frame" 16.667) of a 60 Hz frame; inside one run $scramble_inside ms"
  echo "score count-up, real window: $count_frame ms CPU per frame: $(percent "$count_frame" 16.667) of a 60 Hz frame; inside one run $count_inside ms"
  echo "a frame that changes nothing, real window: $quiet_frame ms CPU, bare SDL loop $bare_frame ms: ratio $(ratio "$quiet_frame" "$bare_frame"), the game's beyond the loop's $over_bare ms; inside one run $quiet_inside ms against the loop's $bare_inside ms; benchmark (scene frame and paint): $quiet_us us"
  echo "resize on a 4K screen, real window: $resize_ms ms CPU per step of a drag from 2000x1125 to 3800x2125: $(percent "$resize_ms" 16.667) of a 60 Hz frame; one resize alone from 2000x1125 to 3800x2125: $resize_once_ms ms CPU, bare_sdl $bare_once_ms ms, the game's own (beyond the floor's, round by round) $own_once_ms ms; the floor's drag step $bare_step_ms ms"
  echo "board: hard game set-up $setup_us us, generator alone $gen_us us: $(percent "$setup_us" 16667) of a 60 Hz frame"
  echo "software renderer, 1600x900: game frame $frame_us us, scramble frame $scramble_us us (partial $partial_us us); hover change $hover_us us"
  if [[ -n "$AGAINST" ]]; then
    echo "against $AGAINST, now / then, same run:"
    echo "  launch + first frame + exit: $(f1 "$game_ms") / $(f1 "$then_ms") ms: ratio $(launch_ratio zorbatin then)"
    echo "  peak memory: $game_kb / $then_kb KiB: ratio $(ratio "$game_kb" "$then_kb")"
    echo "  end scramble CPU per frame, real window: $per_frame / $then_frame ms: ratio $(ratio "$per_frame" "$then_frame")"
    echo "  score count-up CPU per frame, real window: $count_frame / $then_count ms: ratio $(ratio "$count_frame" "$then_count")"
    echo "  a frame that changes nothing, real window: $quiet_frame / $then_quiet ms: ratio $(ratio "$quiet_frame" "$then_quiet")"
    echo "  a resize at 4K, CPU: $resize_once_ms / $then_once_ms ms: ratio $(ratio "$resize_once_ms" "$then_once_ms"); a drag step $resize_ms / $then_step_ms ms: ratio $(ratio "$resize_ms" "$then_step_ms")"
    echo "  idle now: $idle_wakeups context switches/s ($main_wakeups/s main thread, $threads threads), $idle_cpu % CPU; then: $then_idle"
    for b in GameFrame GameTick ScrambleFrame ScrambleFramePartial HoverChangeFrame HoverChangeFramePartial TitleEffectFrame MainMenuFrame; do
      now=$(median_us "BM_$b"); was=$(median_us "BM_$b" bench-then.json)
      echo "  BM_$b (software renderer): $now / $was us: ratio $(ratio "$now" "$was")"
    done
  fi
} | tee summary.txt
