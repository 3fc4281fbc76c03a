#!/usr/bin/env bash
# The game service's tests against both databases: SQLite, and a private PostgreSQL 15 cluster
# with a streaming replica, started here (server/pg.sh) and stopped at the end, whatever happens.
#
# Usage: server/test.sh [BUILD_DIR] [--long]
#   BUILD_DIR  a configured build (default build/debug); its server targets are built first
#   --long     the kill soak with 3000 kills instead of 300
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/debug
kills=300
for arg in "$@"; do
  case "$arg" in
    --long) kills=3000 ;;
    -h|--help) sed -n '2,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) build=$arg ;;
  esac
done
# The tests run in a folder of their own, so the build is named from anywhere.
build=$(cd "$build" && pwd)
cmake --build "$build" --target zorbatin-server zs_tests zs_e2e_tests >/dev/null

# shellcheck source=server/pg.sh
source "$root/server/pg.sh"
trap pg_stop EXIT
PG_FSYNC=off pg_start
PG_FSYNC=off pg_replica_start
export ZS_TEST_PG_HOST=$PG_SOCKET ZS_TEST_PG_PORT=$PG_PORT ZS_TEST_PG_REPLICA_PORT=$PG_REPLICA_PORT ZS_SOAK_KILLS=$kills
export ZS_TEST_PG_PAUSE="bash -c 'source $root/server/pg.sh; PG_DIR=$PG_DIR; pg_pause'"
export ZS_TEST_PG_RESUME="bash -c 'source $root/server/pg.sh; PG_DIR=$PG_DIR PG_SOCKET=$PG_SOCKET PG_PORT=$PG_PORT PG_FSYNC=off; pg_resume'"
# The temporary databases the tests make are the postgres user's; the SQLite ones are ours.
work=$(mktemp -d)
chmod 755 "$work"
cd "$work"
"$build/server/tests/zs_tests" --gtest_brief=1
"$build/server/tests/zs_e2e_tests" --gtest_brief=1
echo "server tests: passed against SQLite and PostgreSQL ($kills kills a database)"
