#!/usr/bin/env bash
# Builds SDL2, freetype, SDL2_ttf, SDL2_image and SDL2_mixer as static WebAssembly
# libraries from Debian's own source packages and installs them, with headers
# and CMake package files, into a cache prefix outside the work tree.
#
# Why from source: Debian's emscripten cannot download its "ports"
# (USE_SDL=2 ...) without network, so we build the same libraries ourselves.
#
# Usage:   PREFIX="$(web/build-deps.sh)"
# Env:     WEB_DEPS_CACHE  cache root (default /var/cache/zorbatin-web-deps)
#          WEB_DEPS_JOBS   parallel build jobs (default: nproc)
# Output:  progress on stderr; the prefix alone on stdout (last line).
# A second run with a complete cache only prints the prefix.
set -Eeuo pipefail

# Bump when the recipe changes in a way the hash below would not notice
# (it hashes this file, so any edit here already gives a new key).
RECIPE_REVISION=1

CACHE_ROOT="${WEB_DEPS_CACHE:-/var/cache/zorbatin-web-deps}"
JOBS="${WEB_DEPS_JOBS:-$(nproc)}"
SRC_PACKAGES=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer)

log()  { printf '[build-deps] %s\n' "$*" >&2; }
die()  { printf '[build-deps] ERROR: %s\n' "$*" >&2; exit 1; }
trap 'printf "[build-deps] FAILED at line %s: %s\n" "$LINENO" "$BASH_COMMAND" >&2' ERR

SCRIPT_PATH="$(readlink -f "${BASH_SOURCE[0]}")"

# --- tools -----------------------------------------------------------------
# command -> Debian package providing it
declare -A TOOL_PKG=(
  [emcc]=emscripten [cmake]=cmake [make]=make [dpkg-source]=dpkg-dev
  [python3]=python3 [node]=nodejs [xz]=xz-utils [patch]=patch
  [gzip]=gzip [flock]=util-linux [sha256sum]=coreutils [gpgv]=gpgv
)
APT_UPDATED=0
apt_update_once() {
  if [[ $APT_UPDATED -eq 0 ]]; then
    log "apt-get update"
    apt-get update -q >&2 || die "apt-get update failed"
    APT_UPDATED=1
  fi
}
ensure_tools() {
  local missing=() cmd
  for cmd in "${!TOOL_PKG[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || missing+=("${TOOL_PKG[$cmd]}")
  done
  if [[ ${#missing[@]} -gt 0 ]]; then
    [[ $(id -u) -eq 0 ]] || die "missing packages (${missing[*]}) and not root: install them with apt-get"
    apt_update_once
    log "installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2 \
      || die "apt-get install ${missing[*]} failed"
  fi
}

# emcc on Debian 12 cannot find its node modules without this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

ensure_tools

EMSCRIPTEN_VERSION="$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo unknown)"
KEY_HASH="$( { cat "$SCRIPT_PATH"; echo "$RECIPE_REVISION $EMSCRIPTEN_VERSION"; } | sha256sum | cut -c1-12)"
KEY="em${EMSCRIPTEN_VERSION%%~*}-${KEY_HASH}"
PREFIX="$CACHE_ROOT/$KEY"
STAMP="$PREFIX/.complete"

if [[ -f "$STAMP" ]]; then
  log "cache hit: $PREFIX"
  printf '%s\n' "$PREFIX"
  exit 0
fi

mkdir -p "$CACHE_ROOT" || die "cannot create cache root $CACHE_ROOT"
# One builder at a time per cache root; others wait and then reuse its result.
exec 9>"$CACHE_ROOT/.lock"
log "waiting for lock $CACHE_ROOT/.lock"
flock 9
if [[ -f "$STAMP" ]]; then
  log "cache filled by another run: $PREFIX"
  printf '%s\n' "$PREFIX"
  exit 0
fi

START_TIME=$SECONDS
WORK="$CACHE_ROOT/.work-$KEY"
# Installed straight into the final prefix (the .pc files and sdl2-config
# hold absolute paths, so a staged tree could not be moved); a prefix
# without the stamp is an interrupted build and is redone from scratch.
STAGE="$PREFIX"
rm -rf "$WORK" "$STAGE"
mkdir -p "$WORK/src" "$WORK/build" "$WORK/logs" "$STAGE"
log "building into $PREFIX (work dir $WORK)"

# --- Debian source packages --------------------------------------------------
have_src_index() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; }

add_deb_src() {
  # Mirror each binary entry as a source entry, so apt-get source uses the
  # same archive and suite as the installed packages.
  local f out=/etc/apt/sources.list.d/zorbatin-deb-src.sources added=0
  [[ $(id -u) -eq 0 ]] || die "no deb-src entries and not root: add deb-src for bookworm yourself"
  : > "$out.tmp"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" && "$f" != "$out" ]] || continue
    if grep -q '^Types:.*\bdeb\b' "$f"; then
      sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$out.tmp"
      printf '\n' >> "$out.tmp"
      added=1
    fi
  done
  if [[ -f /etc/apt/sources.list ]] && grep -Eq '^\s*deb\s' /etc/apt/sources.list; then
    grep -E '^\s*deb\s' /etc/apt/sources.list \
      | sed -E 's/^\s*deb\s/deb-src /' > /etc/apt/sources.list.d/zorbatin-deb-src.list
    added=1
  fi
  if [[ $added -eq 1 && -s "$out.tmp" ]]; then mv "$out.tmp" "$out"; else rm -f "$out.tmp"; fi
  [[ $added -eq 1 ]] || die "found no 'deb' entries in /etc/apt to mirror as deb-src"
  log "added deb-src entries"
}

if ! have_src_index; then
  APT_UPDATED=0
  apt_update_once
  if ! have_src_index; then
    add_deb_src
    APT_UPDATED=0
    apt_update_once
  fi
  have_src_index || die "apt still has no source index for libsdl2 after adding deb-src"
fi

log "fetching sources: ${SRC_PACKAGES[*]}"
(
  cd "$WORK/src"
  apt-get source -q "${SRC_PACKAGES[@]}" > "$WORK/logs/apt-source.log" 2>&1
) || { tail -n 30 "$WORK/logs/apt-source.log" >&2; die "apt-get source failed (log: $WORK/logs/apt-source.log)"; }

src_dir() {
  # apt-get source extracts to <name>-<upstream version>/
  local d
  d="$(find "$WORK/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1)"
  [[ -n "$d" ]] || die "source dir for $1 not found in $WORK/src"
  printf '%s\n' "$d"
}

# Record what went in, for humans and for bug reports.
{
  echo "key: $KEY"
  echo "emscripten: $EMSCRIPTEN_VERSION"
  for p in "${SRC_PACKAGES[@]}"; do
    ls "$WORK/src"/"${p}"_*.dsc 2>/dev/null | xargs -n1 basename
  done
} > "$WORK/manifest.txt"

# --- builds ------------------------------------------------------------------
# find_package() under the emscripten toolchain only searches inside
# CMAKE_FIND_ROOT_PATH, so the stage prefix must be a root too.
# Optimised for size: the page is downloaded on phones. USE_SDL=0 keeps emcc's own SDL 1
# headers off the include path.
CMAKE_COMMON=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DCMAKE_C_FLAGS=-sUSE_SDL=0
  -DCMAKE_INSTALL_PREFIX="$STAGE"
  -DCMAKE_PREFIX_PATH="$STAGE"
  -DCMAKE_FIND_ROOT_PATH="$STAGE"
  -DBUILD_SHARED_LIBS=OFF
)

build_one() {
  local name="$1" src="$2"; shift 2
  local bdir="$WORK/build/$name" logf="$WORK/logs/$name.log" t0=$SECONDS
  log "[$name] configure + build + install (log: $logf)"
  mkdir -p "$bdir"
  {
    emcmake cmake -S "$src" -B "$bdir" "${CMAKE_COMMON[@]}" "$@" &&
    cmake --build "$bdir" -j "$JOBS" &&
    cmake --install "$bdir"
  } > "$logf" 2>&1 || { tail -n 40 "$logf" >&2; die "[$name] build failed (full log: $logf)"; }
  log "[$name] done in $((SECONDS - t0))s"
}

# The game uses video, render, events, timers, files and audio (Web Audio, which calls the
# mixer from the browser's own audio callback, so no threads): the rest stays out of the page.
# No YUV textures or RLE surfaces either: the game draws neither (about 50 KB of code).
build_one sdl2 "$(src_dir libsdl2)" \
  "-DCMAKE_C_FLAGS=-sUSE_SDL=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DSDL_AUDIO=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF

# One TrueType font, drawn by the TrueType driver (its hinting, or the autofitter) and the two
# rasterisers: the other font formats, their hinters and the SDF renderers stay out (about
# 180 KB of code). CMake builds FreeType with the module list as shipped.
FT_MODULES="$(src_dir freetype)/include/freetype/config/ftmodule.h"
sed -i -E '/\b(t1|cff|t1cid|pfr|t42|winfnt|pcf|bdf)_driver_class|\b(psaux|pshinter)_module_class|\bft_(sdf|bitmap_sdf|svg)_renderer_class/d' "$FT_MODULES"
[[ "$(grep -c FT_USE_MODULE "$FT_MODULES")" -eq 6 ]] || die "unexpected module list in $FT_MODULES"
build_one freetype "$(src_dir freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build_one sdl2_ttf "$(src_dir libsdl2-ttf)" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON

build_one sdl2_image "$(src_dir libsdl2-image)" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# Sound effects from WAV files, which SDL itself reads: no music decoders at all (even its WAV
# music brings in ID3 tag text conversion, a large character-set table).
build_one sdl2_mixer "$(src_dir libsdl2-mixer)" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_INSTALL=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=OFF

# SDL_image 2.6.3 asks for libpng in its package file even when stb_image reads PNG.
IMAGE_CONFIG="$STAGE/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED /if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED /' "$IMAGE_CONFIG"
grep -q 'SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB' "$IMAGE_CONFIG" || die "could not correct $IMAGE_CONFIG"

# FreeType's licence asks for credit wherever it ships; the SDL libraries install theirs.
mkdir -p "$STAGE/share/licenses/freetype"
cp "$(src_dir freetype)/LICENSE.TXT" "$(src_dir freetype)/docs/FTL.TXT" "$STAGE/share/licenses/freetype/"

# --- check and publish --------------------------------------------------------
for f in lib/libSDL2.a lib/libfreetype.a lib/libSDL2_ttf.a lib/libSDL2_image.a lib/libSDL2_mixer.a \
         include/SDL2/SDL.h include/SDL2/SDL_ttf.h include/SDL2/SDL_image.h include/SDL2/SDL_mixer.h; do
  [[ -f "$STAGE/$f" ]] || die "expected $f in the install, it is missing"
done

cp "$WORK/manifest.txt" "$STAGE/manifest.txt"
echo "build seconds: $((SECONDS - START_TIME))" >> "$STAGE/manifest.txt"
touch "$STAMP"
rm -rf "$WORK"
log "done in $((SECONDS - START_TIME))s"
printf '%s\n' "$PREFIX"
