#!/usr/bin/env bash
# Makes the launcher icons under app/src/main/res from assets/icons/app_icon.png (a square,
# opaque image). The PNGs it writes are committed, so building the APK needs no ImageMagick;
# run this again whenever the artwork changes.
#
#   ic_launcher.png             the whole artwork at 48 dp, for Android 5 to 7
#   ic_launcher_foreground.png  the artwork at 72 dp centred on a 108 dp square of its corner
#                               colour, the foreground of the adaptive icon (Android 8+)
#   values/ic_launcher_background.xml   that corner colour, the adaptive icon's background
#
# Needs ImageMagick (Debian: apt-get install imagemagick). CONVERT names another convert binary.
# Usage: android/make-icons.sh [ARTWORK.png]
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SRC="${1:-$HERE/../assets/icons/app_icon.png}"
RES="$HERE/app/src/main/res"
CONVERT="${CONVERT:-convert}"

die() { printf '[make-icons] error: %s\n' "$*" >&2; exit 1; }

[[ -f $SRC ]] || die "no artwork at $SRC"
"$CONVERT" -version 2>/dev/null | grep -q ImageMagick || die "needs ImageMagick's convert (apt-get install imagemagick)"

# Density buckets and their scale from 1 dp.
declare -A SCALE=([mdpi]=1 [hdpi]=1.5 [xhdpi]=2 [xxhdpi]=3 [xxxhdpi]=4)

# The adaptive icon's backdrop continues the artwork's own edge, so no seam shows.
BACKDROP="#$("$CONVERT" "$SRC" -alpha off -format '%[hex:p{0,0}]' info:)"
[[ $BACKDROP =~ ^#[0-9A-Fa-f]{6}$ ]] || die "could not read the corner colour (got '$BACKDROP')"

# No timestamps in the PNGs, so an unchanged artwork gives byte-identical files.
PNG_OPTS=(-strip -define "png:exclude-chunks=date,time")

px() { awk -v dp="$1" -v s="$2" 'BEGIN { printf "%d", dp * s + 0.5 }'; }

for density in "${!SCALE[@]}"; do
  s=${SCALE[$density]}
  dir="$RES/mipmap-$density"
  mkdir -p "$dir"
  legacy=$(px 48 "$s")
  inner=$(px 72 "$s")
  outer=$(px 108 "$s")
  "$CONVERT" "$SRC" -alpha off -filter Lanczos -resize "${legacy}x${legacy}!" "${PNG_OPTS[@]}" \
    "PNG24:$dir/ic_launcher.png"
  "$CONVERT" "$SRC" -alpha off -filter Lanczos -resize "${inner}x${inner}!" \
    -background "$BACKDROP" -gravity center -extent "${outer}x${outer}" "${PNG_OPTS[@]}" \
    "PNG24:$dir/ic_launcher_foreground.png"
  printf '[make-icons] %-8s %3dpx legacy, %3dpx adaptive foreground\n' "$density" "$legacy" "$outer" >&2
done

mkdir -p "$RES/values"
cat > "$RES/values/ic_launcher_background.xml" <<EOF
<?xml version="1.0" encoding="utf-8"?>
<!-- Written by android/make-icons.sh: the corner colour of assets/icons/app_icon.png. -->
<resources>
    <color name="ic_launcher_background">${BACKDROP^^}</color>
</resources>
EOF
printf '[make-icons] backdrop %s\n' "${BACKDROP^^}" >&2
