#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the plain and the sanitizer
# build, the .deb package, the web build in a headless browser, the Android project as far as
# it can be checked without the Android SDK, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

echo "== the C++ sources follow .clang-format"
bash tools/format-check.sh

for preset in debug sanitize; do
  echo "== $preset build and tests"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== the game service against SQLite and a private PostgreSQL"
bash server/test.sh build/debug

echo "== the .deb: lintian, desktop entry, AppStream, a seeded win by the installed binary"
bash tools/package.sh

if [[ -x web/test.sh ]]; then
  echo "== web build and browser tests"
  bash web/test.sh
fi

echo "== Android project check (no SDK)"
bash android/check.sh

if [[ -x tools/fuzz.sh ]]; then
  echo "== fuzzing (short)"
  bash tools/fuzz.sh 10
fi
echo "== all tests passed"
