#!/usr/bin/env bash
# Screenshots of every page in every palette at a desktop size, and of every page at phone
# sizes, plus contact sheets to look at them together.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build/debug, build/shots)
#        tools/screenshots.sh --docs    the small pictures in docs/ that the README shows, and
#                                       every page in each shape in docs/layouts/
#                                       (builds the debug preset first when it is missing)
set -euo pipefail
if [[ ${1:-} == --docs ]]; then
  cd "$(dirname "$0")/.."
  [[ -x build/debug/zorbatin ]] || { cmake --preset debug >/dev/null && cmake --build --preset debug --target zorbatin; }
  bash tools/layout-screenshots.sh build/debug/zorbatin docs/layouts
  exec bash tools/docs-screenshots.sh build/debug/zorbatin docs
fi
BUILD="${1:-build/debug}"
OUT="${2:-build/shots}"
GAME="$BUILD/zorbatin"
SHEET="$BUILD/zb_contact_sheet"
[[ -x "$GAME" && -x "$SHEET" ]] || { echo "build first: $GAME and $SHEET are missing" >&2; exit 1; }
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

PAGES=(mainmenu freeplay record settings reset tutorial about game pause)

# One run visits every page; $1 = output prefix.
page_script() {
  local p="$1"
  cat <<SCRIPT
frames 30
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
move cell:57
frames 2
screenshot ${p}game.png
tap pauseButton
frames 2
screenshot ${p}pause.png
SCRIPT
}

run() {  # palette size prefix
  local dir="$WORK/data-$1-$2"
  mkdir -p "$dir"
  printf 'int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\nint THEME_KEY %s\nint SCORE_KEY 1234\n' "$1" > "$dir/prefs.txt"
  page_script "$3" > "$WORK/script.txt"
  "$GAME" --headless --seed 11 --size "$2" --data-dir "$dir" --script "$WORK/script.txt"
}

sheet_inputs=()
for palette in 0 1 2 3 4 5; do
  run "$palette" 1600x900 "$OUT/p${palette}-"
  for page in "${PAGES[@]}"; do sheet_inputs+=("$OUT/p${palette}-$page.png"); done
done
"$SHEET" "$OUT/palettes.png" 9 300 "${sheet_inputs[@]}"

phone_inputs=()
for size in 2400x1080 1600x720 1280x720 1280x800 1080x2400 1536x2048; do
  run 0 "$size" "$OUT/$size-"
  for page in "${PAGES[@]}"; do phone_inputs+=("$OUT/$size-$page.png"); done
done
"$SHEET" "$OUT/sizes.png" 9 300 "${phone_inputs[@]}"

# Keyboard play in a dark and the light palette: the focus ring, a menu word, a panel's
# button, the terminal cursor with its prompt line.
# On each new screen the first key only shows the focus; a page returned to focuses the
# button that left it.
keys_script() {
  local p="$1"
  cat <<SCRIPT
frames 30
key down
frames 2
screenshot ${p}keys-mainmenu.png
key right
key return
key tab
frames 2
screenshot ${p}keys-freeplay.png
key escape
key down
key return
key down
key down
key down
key down
key return
key right
frames 2
screenshot ${p}keys-reset.png
key escape
key escape
key up
key return
key return
frames 2
key down
key down
key right
key right
key right
frames 2
screenshot ${p}keys-game.png
SCRIPT
}
keys_inputs=()
for palette in 0 5; do
  dir="$WORK/keys-$palette"
  mkdir -p "$dir"
  printf 'int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\nint THEME_KEY %s\n' "$palette" > "$dir/prefs.txt"
  keys_script "$OUT/p${palette}-" > "$WORK/keys.txt"
  "$GAME" --headless --seed 11 --data-dir "$dir" --script "$WORK/keys.txt"
  for shot in mainmenu freeplay reset game; do keys_inputs+=("$OUT/p${palette}-keys-$shot.png"); done
done
"$SHEET" "$OUT/keys.png" 4 400 "${keys_inputs[@]}"

# The first launch: consent panels over the tutorial.
mkdir -p "$WORK/first"
printf 'frames 2\nscreenshot %s\ntap relevantAgree\nframes 2\nscreenshot %s\n' \
  "$OUT/first-relevant.png" "$OUT/first-age.png" > "$WORK/first.txt"
"$GAME" --headless --seed 11 --size 2400x1080 --data-dir "$WORK/first" --script "$WORK/first.txt"
echo "screenshots in $OUT (contact sheets: palettes.png, sizes.png, keys.png)"
