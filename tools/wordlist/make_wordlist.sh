#!/bin/sh
# Regenerates assets/newdict from Debian's wamerican-small word list.
#
#   sh tools/wordlist/make_wordlist.sh [source-list] [output]
#
# Defaults: /usr/share/dict/american-english-small (apt-get install
# wamerican-small) and assets/newdict beside this tools/ folder.
# The output depends only on the source list and blocklist.txt, so the
# same inputs always give the same bytes.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=${1:-/usr/share/dict/american-english-small}
out=${2:-$(cd "$here/../.." && pwd)/assets/newdict}
blocklist=$here/blocklist.txt

# Byte-wise collation, so sorting does not vary with the user's locale.
LC_ALL=C
export LC_ALL

if [ ! -r "$src" ]; then
    echo "make_wordlist: cannot read $src (apt-get install wamerican-small)" >&2
    exit 1
fi

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# Lower-case ASCII only: this drops proper nouns and acronyms (capitals),
# possessives and contractions (apostrophes) and accented loan words.
# Roman numerals (xviii, clxiv...) are listed as words, so they go too.
grep -v '^#' "$blocklist" | grep -v '^$' | sort -u > "$tmp"
tr -d '\r' < "$src" \
    | grep -E '^[a-z]{4,7}$' \
    | grep -Ev '^m{0,4}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})$' \
    | sort -u \
    | comm -23 - "$tmp" > "$out"

echo "make_wordlist: wrote $out" >&2
awk '{ n[length($0)]++ } END { for (l = 4; l <= 7; l++) printf "  %d letters: %d\n", l, n[l] }' "$out" >&2
