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

# The dump is indented JSON with sorted keys: each group lists its "cells", then its "contents".
cell="$(awk '
  /^  "password": / { match($0, /"password": "[^"]*"/); password = substr($0, RSTART + 13, RLENGTH - 14) }
  /^  "groups": \{/ { in_groups = 1; next }
  in_groups && /^  [}]/ { in_groups = 0 }
  in_groups && /^      "cells": \[/ { first = ""; in_cells = 1; next }
  in_cells && /^      \]/ { in_cells = 0 }
  in_cells && first == "" { first = $1; sub(/,$/, "", first) }
  in_groups && /^      "contents": / { match($0, /"contents": "[^"]*"/); contents[substr($0, RSTART + 13, RLENGTH - 14)] = first }
  END { if (password != "" && (password in contents)) print contents[password] }
' "$WORK/board.json")"
[[ -n $cell ]] || { echo "win-script: no password on the board of seed $SEED" >&2; exit 1; }
start
printf 'tap cell:%s\nwait 12\n' "$cell"
