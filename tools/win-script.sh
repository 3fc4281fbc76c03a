#!/usr/bin/env bash
# Prints a script that wins an easy free-play game from a first launch with the given seed:
# it runs the game once to read the board, then names a cell of the password.
# Usage: tools/win-script.sh GAME_BINARY SEED > win.txt
#   GAME_BINARY --headless --seed SEED --data-dir EMPTY_DIR --script win.txt
set -euo pipefail
GAME="$1"
SEED="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

start() {
  printf '%s\n' 'frames 2' 'tap relevantAgree' 'tap age16Back' 'frames 2' 'tap tutorialReturn' \
    'frames 2' 'tap freePlay' 'frames 2' 'tap freePlayEasy' 'frames 2'
}
{ start; printf 'dump %s\nquit\n' "$WORK/board.json"; } > "$WORK/look.txt"
mkdir -p "$WORK/data"
"$GAME" --headless --seed "$SEED" --data-dir "$WORK/data" --script "$WORK/look.txt"

cell="$(bash "$(dirname "$0")/board.sh" "$WORK/board.json" | awk '$1 == "password" { print $2 }')" || true
[[ -n $cell ]] || { echo "win-script: no password on the board of seed $SEED" >&2; exit 1; }
start
printf 'tap cell:%s\nwait 12\n' "$cell"
