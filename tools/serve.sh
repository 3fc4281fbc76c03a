#!/usr/bin/env bash
# The whole game service on this machine: zorbatin-server on its embedded database (SQLite,
# build/serve/zorbatin.db, kept between runs) and the web page served beside it, so that the page
# finds the service on the server it came from. Ctrl+C stops both.
# Usage: bash tools/serve.sh [PORT]
#   the page at http://127.0.0.1:PORT/ (default 8000); the service itself at PORT+1, where the
#   desktop game reaches it too: zorbatin --games-server http://127.0.0.1:PORT+1
# Env: ZB_GAMES_SERVER_BINARY (a zorbatin-server to use instead of building one), SERVE_DIR.
set -Eeuo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PORT="${1:-8000}"
[[ $PORT =~ ^[0-9]+$ && $PORT -ge 1024 && $PORT -le 65534 ]] || { echo "usage: tools/serve.sh [PORT 1024-65534]" >&2; exit 2; }
API_PORT=$((PORT + 1))
DATA="${SERVE_DIR:-$ROOT/build/serve}"
log() { printf '[serve] %s\n' "$*" >&2; }
die() { printf '[serve] ERROR: %s\n' "$*" >&2; exit 1; }
mkdir -p "$DATA"

SERVER="${ZB_GAMES_SERVER_BINARY:-}"
if [[ -z $SERVER ]]; then
  bash "$ROOT/tools/install-deps.sh" --play
  log "building zorbatin-server (build/release)"
  cmake --preset release >/dev/null
  cmake --build --preset release --target zorbatin-server >&2 \
    || die "zorbatin-server did not build (its libraries: libboost-dev libsqlite3-dev libpq-dev libssl-dev)"
  SERVER="$ROOT/build/release/server/zorbatin-server"
fi
[[ -x $SERVER ]] || die "no zorbatin-server at $SERVER"

log "building the web page (web/build.sh)"
bash "$ROOT/web/build.sh"
command -v node >/dev/null 2>&1 || die "node is missing: apt-get install nodejs"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT INT TERM
"$SERVER" --listen 127.0.0.1 --port "$API_PORT" --database "$DATA/zorbatin.db" \
  --allow-origin "http://127.0.0.1:$PORT" &
pids+=($!)
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$API_PORT") 2>/dev/null && break
  kill -0 "${pids[0]}" 2>/dev/null || die "zorbatin-server stopped at its start"
  sleep 0.1
done
node "$ROOT/web/tests/serve.js" "${WEB_BUILD_DIR:-$ROOT/build/web}/site" "$PORT" "http://127.0.0.1:$API_PORT" &
pids+=($!)
log "the page:        http://127.0.0.1:$PORT/"
log "the service:     http://127.0.0.1:$API_PORT/ (database $DATA/zorbatin.db)"
log "the desktop game: build/play/zorbatin --games-server http://127.0.0.1:$API_PORT"
wait -n "${pids[@]}"
