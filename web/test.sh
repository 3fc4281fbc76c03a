#!/usr/bin/env bash
# Builds the web page (web/build.sh: packages, cached libraries, the game) and runs the browser
# tests in headless Chromium at a phone's size with touch. As root on a fresh Debian 12 it
# installs what is missing. Screenshots of each step: build/web-test/shots/.
# Env: WEB_BUILD_DIR, WEB_DEPS_CACHE, WEB_DEPS_JOBS (see web/build.sh), WEB_SHOTS_DIR.
# With --first-frame it measures, instead of testing, when the page's first frame is drawn
# against the smallest SDL2 page built the same way (web/tests/first-frame.js); with --tasks it
# lists the launch's long browser tasks from a performance trace (web/tests/launch-tasks.js);
# with --compiled how much of the wasm is compiled before the first frame (web/tests/compiled.js);
# with --idle it measures what a page left alone costs the main thread (web/tests/idle.js).
set -Eeuo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE_ROOT="${WEB_DEPS_CACHE:-/var/cache/zorbatin-web-deps}"
PLAYWRIGHT_VERSION=1.60.0  # 1.62 and later need Node 20; Debian 12 ships 18
AXE_VERSION=4.10.3
LIGHTHOUSE_VERSION=12.2.3  # later ones refuse Debian 12's Node
log() { printf '[web-test] %s\n' "$*" >&2; }
die() { printf '[web-test] ERROR: %s\n' "$*" >&2; exit 1; }

missing=()
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [[ ${#missing[@]} -gt 0 ]]; then
  [[ $(id -u) -eq 0 ]] || die "missing packages (${missing[*]}) and not root: install them with apt-get"
  log "installing: ${missing[*]}"
  apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

"$ROOT/web/build.sh"

# The browser driver, kept outside the work tree; it drives Debian's Chromium, downloads none.
NODE_DIR="$CACHE_ROOT/node-playwright-core-$PLAYWRIGHT_VERSION"
if [[ ! -f "$NODE_DIR/node_modules/playwright-core/package.json" ]]; then
  log "installing playwright-core $PLAYWRIGHT_VERSION into $NODE_DIR"
  mkdir -p "$NODE_DIR"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$NODE_DIR" --no-audit --no-fund --no-save \
    "playwright-core@$PLAYWRIGHT_VERSION" >&2
fi

# axe-core, injected into the page by the accessibility test; the same way.
AXE_DIR="$CACHE_ROOT/node-axe-core-$AXE_VERSION"
if [[ ! -f "$AXE_DIR/node_modules/axe-core/package.json" ]]; then
  log "installing axe-core $AXE_VERSION into $AXE_DIR"
  mkdir -p "$AXE_DIR"
  npm install --prefix "$AXE_DIR" --no-audit --no-fund --no-save -E "axe-core@$AXE_VERSION" >&2
fi
export AXE_CORE="$AXE_DIR/node_modules/axe-core/axe.min.js"

export WEB_SHOTS_DIR="${WEB_SHOTS_DIR:-$ROOT/build/web-test/shots}"
rm -rf "$WEB_SHOTS_DIR"
mkdir -p "$WEB_SHOTS_DIR"
export CHROMIUM="${CHROMIUM:-$(command -v chromium)}"
if [[ "${1:-}" == "--first-frame" ]]; then
  log "first frame: the game's page against the smallest SDL2 page"
  NODE_PATH="$NODE_DIR/node_modules" node "$ROOT/web/tests/first-frame.js"
  exit 0
fi
if [[ "${1:-}" == "--idle" ]]; then
  log "idle: the main thread's time while the page is left alone (IDLE_AGAINST: another test-site)"
  NODE_PATH="$NODE_DIR/node_modules" node "$ROOT/web/tests/idle.js"
  exit 0
fi
if [[ "${1:-}" == "--compiled" ]]; then
  log "compiled: the wasm bytes the browser compiles before the first frame (DIRs, or site and bare-site)"
  NODE_PATH="$NODE_DIR/node_modules" node "$ROOT/web/tests/compiled.js" "${@:2}"
  exit 0
fi
if [[ "${1:-}" == "--tasks" ]]; then
  log "launch tasks: a performance trace of the shipped page's load"
  NODE_PATH="$NODE_DIR/node_modules" node "$ROOT/web/tests/launch-tasks.js"
  exit 0
fi
if [[ "${1:-}" == "--lighthouse" ]]; then
  # Lighthouse's mobile audit of the shipped page served compressed (web/tests/serve.js), the
  # median of three runs: kept out of the tests, its timings follow the machine's load.
  LH_DIR="$CACHE_ROOT/node-lighthouse-$LIGHTHOUSE_VERSION"
  if [[ ! -x "$LH_DIR/node_modules/.bin/lighthouse" ]]; then
    log "installing lighthouse $LIGHTHOUSE_VERSION into $LH_DIR"
    mkdir -p "$LH_DIR"
    npm install --prefix "$LH_DIR" --no-audit --no-fund --no-save -E "lighthouse@$LIGHTHOUSE_VERSION" >&2
  fi
  LIGHTHOUSE="$LH_DIR/node_modules/.bin/lighthouse" node "$ROOT/web/tests/lighthouse.js"
  exit 0
fi
log "browser tests (screenshots: $WEB_SHOTS_DIR)"
# The online and handle tests run the game service's own server from the debug build (tools/test.sh
# builds it).
export ZB_GAMES_SERVER_BINARY="${ZB_GAMES_SERVER_BINARY:-$ROOT/build/debug/server/zorbatin-server}"
NODE_PATH="$NODE_DIR/node_modules" node --test "$ROOT/web/tests/page.test.js" "$ROOT/web/tests/portrait.test.js" \
  "$ROOT/web/tests/online.test.js" "$ROOT/web/tests/handle.test.js" "$ROOT/web/tests/idle.test.js"
