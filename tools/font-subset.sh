#!/usr/bin/env bash
# Cuts the shipped font down to the characters the game draws, for the web page (a phone
# downloads every byte of it): printable ASCII, which holds every text, hex address and
# look-alike letter of the title, the characters of the word list, every non-ASCII character
# written as \uXXXX or as \xNN bytes in the sources (the £ and ¬ symbols, the prompt's block
# cursor) and U+FFFD for damaged text.
# Hinting and the glyph names stay, so text renders exactly as with the whole font.
# Output: web/font/DejaVuSansMono.ttf (kept in git; tests/sdl/web_font_test.cpp checks it).
# Usage: tools/font-subset.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FONT="$ROOT/assets/fonts/DejaVuSansMono.ttf"
OUT="$ROOT/web/font/DejaVuSansMono.ttf"

if ! command -v pyftsubset >/dev/null 2>&1; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends fonttools >&2
fi

codes="U+0020-007E,U+FFFD"
# Characters of the word list beyond ASCII, as code points.
while IFS= read -r cp; do codes+=",U+$cp"; done < <(
  LC_ALL=C.UTF-8 grep -o '[^ -~]' "$ROOT/assets/newdict" 2>/dev/null | sort -u |
    while IFS= read -r ch; do printf '%04X\n' "'$ch"; done | grep -v '^000A$' || true)
# \uXXXX escapes in the sources.
while IFS= read -r cp; do codes+=",U+$cp"; done < <(
  grep -rhoE '\\u[0-9A-Fa-f]{4}' "$ROOT/src" | cut -c3- | tr 'a-f' 'A-F' | sort -u | grep -v '^FFFD$' || true)
# UTF-8 written as \xNN bytes in the sources (the prompt line's block cursor).
while IFS= read -r cp; do codes+=",U+$cp"; done < <(
  grep -rhoE '(\\x[0-9A-Fa-f]{2})+' "$ROOT/src" | sort -u | while IFS= read -r seq; do printf '%b\n' "$seq"; done |
    LC_ALL=C.UTF-8 grep -o '[^ -~]' | sort -u | while IFS= read -r ch; do printf '%04X\n' "'$ch"; done || true)

mkdir -p "$(dirname "$OUT")"
pyftsubset "$FONT" --unicodes="$codes" --output-file="$OUT" --layout-features='*' \
  --hinting --name-IDs='*' --name-languages='*' --notdef-outline --glyph-names
cp "$ROOT/assets/fonts/DejaVuSansMono.LICENSE" "$(dirname "$OUT")/DejaVuSansMono.LICENSE"
echo "$OUT: $(stat -c %s "$OUT") bytes ($(gzip -9 -c "$OUT" | wc -c) gzipped) from $(stat -c %s "$FONT"); characters: $codes"
