#!/usr/bin/env bash
# The long run of the crash tests: kills the preference saver 1,000 times, and 500 times
# more under injected I/O faults. The short run (200 and 100 kills) is part of ctest.
#
#   tools/crash-soak.sh                 # 1,000 kills
#   ZB_KILLS=5000 ZB_SEED=42 tools/crash-soak.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${CRASH_BUILD_DIR:-$root/build/crash}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_SDL=OFF -DZB_BENCH=OFF \
  >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" --target zb_crash_tests zb_save_loop
ZB_KILLS=${ZB_KILLS:-1000} "$build/tests/crash/zb_crash_tests"
