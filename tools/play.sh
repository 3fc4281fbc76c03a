#!/usr/bin/env bash
# Installs what is missing, builds the release binary and starts the game.
# Arguments go to the game (e.g. --fullscreen, --headless --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zorbatin
exec build/release/zorbatin "$@"
