#!/usr/bin/env bash
# The pictures in docs/: the main menu, a game with guesses listed, a lost game showing its
# password, the settings page, a game in two other palettes and a game at a phone's size.
# Every picture is one seeded headless run, so they come out the same on every machine.
# Usage: tools/docs-screenshots.sh GAME_BINARY OUT_DIR   (run by tools/screenshots.sh --docs)
set -euo pipefail
GAME="$1"
OUT="$2"
SEED=11
SIZE=960x540     # small enough for a README, large enough to read
PHONE=844x390    # a phone held sideways, in CSS pixels
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# A player past the first launch, with a score and the given palette.
data() {
  local dir="$WORK/data-$RANDOM$RANDOM"
  mkdir -p "$dir"
  printf 'int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\nint THEME_KEY %s\nint SCORE_KEY 1234\n' "$1" > "$dir/prefs.txt"
  printf '%s\n' "$dir"
}
run() {  # palette size script
  printf '%s\n' "$3" > "$WORK/script.txt"
  "$GAME" --headless --seed "$SEED" --size "$2" --data-dir "$(data "$1")" --script "$WORK/script.txt"
}
GAME_START=$'frames 30\ntap freePlay\nframes 2\ntap freePlayMedium\nframes 2'

# The board of the seed, to know which cells hold wrong words.
run 0 "$SIZE" "$GAME_START"$'\n'"dump $WORK/board.json"
mapfile -t wrong < <(bash "$HERE/board.sh" "$WORK/board.json" | awk '$1 == "word" { print $2 }')
(( ${#wrong[@]} >= 3 )) || { echo "docs-screenshots: fewer than three wrong words on the board" >&2; exit 1; }
# Two wrong guesses listed with their likeness, the pointer on a third word.
IN_PLAY="$GAME_START"$'\n'"tap cell:${wrong[0]}"$'\nwait 1\n'"tap cell:${wrong[1]}"$'\nwait 1\n'"move cell:${wrong[2]}"$'\nframes 2'

run 0 "$SIZE" $'frames 30\n'"screenshot $OUT/mainmenu.png"
run 0 "$SIZE" "$IN_PLAY"$'\n'"screenshot $OUT/game.png"
# The third wrong guess locks the terminal; once the board scrambles only the password stays.
run 0 "$SIZE" "$IN_PLAY"$'\n'"tap cell:${wrong[2]}"$'\nwait 3.5\n'"screenshot $OUT/loss.png"
run 0 "$SIZE" $'frames 30\ntap settings\nframes 2\n'"screenshot $OUT/settings.png"
run 2 "$SIZE" "$IN_PLAY"$'\n'"screenshot $OUT/palette-green.png"
run 5 "$SIZE" "$IN_PLAY"$'\n'"screenshot $OUT/palette-light.png"
run 0 "$PHONE" "$IN_PLAY"$'\n'"screenshot $OUT/phone.png"
ls -l "$OUT"/*.png >&2
