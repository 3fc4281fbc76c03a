#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the game's sources (src/), on the
# compile commands of the debug build, which it configures first.
#
# Usage: tools/tidy.sh [FILE-REGEX]
#   FILE-REGEX   only the sources whose path matches (default: every file under src/)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
command -v run-clang-tidy >/dev/null || { echo "tidy: run-clang-tidy is missing (bash tools/install-deps.sh)" >&2; exit 2; }
cmake --preset debug >/dev/null
# The web and Android sources are built by other toolchains and are not in these commands.
# GCC's own warning options are unknown to clang: not a finding.
exec run-clang-tidy -quiet -p build/debug -j "${ZB_JOBS:-4}" -extra-arg=-Wno-unknown-warning-option "${1:-$PWD/src/}"
