#!/usr/bin/env bash
# Reads a state dump of a game page and prints the first cell of each candidate word:
# "password N" for the password, "word N" for every other candidate.
# Usage: tools/board.sh STATE.json
set -euo pipefail
# The dump is indented JSON with sorted keys: each group lists its "cells", then its "contents".
awk '
  function text(line, key) { match(line, "\"" key "\": \"[^\"]*\""); return substr(line, RSTART + length(key) + 5, RLENGTH - length(key) - 6) }
  /^  "candidates": \[/ { in_candidates = 1; next }
  in_candidates && /^  \]/ { in_candidates = 0 }
  in_candidates { word = $1; gsub(/[",]/, "", word); candidate[word] = 1 }
  /^  "password": / { password = text($0, "password") }
  /^  "groups": \{/ { in_groups = 1; next }
  in_groups && /^  [}]/ { in_groups = 0 }
  in_groups && /^      "cells": \[/ { first = ""; in_cells = 1; next }
  in_cells && /^      \]/ { in_cells = 0 }
  in_cells && first == "" { first = $1; sub(/,$/, "", first) }
  in_groups && /^      "contents": / { start[text($0, "contents")] = first }
  END {
    if (password == "" || !(password in start)) exit 1
    print "password " start[password]
    for (w in candidate) if (w != password && (w in start)) print "word " start[w]
  }
' "$1" | sort -k1,1 -k2,2n
