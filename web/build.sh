#!/usr/bin/env bash
# Builds the web page: the libraries (cached, web/build-deps.sh), then the game with
# emscripten into build/web. Output:
#   build/web/site/       the page to publish (index.html, zorbatin.js, .wasm, .data, the
#                         offline worker sw.js, the web app manifest and its icons)
#   build/web/test-site/  the same page with the hooks the browser tests use
# Usage: web/build.sh            (as root on a fresh Debian 12 it installs what is missing)
# Env:   WEB_BUILD_DIR (default build/web), WEB_DEPS_CACHE and WEB_DEPS_JOBS (build-deps.sh)
set -Eeuo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${WEB_BUILD_DIR:-$ROOT/build/web}"
log() { printf '[web-build] %s\n' "$*" >&2; }
die() { printf '[web-build] ERROR: %s\n' "$*" >&2; exit 1; }

# Debian's emscripten 3.1.6 comes with clang 14, which cannot compile the game's coroutines
# for WebAssembly without the tail-call extension (Safari before 18.2 lacks it); clang 16
# lowers them without. Emscripten takes the compiler's version suffix from these variables.
export EM_LLVM_ADD_VERSION=16 EM_CLANG_ADD_VERSION=16
# emcc on Debian 12 cannot find its node modules without this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# command -> Debian package
declare -A NEED=(
  [emcc]=emscripten [cmake]=cmake [ninja]=ninja-build [clang-16]=clang-16 [wasm-ld-16]=lld-16
  [llvm-ar-16]=llvm-16 [gzip]=gzip
)
missing=()
for cmd in "${!NEED[@]}"; do command -v "$cmd" >/dev/null 2>&1 || missing+=("${NEED[$cmd]}"); done
[[ -f /usr/include/nlohmann/json.hpp ]] || missing+=(nlohmann-json3-dev)
if [[ ${#missing[@]} -gt 0 ]]; then
  [[ $(id -u) -eq 0 ]] || die "missing packages (${missing[*]}) and not root: install them with apt-get"
  log "installing: ${missing[*]}"
  apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

PREFIX="$("$ROOT/web/build-deps.sh" | tail -n1)"
[[ -f "$PREFIX/.complete" ]] || die "build-deps.sh gave no complete prefix ($PREFIX)"
log "libraries: $PREFIX"

# nlohmann/json is header-only: Debian's copy, in a prefix of its own, so the cross build
# never sees the rest of /usr/include.
JSON="$BUILD/json-prefix"
mkdir -p "$JSON/include" "$JSON/share/cmake"
cp -a /usr/include/nlohmann "$JSON/include/"
cp -a /usr/share/cmake/nlohmann_json "$JSON/share/cmake/"

# A new library prefix leaves stale package paths in the CMake cache: start that afresh.
if [[ -f "$BUILD/CMakeCache.txt" && "$(cat "$BUILD/.deps-prefix" 2>/dev/null)" != "$PREFIX" ]]; then
  log "libraries changed: configuring $BUILD afresh"
  rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
printf '%s\n' "$PREFIX" > "$BUILD/.deps-prefix"

launcher="env;EM_LLVM_ADD_VERSION=16;EM_CLANG_ADD_VERSION=16;NODE_PATH=$NODE_PATH"
# The game's own code is built for speed: at -Os emscripten keeps even small helpers out of
# line, and the first frame waits on the word list and the scene (about 50 ms sooner in
# headless Chromium for about 21 KB more gzipped). The cached libraries stay built for size.
emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DZB_TESTS=OFF \
  -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DCMAKE_FIND_ROOT_PATH="$PREFIX;$JSON" \
  -Dnlohmann_json_DIR="$JSON/share/cmake/nlohmann_json" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
  -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" \
  > "$BUILD.configure.log" 2>&1 || { tail -n 40 "$BUILD.configure.log" >&2; die "configure failed (log: $BUILD.configure.log)"; }
cmake --build "$BUILD" -j "${WEB_DEPS_JOBS:-$(nproc)}" --target zorbatin zorbatin_test zb_bare_page >&2

# The page with the sizes of the files its loading percentage counts.
for site in "$BUILD/site" "$BUILD/test-site" "$BUILD/bare-site"; do
  sed -e "s/@ZB_JS_BYTES@/$(stat -c %s "$site/zorbatin.js")/" \
      -e "s/@ZB_WASM_BYTES@/$(stat -c %s "$site/zorbatin.wasm")/" \
      -e "s/@ZB_DATA_BYTES@/$(stat -c %s "$site/zorbatin.data")/" "$ROOT/web/index.html" > "$site/index.html"
done

# Licences of what the page ships, beside it.
for site in "$BUILD/site" "$BUILD/test-site"; do
  mkdir -p "$site/licenses"
  cp -a "$PREFIX/share/licenses/." "$site/licenses/"
  cp "$ROOT/assets/fonts/DejaVuSansMono.LICENSE" "$site/licenses/DejaVuSansMono.txt"
  cp "$ROOT/assets/newdict.LICENSE" "$site/licenses/word-list.txt"
  # Last, over the finished page: the offline worker lists every file of it.
  cmake -DSITE="$site" -P "$ROOT/web/service-worker.cmake" >&2
done

# Each file that compresses also as FILE.gz beside it, for a host that serves those to browsers
# that accept gzip (web/README.md); pictures are compressed already.
for site in "$BUILD/site" "$BUILD/test-site" "$BUILD/bare-site"; do
  find "$site" -name '*.gz' -delete
  find "$site" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' -o -name '*.txt' \
    -o -name '*.webmanifest' -o -name '*.wav' \) -exec gzip -9 -k -n -f {} +
done

# What a phone downloads: the page, script, wasm and data, each gzipped.
total=0
for f in index.html zorbatin.js zorbatin.wasm zorbatin.data; do
  raw=$(stat -c %s "$BUILD/site/$f")
  gz=$(gzip -9 -c "$BUILD/site/$f" | wc -c)
  total=$((total + gz))
  log "$(printf '%-14s %9d bytes, %8d gzipped' "$f" "$raw" "$gz")"
done
log "whole page gzipped: $total bytes ($(( (total + 1023) / 1024 )) KiB)"
# Fetched once the first frame is drawn: the tutorial slides and the sounds.
later=0
while IFS= read -r f; do
  [[ -n "$f" ]] && later=$((later + $(gzip -9 -c "$BUILD/site/$f" | wc -c)))
done < "$BUILD/site/later.txt"
log "fetched after the first frame: $later bytes gzipped; with them $((total + later)) bytes"
printf '%s\n' "$total" > "$BUILD/site-gzip-bytes.txt"
log "page: $BUILD/site/index.html"
