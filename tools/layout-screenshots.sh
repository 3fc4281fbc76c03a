#!/usr/bin/env bash
# Every page in each screen shape, in a dark and the light palette: the pictures in
# docs/layouts/ that the layout test compares with a fresh run. Each picture is one seeded
# headless run of a few pages, so they come out the same on every machine.
# Usage: tools/layout-screenshots.sh GAME_BINARY OUT_DIR [SHAPE...]
#   SHAPE is landscape, portrait or square (default: all three)
set -euo pipefail
GAME="$1"
OUT="$2"
shift 2
SHAPES=("$@")
(( ${#SHAPES[@]} )) || SHAPES=(landscape portrait square)
SEED=11
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# Small enough for the docs, large enough to read; one size per shape.
size_of() {
  case "$1" in
    landscape) echo 960x540 ;;
    portrait) echo 540x960 ;;
    square) echo 800x600 ;;
    *) echo "layout-screenshots: unknown shape $1" >&2; exit 2 ;;
  esac
}
# The darkest palette's first and the light one.
PALETTES=("dark 0" "light 5")

# A player past the first launch (or, with "first", at it), with a score and the palette.
data() {  # palette [first]
  local dir="$WORK/data-$RANDOM$RANDOM"
  mkdir -p "$dir"
  if [[ ${2:-} == first ]]; then
    printf 'int THEME_KEY %s\n' "$1" > "$dir/prefs.txt"
  else
    printf 'int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\nint THEME_KEY %s\nint SCORE_KEY 1234\n' \
      "$1" > "$dir/prefs.txt"
  fi
  printf '%s\n' "$dir"
}
run() {  # palette size script [first]
  printf '%s\n' "$3" > "$WORK/script.txt"
  "$GAME" --headless --seed "$SEED" --size "$2" --data-dir "$(data "$1" "${4:-}")" --script "$WORK/script.txt"
}
GAME_START=$'frames 30\ntap freePlay\nframes 2\ntap freePlayMedium\nframes 2'

# The board of the seed, to know which cells hold wrong words and the password.
run 0 1600x900 "$GAME_START"$'\n'"dump $WORK/board.json"
mapfile -t wrong < <(bash "$HERE/board.sh" "$WORK/board.json" | awk '$1 == "word" { print $2 }')
password=$(bash "$HERE/board.sh" "$WORK/board.json" | awk '$1 == "password" { print $2 }')
(( ${#wrong[@]} >= 2 )) || { echo "layout-screenshots: fewer than two wrong words on the board" >&2; exit 1; }

for shape in "${SHAPES[@]}"; do
  size=${SHOT_SIZE:-$(size_of "$shape")}
  for entry in "${PALETTES[@]}"; do
    read -r name palette <<<"$entry"
    p="$OUT/$shape-$name-"
    run "$palette" "$size" "frames 30
screenshot ${p}mainmenu.png
tap freePlay
frames 2
screenshot ${p}freeplay.png
tap freePlayRecord
frames 2
screenshot ${p}record.png
tap recordReturn
tap freePlayReturn
tap settings
frames 2
screenshot ${p}settings.png
tap settingsResetStats
frames 2
screenshot ${p}reset.png
tap resetDecline
tap settingsAgeVerification
frames 2
screenshot ${p}age.png
tap age16Back
tap settingsPrivacyOptions
frames 2
screenshot ${p}relevant.png
tap relevantAgree
tap settingsReturn
tap howToPlay
frames 2
tap nextTip
tap nextTip
frames 2
screenshot ${p}tutorial.png
tap tutorialReturn
tap about
frames 2
screenshot ${p}about.png
tap aboutReturn
tap freePlay
tap freePlayMedium
frames 2
tap cell:${wrong[0]}
wait 1
tap cell:${wrong[1]}
wait 1
move cell:${wrong[2]:-${wrong[0]}}
frames 2
screenshot ${p}game.png
tap pauseButton
frames 2
screenshot ${p}pause.png
tap pauseContinue
frames 2
tap cell:$password
wait 3
screenshot ${p}won.png"
  done
done
