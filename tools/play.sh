#!/usr/bin/env bash
# Installs what building and running the game needs, builds the release binary (without
# the tests and benchmarks, so none of their tools are needed) and starts the game.
# Arguments go to the game (e.g. --fullscreen, --headless --screenshot shot.png, --help).
# ZB_PLAY_BUILD names the build folder (default build/play); ZB_PLAY_CONFIGURE_ONLY=1 stops
# after configuring, with extra CMake arguments from ZB_PLAY_CMAKE_ARGS (for a test).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ "${ZB_PLAY_CONFIGURE_ONLY:-}" == 1 ]] || bash tools/install-deps.sh --play
BUILD="${ZB_PLAY_BUILD:-build/play}"
# shellcheck disable=SC2086
cmake --preset release -B "$BUILD" -DZB_TESTS=OFF -DZB_BENCH=OFF ${ZB_PLAY_CMAKE_ARGS:-} >/dev/null
[[ "${ZB_PLAY_CONFIGURE_ONLY:-}" == 1 ]] && exit 0
cmake --build "$BUILD" --target zorbatin
exec "$BUILD/zorbatin" "$@"
