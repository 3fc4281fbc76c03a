#!/usr/bin/env bash
# Builds the .deb (release, Debian's hardening flags, under /usr, the binary in /usr/games as
# Debian has games) and checks it:
# lintian, desktop-file-validate and appstreamcli validate on what it installs, then the
# installed binary, unpacked into a scratch root, plays a seeded game to a win headless.
# Usage: tools/package.sh [BUILD_DIR]   (default build/package; the .deb is left there)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build/package}"
log() { printf '[package] %s\n' "$*" >&2; }
die() { printf '[package] ERROR: %s\n' "$*" >&2; exit 1; }

for cmd in dpkg-buildflags dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$cmd" >/dev/null || die "$cmd is missing: run tools/install-deps.sh"
done

# The flags every Debian package is built with (fortify, stack protector, relro, bindnow).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_TESTS=OFF -DZB_BENCH=OFF -DZB_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$BUILD" -j "${PACKAGE_JOBS:-6}" >"$BUILD.log" 2>&1 || { tail -n 30 "$BUILD.log" >&2; die "build failed (log: $BUILD.log)"; }
rm -f "$BUILD"/zorbatin_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
debs=("$BUILD"/zorbatin_*.deb)
[[ -f ${debs[0]} ]] || die "cpack made no .deb in $BUILD"
DEB="${debs[0]}"
log "built $DEB"
dpkg-deb --field "$DEB" Package Version Architecture Depends >&2

log "lintian"
lintian --fail-on error,warning "$DEB" >&2

ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
dpkg-deb -x "$DEB" "$ROOT"
log "desktop-file-validate and appstreamcli validate"
desktop-file-validate "$ROOT"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$ROOT"/usr/share/metainfo/*.metainfo.xml >&2
for size in 16 24 32 48 64 128 256 512; do
  [[ -f $ROOT/usr/share/icons/hicolor/${size}x${size}/apps/zorbatin.png ]] || die "no ${size}x${size} icon"
done

log "the installed binary plays a seeded game to a win"
mkdir -p "$ROOT/data"
bash tools/win-script.sh "$ROOT/usr/games/zorbatin" 5 > "$ROOT/win.txt"
play=("$ROOT/usr/games/zorbatin" --headless --seed 5 --data-dir "$ROOT/data" --script "$ROOT/win.txt"
  --dump-state "$ROOT/state.json")
# The binary also knows the source tree's assets; hide them, so only the installed ones serve.
if unshare -m true 2>/dev/null; then
  unshare -m bash -c 'mount -t tmpfs -o ro none "$1" && shift && exec "$@"' _ "$PWD/assets" "${play[@]}"
else
  log "cannot hide the source tree's assets here (no mount namespace): they stay visible"
  "${play[@]}"
fi
grep -q '^int SCORE_KEY [1-9]' "$ROOT/data/prefs.txt" || die "the seeded game was not won (no score stored)"
grep -q '"page": "freeplay"' "$ROOT/state.json" || die "the won game did not return to the free-play page"
log "ok: $DEB"
