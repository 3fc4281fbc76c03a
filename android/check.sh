#!/usr/bin/env bash
# Checks the Android project as far as a machine without the Android SDK or NDK can
# (android/README.md says what this proves and what only a real build can):
#   1. the XML resources are well formed and every @type/name they use exists (in attribute
#      values and element text); every platform attribute a style sets exists by compileSdk and
#      takes the value given; the Gradle files parse and use only known DSL names, and pinned
#      versions (the NDK's) that exist;
#   2. the game's Java classes override only what SDL's declare (check/sdl-java.txt), the activity
#      asks for FULL_USER over SDL's orientation and makes its own surface; configChanges holds
#      SDL's list and the game's additions (check/config-changes.txt); every Java method the
#      native code calls is in check/java-methods.txt, guarded at no lower an API level; with
#      SDL's sources fetched, both lists are held against SDL's own files;
#   3. patch-sdl.sh mends SDL's USB receiver call, once, and refuses a file it does not know;
#      with the sources fetched, it mends the real HIDDeviceManager.java, whose SHA-256 is
#      recorded in android/sources.sha256;
#   4. the native CMake project (app/jni) configures against Debian's sources of the pinned
#      SDL releases (SDL2_mixer included) and links libmain.so here, with a stand-in liblog and
#      -Wl,--no-undefined; every SDL library it needs is in the activity's list, before main;
#      SDL's Android sources call nothing the pinned NDK removed, outside subsystems left out;
#   5. every C++ source that project builds into libmain.so compiles for
#      aarch64-linux-android21, armv7a-linux-androideabi21 and x86_64-linux-android21 with
#      Debian's newest clang and libc++ (19), the project's warnings as errors, the JDK's <jni.h>
#      and the stand-ins for NDK headers in android/check/include;
#   6. that libmain.so, run here from a folder holding only what the APK packs as its assets,
#      opens every asset it needs on every page and plays its sounds through SDL_mixer.
# Each check is also run on one broken input of its kind, which it must refuse.
# Installs what it needs from Debian (as root). Env: ANDROID_CHECK_BUILD (default
# build/android-check), ANDROID_CHECK_CACHE (Debian sources, default
# /var/cache/zorbatin-android-check), ANDROID_CHECK_JOBS (default 6).
set -Eeuo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
BUILD="${ANDROID_CHECK_BUILD:-$ROOT/build/android-check}"
CACHE="${ANDROID_CHECK_CACHE:-/var/cache/zorbatin-android-check}"
JOBS="${ANDROID_CHECK_JOBS:-6}"
# Each Android ABI the APK ships, with the glibc headers that stand in for bionic's there
# (armel's for armeabi-v7a, which passes floats as softfp does, not in VFP registers).
TARGETS=(aarch64-linux-android21 armv7a-linux-androideabi21 x86_64-linux-android21)
declare -A TARGET_LIBC=([aarch64-linux-android21]=/usr/aarch64-linux-gnu/include
                        [armv7a-linux-androideabi21]=/usr/arm-linux-gnueabi/include
                        [x86_64-linux-android21]=/usr/x86_64-linux-gnu/include)
# The Android compiles use the newest clang and libc++ Debian 12 has, the nearest to NDK r27's
# (clang 18 and its libc++): a newer compiler warns of more, and newer headers drop more.
ANDROID_CLANG=clang++-19
LIBCXX_VERSION=19

log() { printf '[android-check] %s\n' "$*" >&2; }
step() { printf '[android-check] == %s\n' "$*" >&2; }
fail() { printf '[android-check] FAILED: %s\n' "$*" >&2; exit 1; }
trap 'printf "[android-check] FAILED at line %s: %s\n" "$LINENO" "$BASH_COMMAND" >&2' ERR

# --- tools ----------------------------------------------------------------------------------
# groovy runs on a JRE it only recommends; the libc6-dev-*-cross packages are the C library
# headers for the Android compiles (glibc's, standing in for bionic's); the JDK brings <jni.h>.
PACKAGES=(cmake ninja-build clang libc++-14-dev libc++abi-14-dev clang-19 libc6-dev-arm64-cross
          libc6-dev-armel-cross libc6-dev-amd64-cross groovy default-jre-headless
          default-jdk-headless libxml2-utils jq dpkg-dev nlohmann-json3-dev binutils)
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
# libc++ 19's headers, unpacked from Debian's packages into the cache: libc++-19-dev conflicts
# with the libc++-14-dev the host build links, and other builds on this machine may need that.
LIBCXX_ROOT="$CACHE/libcxx-$(apt-cache policy "libc++-$LIBCXX_VERSION-dev" | sed -n 's/^ *Candidate: //p' | tr ':~' '__')"
if [[ ! -f $LIBCXX_ROOT/.complete ]]; then
  mkdir -p "$CACHE" || fail "cannot create $CACHE"
  exec 9>"$CACHE/.lock-libcxx"
  flock 9
  if [[ ! -f $LIBCXX_ROOT/.complete ]]; then
    rm -rf "$LIBCXX_ROOT.tmp"
    mkdir -p "$LIBCXX_ROOT.tmp/debs"
    (cd "$LIBCXX_ROOT.tmp/debs" && apt-get download -qq "libc++-$LIBCXX_VERSION-dev" "libc++abi-$LIBCXX_VERSION-dev" \
       > ../download.log 2>&1) || { tail -n 5 "$LIBCXX_ROOT.tmp/download.log" >&2; fail "apt-get download libc++-$LIBCXX_VERSION-dev failed"; }
    for deb in "$LIBCXX_ROOT.tmp/debs"/*.deb; do dpkg-deb -x "$deb" "$LIBCXX_ROOT.tmp/root"; done
    mv "$LIBCXX_ROOT.tmp" "$LIBCXX_ROOT"
    touch "$LIBCXX_ROOT/.complete"
  fi
  exec 9>&-
fi
LIBCXX="$LIBCXX_ROOT/root/usr/lib/llvm-$LIBCXX_VERSION/include/c++/v1"
[[ -f $LIBCXX/__config && -f $LIBCXX/cxxabi.h ]] || fail "no libc++ $LIBCXX_VERSION headers at $LIBCXX"
for target in "${TARGETS[@]}"; do
  [[ -d ${TARGET_LIBC[$target]} ]] || fail "no C headers for $target at ${TARGET_LIBC[$target]}"
done
# The JDK's own <jni.h>: the whole native interface, as a real build sees it.
JNI_INCLUDE="$(dirname "$(readlink -f "$(command -v javac)")")/../include"
[[ -f $JNI_INCLUDE/jni.h && -f $JNI_INCLUDE/linux/jni_md.h ]] || fail "no jni.h in the JDK at $JNI_INCLUDE"
JNI_INCLUDE="$(cd "$JNI_INCLUDE" && pwd)"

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
# References stand in quoted attribute values and as an element's whole text (a style item's),
# on the tag's line or a line of its own.
undefined_refs() {
  grep -ho '\(^[[:space:]]*\|"\|>[[:space:]]*\)@[a-z]\+/[A-Za-z0-9_.]\+' "$@" | sed -E 's/^[^@]*@//' | sort -u \
    | comm -23 - "$WORK/defined"
}
undefined=$(undefined_refs "${XML[@]}")
[[ -z $undefined ]] || fail "resources used but not defined: $(echo $undefined)"
printf '%s\n' '<resources><style name="Broken">' \
  '    <item name="android:windowBackground">@color/no_such</item>' \
  '    <item name="android:statusBarColor">' '        @color/no_such_either</item>' \
  '</style></resources>' > "$WORK/broken-ref.xml"
[[ $(undefined_refs "$WORK/broken-ref.xml" | wc -l) -eq 2 ]] \
  || fail "the reference check missed an undefined @color in an item's text"

# Platform attributes set by styles, against what compileSdk has (platform-attrs.txt).
COMPILE_SDK=$(sed -n 's/^[[:space:]]*compileSdk[[:space:]]\+\([0-9]\+\).*/\1/p' "$HERE/app/build.gradle")
[[ -n $COMPILE_SDK ]] || fail "app/build.gradle sets no compileSdk"
mapfile -t VALUES < <(find "$RES" -path '*/values*/*.xml' | sort)
groovy "$HERE/check/attrs.groovy" "$HERE/check/platform-attrs.txt" "$COMPILE_SDK" "${VALUES[@]}" \
  || fail "a style above sets a platform attribute that does not exist or a value it does not take"
sed 's/windowOptOutEdgeToEdgeEnforcement/windowOptOutEdgeToEdgeEnforcment/' "$RES/values-v35/styles.xml" > "$WORK/attr-name.xml"
sed 's/>default</>shortEdge</' "$RES/values-v35/styles.xml" > "$WORK/attr-value.xml"
faults=$(groovy "$HERE/check/attrs.groovy" "$HERE/check/platform-attrs.txt" "$COMPILE_SDK" \
  "$WORK/attr-name.xml" "$WORK/attr-value.xml" 2>&1 | grep -c '^/' || true)
((faults == 2)) || fail "the attribute check did not refuse a misspelt attribute and a misspelt value ($faults of 2)"

mapfile -t GRADLE < <(find "$HERE" -name '*.gradle' -not -path '*/third_party/*' -not -path '*/build/*' | sort)
groovy "$HERE/check/parse.groovy" "${GRADLE[@]}" || fail "a Gradle file above does not parse"
groovy "$HERE/check/dsl.groovy" "$HERE/check/gradle-dsl.txt" "${GRADLE[@]}" \
  || fail "a Gradle file above uses a name or a version the Android Gradle plugin does not know"
sed 's/^\([[:space:]]*\)compileSdk /\1compileSdkk /' "$HERE/app/build.gradle" > "$WORK/dsl-name.gradle"
sed -E "s/ndkVersion '[^']*'/ndkVersion '27.2.12479019'/" "$HERE/app/build.gradle" > "$WORK/dsl-ndk.gradle"
faults=$(groovy "$HERE/check/dsl.groovy" "$HERE/check/gradle-dsl.txt" "$WORK/dsl-name.gradle" "$WORK/dsl-ndk.gradle" 2>&1 \
  | grep -c '^/' || true)
((faults == 2)) || fail "the Gradle check did not refuse compileSdkk and an NDK that does not exist ($faults of 2)"
log "${#XML[@]} XML files, ${#GRADLE[@]} Gradle files"

# --- the Java glue ----------------------------------------------------------------------------
# Text checks (check/java-glue.sh): what the game's classes override in SDL's, the activity's
# configChanges, and every Java method the native code calls, with the API level it needs.
step "the activity's overrides, its configChanges and the Java methods the native code calls"
GLUE="$HERE/check/java-glue.sh"
GAME_JAVA="$HERE/app/src/main/java/com/zorbatin/game"
MANIFEST="$HERE/app/src/main/AndroidManifest.xml"
FETCHED="${ANDROID_CHECK_FETCHED_SDL:-$HERE/third_party/SDL2}/android-project/app/src/main"
sdl_java=() sdl_manifest=()
if [[ -d $FETCHED/java/org/libsdl/app ]]; then
  sdl_java=("$FETCHED/java/org/libsdl/app") sdl_manifest=("$FETCHED/AndroidManifest.xml")
else
  log "no fetched SDL sources ($FETCHED): check/sdl-java.txt and SDL's configChanges are not held against SDL's files"
fi
bash "$GLUE" overrides "$GAME_JAVA" "$HERE/check/sdl-java.txt" "${sdl_java[@]}" >&2 \
  || fail "the game's Java classes above do not override SDL's as they must"
bash "$GLUE" config-changes "$MANIFEST" "$HERE/check/config-changes.txt" "${sdl_manifest[@]}" >&2 \
  || fail "the activity's configChanges above would let a change recreate it"
bash "$GLUE" jni "$ROOT/src" "$HERE/check/java-methods.txt" >&2 \
  || fail "a Java method the native code calls above is not in check/java-methods.txt as called"
# glue_refuses TEXT COMMAND ARGS...: true when the command fails naming TEXT.
glue_refuses() {
  local text=$1 out
  shift
  if out=$(bash "$GLUE" "$@" 2>&1); then return 1; fi
  grep -qF -- "$text" <<< "$out"
}
mkdir -p "$WORK/glue/java" "$WORK/glue/src"
cp "$GAME_JAVA"/*.java "$WORK/glue/java/"
sed -i 's/SCREEN_ORIENTATION_FULL_USER/SCREEN_ORIENTATION_FULL_SENSOR/' "$WORK/glue/java/ZorbatinActivity.java"
glue_refuses 'FULL_USER' overrides "$WORK/glue/java" "$HERE/check/sdl-java.txt" \
  || fail "the override check took an activity that leaves SDL's FULL_SENSOR"
sed 's/|density//' "$MANIFEST" > "$WORK/glue/manifest.xml"
glue_refuses 'lacks density' config-changes "$WORK/glue/manifest.xml" "$HERE/check/config-changes.txt" \
  || fail "the configChanges check took a manifest without density"
cp "$ROOT/src/backend/sdl/safe_area.cpp" "$WORK/glue/src/"
sed -i -E 's|("\(\)Landroid/view/DisplayCutout;", )28|\121|' "$WORK/glue/src/safe_area.cpp"
glue_refuses 'getDisplayCutout from API 21' jni "$WORK/glue/src" "$HERE/check/java-methods.txt" \
  || fail "the JNI check took a call guarded below its method's first API level"
log "$(grep -c '^[a-z]' "$HERE/check/java-methods.txt") Java methods called from native code, each at its API level"

step "the game service's Java side (GamesHttp.java) compiled by the JDK, its native method as the C++ defines it"
# It uses only java.*, so the JDK's javac compiles it as the APK's build would; javac -h writes
# the C prototype of its native method, which the C++ definition must match type for type.
HTTP_JAVA="$GAME_JAVA/GamesHttp.java"
HTTP_CPP="$ROOT/src/backend/sdl/android_http.cpp"
mkdir -p "$WORK/javac/classes" "$WORK/javac/h"
javac -Xlint:all -Werror --release 8 -d "$WORK/javac/classes" -h "$WORK/javac/h" "$HTTP_JAVA" 2>&1 \
  | grep -v 'bootstrap class path\|source value 8\|target value 8\|To suppress warnings' >&2 || true
[[ -f $WORK/javac/classes/com/zorbatin/game/GamesHttp.class ]] || fail "javac did not compile $HTTP_JAVA"
# "JNIEnv *, jclass, jlong, ..." from each side, names and blanks dropped.
jni_types() { tr '\n' ' ' | grep -oE "Java_com_zorbatin_game_GamesHttp_answered *\([^)]*\)" | head -1 \
  | sed -E 's/^[^(]*\(//; s/\)$//' | tr ',' '\n' | sed -E 's/^ +| +$//g; s/ *\* */* /; s/ +[A-Za-z_][A-Za-z_0-9]*$//; s/\* $/*/' \
  | tr '\n' ',' ; }
declared=$(jni_types < "$WORK/javac/h/com_zorbatin_game_GamesHttp.h")
defined=$(jni_types < "$HTTP_CPP")
[[ -n $declared && $declared == "$defined" ]] \
  || fail "the native answered() of GamesHttp.java is ($declared), the C++ defines ($defined)"
sed 's/connection.disconnect();/connection.disconnect()/' "$HTTP_JAVA" > "$WORK/javac/GamesHttp.java"
if javac --release 8 -d "$WORK/javac/broken" "$WORK/javac/GamesHttp.java" 2>/dev/null; then
  fail "javac took a GamesHttp.java with a statement left open"
fi
log "GamesHttp.java compiles; answered($declared) on both sides"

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

# The real file, from the release archive fetch-sdl.sh downloaded (its unpacked copy is mended
# already). Its SHA-256 is recorded in sources.sha256 the first time, as the archives' are, so
# a later SDL file the patch was never tried on cannot pass for it.
SUMS="$HERE/sources.sha256"
sdl_version=$(sed -n 's/^SDL2_VERSION=//p' "$HERE/fetch-sdl.sh")
archive="${ANDROID_CHECK_DOWNLOADS:-$HERE/third_party/downloads}/SDL2-$sdl_version.tar.gz"
real_name="SDL2-$sdl_version/HIDDeviceManager.java"
# sum_ok FILE NAME: FILE has the SHA-256 recorded for NAME, or records it when NAME is new.
sum_ok() {
  local actual expected=""
  actual=$(sha256sum "$1" | cut -d' ' -f1)
  [[ -f $SUMS ]] && expected=$(awk -v n="$2" '$2 == n { print $1 }' "$SUMS")
  if [[ -z $expected ]]; then
    printf '%s  %s\n' "$actual" "$2" >> "$SUMS"
    log "recorded the SHA-256 of $2 in android/sources.sha256: commit it"
  fi
  [[ -z $expected || $expected == "$actual" ]]
}
if [[ -f $archive ]]; then
  tar -xzf "$archive" -O --wildcards '*/android-project/app/src/main/java/org/libsdl/app/HIDDeviceManager.java' \
    > "$WORK/real.java" 2>/dev/null && [[ -s $WORK/real.java ]] || fail "$archive has no HIDDeviceManager.java"
  sum_ok "$WORK/real.java" "$real_name" || fail "$real_name is not the file the patch was tried on (android/sources.sha256)"
  cp "$WORK/real.java" "$java_dir/HIDDeviceManager.java"
  bash "$HERE/patch-sdl.sh" "$WORK/sdl" 2>/dev/null || fail "patch-sdl.sh refused the real $real_name"
  cp "$java_dir/HIDDeviceManager.java" "$WORK/real-once.java"
  bash "$HERE/patch-sdl.sh" "$WORK/sdl" 2>/dev/null && cmp -s "$java_dir/HIDDeviceManager.java" "$WORK/real-once.java" \
    || fail "patch-sdl.sh did not leave the real file alone the second time"
  grep -q 'RECEIVER_NOT_EXPORTED);' "$WORK/real-once.java" || fail "patch-sdl.sh did not mend the real $real_name"
  # One byte off is another file.
  { cat "$WORK/real.java"; echo; } > "$WORK/real-changed.java"
  if (SUMS="$WORK/sums" && cp "$HERE/sources.sha256" "$SUMS" && sum_ok "$WORK/real-changed.java" "$real_name"); then
    fail "the recorded SHA-256 of $real_name took a changed file"
  fi
  log "the real $real_name mended"
else
  log "no fetched SDL sources ($archive): the real HIDDeviceManager.java is not tried"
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

# --- SDL's Android sources against the pinned NDK -------------------------------------------
# A call the NDK removed fails SDL's build for every ABI; one in a subsystem app/jni leaves out
# (SDL_SENSOR OFF) is never compiled. The fetched release is searched too when it is there.
step "SDL's Android sources call nothing the pinned NDK removed"
# removed_calls SDLDIR CMAKELISTS: prints each call that SDL compiles in, with its file.
removed_calls() {
  local call file sub
  while read -r call _; do
    [[ -z $call || $call == \#* ]] && continue
    while IFS= read -r file; do
      sub=${file#"$1"/src/}; sub=${sub%%/*}
      grep -Eq "^[[:space:]]*set\(SDL_${sub^^}[[:space:]]+OFF" "$2" || printf '%s in %s\n' "$call" "${file#"$1"/}"
    done < <(grep -rlw --include='*.c' --include='*.h' -- "$call" "$1/src" | grep '/android/' || true)
  done < "$HERE/check/ndk-removed.txt"
}
for sdl in "$THIRD/SDL2" ${ANDROID_CHECK_FETCHED_SDL:-$HERE/third_party/SDL2}; do
  [[ -d $sdl/src ]] || continue
  found=$(removed_calls "$sdl" "$HERE/app/jni/CMakeLists.txt")
  [[ -z $found ]] || fail "SDL calls what NDK r27 removed: $found"
done
grep -v 'SDL_SENSOR' "$HERE/app/jni/CMakeLists.txt" > "$WORK/sensor-on.txt"
[[ -n $(removed_calls "$THIRD/SDL2" "$WORK/sensor-on.txt") ]] \
  || fail "the search missed ALooper_pollAll with SDL's sensor subsystem on"

# --- every source of libmain.so, compiled for Android ------------------------------------------
# The sources and their flags come from the project itself (its compile commands), so a file
# added under src/ is checked without a list to keep. The host's generated SDL_config.h gives
# way to SDL's own, which picks SDL_config_android.h.
step "every source of libmain.so compiled for ${TARGETS[*]}"
mkdir -p "$WORK/cc"
jq -r '.[] | select(.command | test(" -o CMakeFiles/main\\.dir/")) | .command' "$HOST/compile_commands.json" \
  > "$WORK/commands"
# android_args TARGET COMMAND: sets args (a syntax-only compile for TARGET) and source_file.
android_args() {
  local target=$1 command=$2
  eval "set -- $command"
  shift  # the host compiler
  args=("$ANDROID_CLANG" "--target=$target" -fsyntax-only -Werror -nostdinc++ -nostdlibinc)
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
  args+=(-isystem "$LIBCXX" -isystem "$JNI_INCLUDE" -isystem "$JNI_INCLUDE/linux" -isystem "$HERE/check/include"
         -idirafter "${TARGET_LIBC[$target]}")
}
count=0
while IFS= read -r command; do
  for target in "${TARGETS[@]}"; do
    android_args "$target" "$command"
    count=$((count + 1))
    printf '%s (%s)\n' "${source_file#"$ROOT"/}" "$target" > "$WORK/cc/$count.src"
    printf '%q ' "${args[@]}" > "$WORK/cc/$count.sh"
    printf '> %q 2>&1 || { echo %s; exit 1; }\n' "$WORK/cc/$count.log" "$count" >> "$WORK/cc/$count.sh"
  done
done < "$WORK/commands"
((count > 0)) || fail "the project compiles no sources into libmain.so"
if ! find "$WORK/cc" -name '*.sh' -print0 | xargs -0 -n1 -P "$JOBS" bash > "$WORK/failed"; then
  names=()
  while IFS= read -r n; do
    names+=("$(<"$WORK/cc/$n.src")")
    log "--- $(<"$WORK/cc/$n.src")"
    head -n 30 "$WORK/cc/$n.log" >&2
  done < <(sort -n "$WORK/failed")
  fail "${#names[@]} of $count compiles fail: ${names[*]}"
fi
log "$count compiles ($((count / ${#TARGETS[@]})) sources)"

# Broken inputs, with the flags of the project's first source: a size_t that holds 64 bits only
# on a 64-bit ABI, and a JNI call the JDK's header types differently.
first=$(head -n1 "$WORK/commands")
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'std::size_t Length(std::uint64_t bytes) { return bytes; }' > "$WORK/narrow.cpp"
printf '%s\n' '#include <jni.h>' 'jstring Name(JNIEnv* env) { return env->NewStringUTF(42); }' > "$WORK/jni-misuse.cpp"
# refused TARGET FILE: true when the compile of FILE for TARGET fails.
refused() {
  android_args "$1" "$first"
  local i
  for i in "${!args[@]}"; do [[ ${args[$i]} == "$source_file" ]] && args[i]=$2; done
  ! "${args[@]}" > /dev/null 2>&1
}
refused armv7a-linux-androideabi21 "$WORK/narrow.cpp" || fail "the armeabi-v7a compile took a 64-bit-only conversion"
refused aarch64-linux-android21 "$WORK/narrow.cpp" && fail "the aarch64 compile refused a conversion it should take"
refused aarch64-linux-android21 "$WORK/jni-misuse.cpp" || fail "the compile took a JNI call with a wrong argument"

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
# What the game logs when a packed file is missing or cannot be read.
packed_problems() { jq -r '.log[] | select(test("^(Missing|Damaged|Refused|Could not read the sound)"))' "$1"; }
problems=$(packed_problems "$WORK/state.json")
[[ -z $problems ]] || fail "with only the packed assets: $problems"
jq -e '.page == "game" and .pauseOverlay == true' "$WORK/state.json" > /dev/null \
  || fail "the run did not reach a paused game (state: $WORK/state.json): the page script needs mending"
# A sound that does not read must show: the button's press, packed as a file that is no WAV.
BROKEN="$WORK/apk-broken"
mkdir -p "$BROKEN"
cp -r "$APK/assets" "$APK/run_main" "$BROKEN/"
printf 'no sound here\n' > "$BROKEN/assets/sounds/press.wav"
printf '%s\n' 'frames 2' 'tap relevantAgree' 'tap age16Back' 'frames 2' > "$WORK/press.txt"
(cd "$WORK" && LD_LIBRARY_PATH="$BUILD/stub" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
   "$BROKEN/run_main" "$LIBMAIN" --headless --seed 1 --size 320x180 --script press.txt \
   --dump-state broken.json > broken-run.log 2>&1) || true
[[ -f $WORK/broken.json && -n $(packed_problems "$WORK/broken.json") ]] \
  || fail "a packed sound that does not read went unnoticed (log: $WORK/broken-run.log)"
log "$(find "$APK/assets" -type f | wc -l) packed files"

step "android check passed"
