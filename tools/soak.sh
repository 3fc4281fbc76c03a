#!/usr/bin/env bash
# The long soak: 100,000 whole games with random input on the release build, every invariant
# checked after every step. A failure prints the session's seed and step and how to replay it.
#
# Usage: tools/soak.sh [--games N] [--seed S]   (defaults: 100000 games from seed 1)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/soak-release"
GAMES=100000
SEED=1
while (($#)); do
  case "$1" in
    --games) GAMES="$2"; shift 2 ;;
    --seed) SEED="$2"; shift 2 ;;
    *) echo "usage: tools/soak.sh [--games N] [--seed S]" >&2; exit 2 ;;
  esac
done

"$ROOT/tools/install-deps.sh"
# The release preset's settings, in a build folder of its own.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target zb_soak

start=$(date +%s)
"$BUILD/tests/soak/zb_soak" --games "$GAMES" --seed "$SEED"
echo "tools/soak.sh: $GAMES games in $(($(date +%s) - start)) s"
