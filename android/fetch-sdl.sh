#!/usr/bin/env bash
# Fetches the pinned sources the Android build compiles into android/third_party/ (git-ignored):
#   SDL2        release archive: the library and its Java glue (android-project/.../org/libsdl/app),
#               mended by patch-sdl.sh
#   SDL2_ttf    release archive, whose external/ folder carries freetype
#   SDL2_image  release archive
#   SDL2_mixer  release archive (built with no music decoder: only SDL's own WAV loader)
#   nlohmann-json  the release's single header, as third_party/nlohmann-json/include/nlohmann/json.hpp
# Each unpacks into a folder without a version in its name (third_party/SDL2, ...), so the
# versions below are the only place they are pinned; changing one here re-fetches that one.
#
# Downloads are kept in third_party/downloads/. The first download of a file records its SHA-256
# in android/sources.sha256: commit that file, and every later fetch must match it.
# Needs curl, tar, gzip and sha256sum. Run it again at any time; it does only what is missing.
set -euo pipefail

SDL2_VERSION=2.26.5
SDL2_TTF_VERSION=2.20.1
SDL2_IMAGE_VERSION=2.6.3
SDL2_MIXER_VERSION=2.6.2
JSON_VERSION=3.11.2

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
DEST="$HERE/third_party"
DOWNLOADS="$DEST/downloads"
SUMS="$HERE/sources.sha256"

log() { printf '[fetch-sdl] %s\n' "$*" >&2; }
die() { printf '[fetch-sdl] error: %s\n' "$*" >&2; exit 1; }

for tool in curl tar gzip sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || die "needs $tool"
done
mkdir -p "$DOWNLOADS"

# download NAME URL: fetches URL as downloads/NAME unless there, then checks it against
# sources.sha256, or records it there when the file is new to it.
download() {
  local name=$1 url=$2 file="$DOWNLOADS/$1" expected="" actual
  if [[ ! -f $file ]]; then
    log "downloading $url"
    curl -fL --retry 3 --proto '=https' -o "$file.part" "$url" || die "could not download $url"
    mv "$file.part" "$file"
  fi
  actual=$(sha256sum "$file" | cut -d' ' -f1)
  [[ -f $SUMS ]] && expected=$(awk -v n="$name" '$2 == n { print $1 }' "$SUMS")
  if [[ -z $expected ]]; then
    printf '%s  %s\n' "$actual" "$name" >> "$SUMS"
    log "recorded the SHA-256 of $name in android/sources.sha256: commit it"
  elif [[ $expected != "$actual" ]]; then
    rm -f "$file"
    die "$name has SHA-256 $actual, but android/sources.sha256 expects $expected (download removed)"
  fi
}

# unpack ARCHIVE DIR VERSION: unpacks downloads/ARCHIVE's single top folder as third_party/DIR,
# unless DIR already holds that VERSION.
unpack() {
  local archive="$DOWNLOADS/$1" dir="$DEST/$2" version=$3 tmp
  if [[ -f $dir/.zorbatin-version && $(<"$dir/.zorbatin-version") == "$version" ]]; then
    return
  fi
  log "unpacking $1 into third_party/$2"
  tmp=$(mktemp -d "$DEST/.unpack.XXXXXX")
  if ! tar -xzf "$archive" -C "$tmp" --strip-components=1; then
    rm -rf "$tmp"
    die "could not unpack $1"
  fi
  printf '%s\n' "$version" > "$tmp/.zorbatin-version"
  rm -rf "$dir"
  mv "$tmp" "$dir"
}

LIBSDL=https://github.com/libsdl-org
download "SDL2-$SDL2_VERSION.tar.gz" \
  "$LIBSDL/SDL/releases/download/release-$SDL2_VERSION/SDL2-$SDL2_VERSION.tar.gz"
download "SDL2_ttf-$SDL2_TTF_VERSION.tar.gz" \
  "$LIBSDL/SDL_ttf/releases/download/release-$SDL2_TTF_VERSION/SDL2_ttf-$SDL2_TTF_VERSION.tar.gz"
download "SDL2_image-$SDL2_IMAGE_VERSION.tar.gz" \
  "$LIBSDL/SDL_image/releases/download/release-$SDL2_IMAGE_VERSION/SDL2_image-$SDL2_IMAGE_VERSION.tar.gz"
download "SDL2_mixer-$SDL2_MIXER_VERSION.tar.gz" \
  "$LIBSDL/SDL_mixer/releases/download/release-$SDL2_MIXER_VERSION/SDL2_mixer-$SDL2_MIXER_VERSION.tar.gz"
download "nlohmann-json-$JSON_VERSION.hpp" \
  "https://github.com/nlohmann/json/releases/download/v$JSON_VERSION/json.hpp"

unpack "SDL2-$SDL2_VERSION.tar.gz" SDL2 "$SDL2_VERSION"
unpack "SDL2_ttf-$SDL2_TTF_VERSION.tar.gz" SDL2_ttf "$SDL2_TTF_VERSION"
unpack "SDL2_image-$SDL2_IMAGE_VERSION.tar.gz" SDL2_image "$SDL2_IMAGE_VERSION"
unpack "SDL2_mixer-$SDL2_MIXER_VERSION.tar.gz" SDL2_mixer "$SDL2_MIXER_VERSION"
mkdir -p "$DEST/nlohmann-json/include/nlohmann"
cp "$DOWNLOADS/nlohmann-json-$JSON_VERSION.hpp" "$DEST/nlohmann-json/include/nlohmann/json.hpp"

# What the Gradle and CMake builds read; a release archive without them is not the one expected.
[[ -f $DEST/SDL2/android-project/app/src/main/java/org/libsdl/app/SDLActivity.java ]] \
  || die "third_party/SDL2 has no android-project Java glue"
[[ -f $DEST/SDL2_ttf/external/freetype/CMakeLists.txt ]] \
  || die "third_party/SDL2_ttf has no external/freetype; run its external/download.sh (needs git)"

# SDL's Java glue, mended for current Android (see patch-sdl.sh); a no-op once done.
bash "$HERE/patch-sdl.sh" "$DEST/SDL2" || die "could not mend SDL's Java glue"

log "ready: SDL2 $SDL2_VERSION, SDL2_ttf $SDL2_TTF_VERSION, SDL2_image $SDL2_IMAGE_VERSION," \
  "SDL2_mixer $SDL2_MIXER_VERSION, nlohmann-json $JSON_VERSION"
