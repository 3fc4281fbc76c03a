#!/usr/bin/env bash
# Checks the Android project as far as a machine without the Android SDK or NDK can
# (android/README.md says what this proves and what only a real build can):
#   1. the XML resources are well formed and every @type/name they use exists;
#      the Gradle files parse;
#   2. patch-sdl.sh mends SDL's USB receiver call, once, and refuses a file it does not know;
#   3. the native CMake project (app/jni) configures against Debian's sources of the pinned
#      SDL releases (SDL2_mixer included) and links libmain.so here, with a stand-in liblog and
#      -Wl,--no-undefined; every SDL library it needs is in the activity's list, before main;
#   4. every C++ source that project builds into libmain.so compiles for
#      aarch64-linux-android21 with Debian's clang and libc++, the project's warnings as errors,
#      and the stand-in Android headers in android/check/include;
#   5. that libmain.so, run here from a folder holding only what the APK packs as its assets,
#      opens every asset it needs on every page and plays its sounds through SDL_mixer.
# Installs what it needs from Debian (as root). Env: ANDROID_CHECK_BUILD (default
# build/android-check), ANDROID_CHECK_CACHE (Debian sources, default
# /var/cache/zorbatin-android-check), ANDROID_CHECK_JOBS (default 6).
set -Eeuo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
BUILD="${ANDROID_CHECK_BUILD:-$ROOT/build/android-check}"
CACHE="${ANDROID_CHECK_CACHE:-/var/cache/zorbatin-android-check}"
JOBS="${ANDROID_CHECK_JOBS:-6}"
TARGET=aarch64-linux-android21
LIBCXX=/usr/lib/llvm-14/include/c++/v1
ARM64_LIBC=/usr/aarch64-linux-gnu/include

log() { printf '[android-check] %s\n' "$*" >&2; }
step() { printf '[android-check] == %s\n' "$*" >&2; }
fail() { printf '[android-check] FAILED: %s\n' "$*" >&2; exit 1; }
trap 'printf "[android-check] FAILED at line %s: %s\n" "$LINENO" "$BASH_COMMAND" >&2' ERR

# --- tools ----------------------------------------------------------------------------------
# groovy runs on a JRE it only recommends; libc6-dev-arm64-cross is the C library headers for
# the aarch64 compile (glibc's, standing in for bionic's).
PACKAGES=(cmake ninja-build clang libc++-14-dev libc++abi-14-dev libc6-dev-arm64-cross
          groovy default-jre-headless libxml2-utils jq dpkg-dev nlohmann-json3-dev binutils)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  [[ $(id -u) -eq 0 ]] || fail "missing packages (${missing[*]}) and not root: install them with apt-get"
  log "installing: ${missing[*]}"
  apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 \
    || fail "apt-get install ${missing[*]} failed"
fi
[[ -f $LIBCXX/__config && -d $ARM64_LIBC ]] || fail "no libc++ headers at $LIBCXX or C headers at $ARM64_LIBC"

mkdir -p "$BUILD"
WORK="$(mktemp -d "$BUILD/.work.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# --- resources and Gradle files ------------------------------------------------------------
step "XML resources and Gradle files"
RES="$HERE/app/src/main/res"
mapfile -t XML < <(find "$HERE/app/src" -name '*.xml' | sort)
((${#XML[@]})) || fail "no XML files under android/app/src"
xmllint --noout "${XML[@]}" || fail "an XML file above is not well formed"

# Every @type/name an XML file refers to must be defined: values by name in values*/,
# files by name in a folder of their type. @android:... belongs to the platform.
{
  grep -ho '<\(string\|color\|style\|dimen\|bool\|integer\) name="[^"]*"' "$RES"/values*/*.xml \
    | sed -E 's/<([a-z]+) name="([^"]*)"/\1\/\2/'
  find "$RES" -mindepth 2 -maxdepth 2 -type f -name '*.*' \
    | sed -E 's#.*/([a-z]+)(-[^/]*)?/([^/.]+)\.[^/]*$#\1/\3#'
} | sort -u > "$WORK/defined"
grep -ho '"@[a-z]\+/[A-Za-z0-9_.]\+"' "${XML[@]}" | tr -d '"@' | sort -u > "$WORK/used"
undefined=$(comm -23 "$WORK/used" "$WORK/defined")
[[ -z $undefined ]] || fail "resources used but not defined: $(echo $undefined)"

mapfile -t GRADLE < <(find "$HERE" -name '*.gradle' -not -path '*/third_party/*' -not -path '*/build/*' | sort)
groovy "$HERE/check/parse.groovy" "${GRADLE[@]}" || fail "a Gradle file above does not parse"
log "${#XML[@]} XML files, ${#GRADLE[@]} Gradle files"

# --- the Java glue patch -------------------------------------------------------------------
step "patch-sdl.sh on a sample of SDL's HIDDeviceManager.java"
java_dir="$WORK/sdl/android-project/app/src/main/java/org/libsdl/app"
mkdir -p "$java_dir"
printf '%s\n' '    private void initializeUSB() {' \
  '        filter.addAction(HIDDeviceManager.ACTION_USB_PERMISSION);' \
  '        mContext.registerReceiver(mUsbBroadcast, filter);' '    }' > "$java_dir/HIDDeviceManager.java"
bash "$HERE/patch-sdl.sh" "$WORK/sdl" 2>/dev/null || fail "patch-sdl.sh refused SDL 2.26's receiver call"
cp "$java_dir/HIDDeviceManager.java" "$WORK/once.java"
bash "$HERE/patch-sdl.sh" "$WORK/sdl" 2>/dev/null || fail "patch-sdl.sh refused a file it had mended"
cmp -s "$java_dir/HIDDeviceManager.java" "$WORK/once.java" || fail "patch-sdl.sh changed a file it had mended"
grep -q 'SDK_INT >= 33' "$WORK/once.java" && grep -q 'RECEIVER_NOT_EXPORTED);' "$WORK/once.java" \
  || fail "patch-sdl.sh did not add the export flag"
printf 'class HIDDeviceManager {}\n' > "$java_dir/HIDDeviceManager.java"
if bash "$HERE/patch-sdl.sh" "$WORK/sdl" 2>/dev/null; then
  fail "patch-sdl.sh accepted a HIDDeviceManager.java without the receiver call"
fi

# --- Debian's sources of the pinned releases -----------------------------------------------
step "Debian's sources of SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and freetype"
pin() { sed -n "s/^$1=//p" "$HERE/fetch-sdl.sh"; }
have_src_index() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; }
add_deb_src() {
  # Mirrors each binary entry as a source entry, so apt-get source reads the same archive.
  local f out=/etc/apt/sources.list.d/zorbatin-deb-src.sources
  [[ $(id -u) -eq 0 ]] || fail "apt has no deb-src entries and this is not root: add them"
  : > "$out.tmp"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$out" ]] && grep -q '^Types:.*\bdeb\b' "$f" \
      && { sed -e 's/^Types:.*/Types: deb-src/' "$f"; echo; } >> "$out.tmp"
  done
  if [[ -s $out.tmp ]]; then mv "$out.tmp" "$out"; else rm -f "$out.tmp"; fi
  if [[ -f /etc/apt/sources.list ]] && grep -Eq '^\s*deb\s' /etc/apt/sources.list; then
    grep -E '^\s*deb\s' /etc/apt/sources.list | sed -E 's/^\s*deb\s/deb-src /' \
      > /etc/apt/sources.list.d/zorbatin-deb-src.list
  fi
}
if ! have_src_index; then
  apt-get update -qq >&2 || true
  if ! have_src_index; then
    add_deb_src
    apt-get update -qq >&2
  fi
  have_src_index || fail "apt has no source index for libsdl2"
fi
src_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n1; }
declare -A DEB=([SDL2]=libsdl2 [SDL2_ttf]=libsdl2-ttf [SDL2_image]=libsdl2-image
               [SDL2_mixer]=libsdl2-mixer [freetype]=freetype)
declare -A PIN=([SDL2]="$(pin SDL2_VERSION)" [SDL2_ttf]="$(pin SDL2_TTF_VERSION)"
               [SDL2_image]="$(pin SDL2_IMAGE_VERSION)" [SDL2_mixer]="$(pin SDL2_MIXER_VERSION)")
LIBS=(SDL2 SDL2_ttf SDL2_image SDL2_mixer)
for name in "${LIBS[@]}"; do
  [[ -n ${PIN[$name]} ]] || fail "fetch-sdl.sh pins no version of $name"
done
key=""
for name in "${LIBS[@]}" freetype; do
  v=$(src_version "${DEB[$name]}")
  [[ -n $v ]] || fail "apt knows no source package ${DEB[$name]}"
  upstream=${v%%+*}; upstream=${upstream%%-*}
  if [[ -n ${PIN[$name]:-} && $upstream != "${PIN[$name]}" ]]; then
    log "warning: fetch-sdl.sh pins $name ${PIN[$name]}, Debian has $upstream: this check builds against Debian's"
  fi
  key+="$name-$v,"
done
SOURCES="$CACHE/$(printf '%s' "$key" | sha256sum | cut -c1-12)"
if [[ ! -f $SOURCES/.complete ]]; then
  mkdir -p "$CACHE" || fail "cannot create $CACHE"
  exec 8>"$CACHE/.lock"
  flock 8
  if [[ ! -f $SOURCES/.complete ]]; then
    log "apt-get source into $SOURCES"
    rm -rf "$SOURCES" "$SOURCES.tmp"
    mkdir -p "$SOURCES.tmp/src"
    (cd "$SOURCES.tmp/src" && apt-get source -qq "${DEB[@]}" > ../apt-source.log 2>&1) \
      || { tail -n 20 "$SOURCES.tmp/apt-source.log" >&2; fail "apt-get source failed"; }
    tp="$SOURCES.tmp/third_party"
    mkdir -p "$tp/nlohmann-json/include/nlohmann"
    for name in "${LIBS[@]}" freetype; do
      d=$(find "$SOURCES.tmp/src" -mindepth 1 -maxdepth 1 -type d -name "${DEB[$name]}-[0-9]*" | head -n1)
      [[ -n $d ]] || fail "apt-get source gave no folder for ${DEB[$name]}"
      mv "$d" "$tp/$name"
    done
    # Debian's SDL2_ttf leaves out its bundled freetype, which the Android build compiles.
    mkdir -p "$tp/SDL2_ttf/external"
    mv "$tp/freetype" "$tp/SDL2_ttf/external/freetype"
    # The JSON headers as Debian ships them; fetch-sdl.sh fetches the same release as one file.
    cp -r /usr/include/nlohmann/. "$tp/nlohmann-json/include/nlohmann/"
    rm -rf "$SOURCES.tmp/src"
    mv "$SOURCES.tmp" "$SOURCES"
    touch "$SOURCES/.complete"
  fi
  exec 8>&-
fi
THIRD="$SOURCES/third_party"

# --- configure and link libmain.so here ------------------------------------------------------
step "the native CMake project, configured and linked here (--no-undefined, stand-in liblog)"
HOST="$BUILD/host"
# A build made against other sources starts again.
if [[ -f $BUILD/sources && $(<"$BUILD/sources") != "$THIRD" ]]; then rm -rf "$HOST"; fi
printf '%s\n' "$THIRD" > "$BUILD/sources"
mkdir -p "$BUILD/stub"
clang -shared -fPIC -o "$BUILD/stub/liblog.so" "$HERE/check/log_stub.c"
# clang with libc++, as the NDK builds (c++_shared), so the libc++-only paths are taken.
if ! CC=clang CXX=clang++ cmake -S "$HERE/app/jni" -B "$HOST" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DZB_THIRD_PARTY="$THIRD" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
    -DCMAKE_SHARED_LINKER_FLAGS="-stdlib=libc++ -L$BUILD/stub -Wl,--no-undefined" \
    > "$BUILD/configure.log" 2>&1; then
  tail -n 40 "$BUILD/configure.log" >&2
  fail "the native CMake project does not configure (log: $BUILD/configure.log)"
fi
if ! cmake --build "$HOST" --target main -j "$JOBS" > "$BUILD/build.log" 2>&1; then
  grep -E 'error|FAILED|undefined reference' "$BUILD/build.log" | cut -c1-300 | head -n 30 >&2
  fail "libmain.so does not build or link (log: $BUILD/build.log)"
fi
LIBMAIN="$HOST/libmain.so"
[[ -f $LIBMAIN ]] || fail "the build made no $LIBMAIN"

# SDLActivity loads its list in order and the system loader finds nothing else in the APK, so
# every SDL library libmain.so needs must be in the list, before main. Needing SDL2_mixer also
# shows that the game's player is the real one: without the mixer it builds to a silent one.
mapfile -t NEEDED < <(readelf -d "$LIBMAIN" | sed -n 's/.*(NEEDED).*\[lib\(SDL2[A-Za-z_]*\)[-.].*/\1/p')
[[ " ${NEEDED[*]} " == *" SDL2_mixer "* ]] || fail "libmain.so does not link SDL2_mixer: the APK would be silent"
ACTIVITY="$HERE/app/src/main/java/com/zorbatin/game/ZorbatinActivity.java"
mapfile -t LOADED < <(sed -n '/getLibraries/,/}/p' "$ACTIVITY" | grep -o '"[A-Za-z0-9_]*"' | tr -d '"')
[[ ${LOADED[-1]:-} == main ]] || fail "the activity's library list (${LOADED[*]}) does not end with main"
for lib in "${NEEDED[@]}"; do
  [[ " ${LOADED[*]} " == *" $lib "* ]] || fail "libmain.so needs $lib, which the activity does not load"
done
log "libmain.so needs ${NEEDED[*]}; the activity loads ${LOADED[*]}"

# --- every source of libmain.so, compiled for Android ------------------------------------------
# The sources and their flags come from the project itself (its compile commands), so a file
# added under src/ is checked without a list to keep. The host's generated SDL_config.h gives
# way to SDL's own, which picks SDL_config_android.h.
step "every source of libmain.so compiled for $TARGET"
mkdir -p "$WORK/cc"
jq -r '.[] | select(.command | test(" -o CMakeFiles/main\\.dir/")) | .command' "$HOST/compile_commands.json" \
  > "$WORK/commands"
count=0
while IFS= read -r command; do
  eval "set -- $command"
  shift  # the host compiler
  args=(clang++ "--target=$TARGET" -fsyntax-only -Werror -nostdinc++ -nostdlibinc)
  source_file=""
  while (($#)); do
    case $1 in
      -o) shift ;;
      -c) source_file=$2 ;;
      -stdlib=*|-g) ;;
      -I*/include-config-*) args+=("-I$THIRD/SDL2/include") ;;
      *) args+=("$1") ;;
    esac
    shift
  done
  [[ -n $source_file ]] || fail "a compile command without a source: $command"
  # After the project's own folders, as a compiler's built-in ones are: the from_chars shim
  # there must come before libc++.
  args+=(-isystem "$LIBCXX" -isystem "$HERE/check/include" -idirafter "$ARM64_LIBC")
  count=$((count + 1))
  printf '%s\n' "${source_file#"$ROOT"/}" > "$WORK/cc/$count.src"
  printf '%q ' "${args[@]}" > "$WORK/cc/$count.sh"
  printf '> %q 2>&1 || { echo %s; exit 1; }\n' "$WORK/cc/$count.log" "$count" >> "$WORK/cc/$count.sh"
done < "$WORK/commands"
((count > 0)) || fail "the project compiles no sources into libmain.so"
if ! find "$WORK/cc" -name '*.sh' -print0 | xargs -0 -n1 -P "$JOBS" bash > "$WORK/failed"; then
  names=()
  while IFS= read -r n; do
    names+=("$(<"$WORK/cc/$n.src")")
    log "--- $(<"$WORK/cc/$n.src")"
    head -n 30 "$WORK/cc/$n.log" >&2
  done < <(sort -n "$WORK/failed")
  fail "${#names[@]} of $count sources do not compile for $TARGET: ${names[*]}"
fi
log "$count sources"

# --- the assets, as the APK packs them ---------------------------------------------------------
# app/build.gradle names the folders packed as the APK's assets. aapt leaves out by default
# names starting with '.', folders starting with '_', backups ending in '~' and version-control
# files; a file the game opens must not be one of them.
step "libmain.so run here with only what the APK packs as its assets"
mapfile -t PACKED < <(sed -n "s/.*assets\.srcDirs *= *\[\(.*\)\].*/\1/p" "$HERE/app/build.gradle" \
  | tr ',' '\n' | sed -E "s/^[[:space:]]*['\"]//; s/['\"][[:space:]]*$//" | grep .)
((${#PACKED[@]})) || fail "app/build.gradle sets no assets.srcDirs"
APK="$WORK/apk"
mkdir -p "$APK/assets"
for dir in "${PACKED[@]}"; do
  src="$HERE/app/$dir"
  [[ -d $src ]] || fail "app/build.gradle packs $dir, which is no folder"
  (cd "$src" && find . -type f \
      -not -path '*/.*' -not -path '*/_*' -not -name '*~' -not -name '*.scc' \
      -not -iname 'thumbs.db' -not -iname 'picasa.ini' -not -path '*/CVS/*' -print0) \
    | (cd "$src" && xargs -0 cp --parents -t "$APK/assets")
done
clang -o "$APK/run_main" "$HERE/check/run_main.c" -ldl
# A first launch: the consent panels, every tutorial slide, then each page and a game.
{
  printf '%s\n' 'frames 2' 'tap relevantAgree' 'tap age16Back' 'frames 2' 'screenshot shot.png'
  for _ in 1 2 3 4 5; do printf '%s\n' 'tap nextTip' 'frames 1' 'screenshot shot.png'; done
  printf '%s\n' 'tap tutorialReturn' 'frames 2' 'screenshot shot.png'
  for page in freePlay:freePlayReturn settings:settingsReturn about:aboutReturn; do
    printf '%s\n' "tap ${page%%:*}" 'frames 2' 'screenshot shot.png' "tap ${page##*:}" 'frames 2'
  done
  printf '%s\n' 'tap freePlay' 'tap freePlayMedium' 'frames 2' 'screenshot shot.png' \
    'tap pauseButton' 'frames 2' 'screenshot shot.png'
} > "$WORK/pages.txt"
if ! (cd "$WORK" && LD_LIBRARY_PATH="$BUILD/stub" SDL_VIDEODRIVER=dummy \
      SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw \
      "$APK/run_main" "$LIBMAIN" --headless --seed 1 --size 320x180 --script pages.txt \
      --dump-state state.json > run.log 2>&1); then
  tail -n 20 "$WORK/run.log" >&2
  fail "libmain.so did not run through the pages"
fi
# SDL's disk driver takes the mix: the sounds are read from the packed assets and heard.
jq -e '(.soundsPlayed | length) > 0 and .audioDevice != "unavailable"' "$WORK/state.json" > /dev/null \
  || fail "no sound played through SDL_mixer (audioDevice $(jq -r .audioDevice "$WORK/state.json")): $(grep -m1 'without sound' "$WORK/run.log" || true)"
[[ -f $WORK/mix.raw && $(tr -d '\000' < "$WORK/mix.raw" | wc -c) -gt 0 ]] \
  || fail "the mix libmain.so wrote through SDL_mixer is silent"
problems=$(jq -r '.log[] | select(test("^(Missing|Damaged|Refused)"))' "$WORK/state.json")
[[ -z $problems ]] || fail "with only the packed assets: $problems"
jq -e '.page == "game" and .pauseOverlay == true' "$WORK/state.json" > /dev/null \
  || fail "the run did not reach a paused game (state: $WORK/state.json): the page script needs mending"
log "$(find "$APK/assets" -type f | wc -l) packed files"

step "android check passed"
