#!/usr/bin/env bash
# Measures the game service with wrk on 127.0.0.1: the server on two cores (taskset), wrk on
# others; every figure beside the same library's bare endpoint of the same run. Prints a
# Markdown table per section (the figures of server/README.md come from here).
#
# Usage: server/bench.sh [--players N] [--seconds S] [--repeat R] [--database sqlite|postgres] [--quick]
#   --players N   players in the table (default 1000000)
#   --seconds S   each wrk run (default 10)
#   --repeat R    the rank latency row R times, each after the bare floor again (default 1)
#   --database D  only that database's sections (default both)
#   --quick       100000 players, 3 s runs: a check that the script works
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
players=1000000
seconds=10
repeat=1
databases="sqlite postgres"
while (($#)); do
  case "$1" in
    --players) players=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --repeat) repeat=$2; shift ;;
    --database) databases=$2; shift ;;
    --quick) players=100000; seconds=3 ;;
    -h|--help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: server/bench.sh [--players N] [--seconds S] [--repeat R] [--database D] [--quick]" >&2; exit 2 ;;
  esac
  shift
done
command -v wrk >/dev/null || { echo "bench: wrk not found (tools/install-deps.sh installs it)" >&2; exit 1; }

SERVER_CORES=${SERVER_CORES:-2,3}
SECOND_CORES=${SECOND_CORES:-4,5}
WRK_CORES=${WRK_CORES:-8-11}
WRK2_CORES=${WRK2_CORES:-12-14}
build=$root/build/server-release
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_SDL=OFF -DZB_TESTS=OFF -DZB_BENCH=OFF \
  >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" --target zorbatin-server zs_bare_beast zs_bare_httplib zs_fill >"$build.build.log" 2>&1 ||
  { tail -30 "$build.build.log" >&2; exit 1; }

work=$(mktemp -d /tmp/zorbatin-bench.XXXXXX)
chmod 755 "$work"
pids=()
# shellcheck source=server/pg.sh
source "$root/server/pg.sh"
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pg_stop
  rm -rf "$work"
}
trap cleanup EXIT

wait_up() {  # port
  for _ in $(seq 300); do
    curl -sf "http://127.0.0.1:$1/${2:-healthz}" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "bench: nothing answers on port $1" >&2
  exit 1
}

# One wrk run: prints "requests/s | p50 | p99 | non-2xx".
measure() {  # url [script] [connections]
  local url=$1 script=${2:-} connections=${3:-32}
  local args=(-t4 -c"$connections" -d"${seconds}s" --latency)
  [[ -n $script ]] && args+=(-s "$root/server/bench/$script")
  local out
  out=$(ZS_TOKENS=$work/tokens taskset -c "$WRK_CORES" wrk "${args[@]}" "$url")
  local rps p50 p99 bad
  rps=$(awk '/^Requests\/sec/ {printf "%.0f", $2}' <<<"$out")
  p50=$(awk '$1=="50%" {print $2}' <<<"$out")
  p99=$(awk '$1=="99%" {print $2}' <<<"$out")
  bad=$(awk '/Non-2xx/ {print $NF}' <<<"$out")
  echo "$rps | $p50 | $p99 | ${bad:-0}"
}

row() {  # name floor_rps figures
  local name=$1 floor=$2 figures=$3
  local rps=${figures%% *}
  echo "| $name | $figures | $(awk -v a="$rps" -v b="$floor" 'BEGIN {printf "%.2f", a / b}') |"
}

server() {  # cores port database [more options]
  local cores=$1 port=$2 db=$3
  shift 3
  taskset -c "$cores" "$build/server/zorbatin-server" --database "$db" --port "$port" --threads "$threads" \
    --no-request-log --rate-address 1000000/1000000 --rate-token 1000000/1000000 "$@" 2>>"$work/server.log" &
  pids+=($!)
  wait_up "$port"
}

echo "## Machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ //');" \
  "server on cores $SERVER_CORES, wrk (4 threads) on $WRK_CORES; $seconds s a run; $(date -u +%Y-%m-%d)"

echo
echo "## The HTTP library: each one's bare endpoint (a fixed string), two cores"
echo
echo "| library | connections | requests/s | p50 | p99 | non-2xx |"
echo "|---|---|---|---|---|---|"
taskset -c "$SERVER_CORES" "$build/server/zs_bare_beast" 8091 2 & pids+=($!)
taskset -c "$SERVER_CORES" "$build/server/zs_bare_httplib" 8092 & pids+=($!)
wait_up 8091 bare
wait_up 8092 bare
for c in 8 64; do
  echo "| Boost.Beast 1.74 | $c | $(measure http://127.0.0.1:8091/bare "" $c) |"
  echo "| cpp-httplib 0.11 | $c | $(measure http://127.0.0.1:8092/bare "" $c) |"
done
kill "${pids[1]}"

PG_FSYNC=on pg_start
# The replica's replay lag as the primary sees it (ms; 0 when it has replayed everything), each 0.2 s into $1.
sample_lag() {
  while :; do
    pg_as "$PG_BIN/psql" -h "$PG_SOCKET" -p "$PG_PORT" -U postgres -Atc \
      "SELECT COALESCE(EXTRACT(epoch FROM replay_lag) * 1000, 0)::numeric(10,2) FROM pg_stat_replication" postgres \
      >>"$1" 2>/dev/null
    sleep 0.2
  done
}

# "median max" of a file of numbers.
median_max() {
  sort -g "$1" | awk '{v[NR] = $1} END {if (NR) printf "%s ms | %s ms", v[int((NR + 1) / 2)], v[NR]; else print "- | -"}'
}

for database in $databases; do
  # PostgreSQL answers over a socket: more threads (each its own connection) keep the two cores busy while they wait.
  if [[ $database == sqlite ]]; then db=$work/zorbatin.db threads=2; else db=$PG_URL threads=8; fi
  "$build/server/zs_fill" "$db" "$players" CgkIzb7Kq1EQAhAB "$work/tokens" 10000 >/dev/null
  server "$SERVER_CORES" 8093 "$db"
  board=http://127.0.0.1:8093/v1/leaderboards/CgkIzb7Kq1EQAhAB
  echo
  echo "## $database ($threads threads), $players players: ratios against the bare Beast endpoint measured first"
  echo
  echo "| request | requests/s | p50 | p99 | non-2xx | ratio to bare |"
  echo "|---|---|---|---|---|---|"
  # The floor again, now: the machine may be busier or quieter than at the start.
  bare=$(measure http://127.0.0.1:8091/bare)
  floor=${bare%% *}
  row "bare endpoint (Beast)" "$floor" "$bare"
  row "top 10, all time" "$floor" "$(measure "$board?top=10&around=0")"
  row "a player's rank (auth, 1 of $players)" "$floor" "$(measure "$board" rank.lua)"
  row "a player's rank, 4 connections (latency)" "$floor" "$(measure "$board" rank.lua 4)"
  for ((r = 2; r <= repeat; r++)); do
    bare=$(measure http://127.0.0.1:8091/bare)
    row "bare endpoint (Beast), again" "${bare%% *}" "$bare"
    row "a player's rank, 4 connections (latency), run $r" "${bare%% *}" "$(measure "$board" rank.lua 4)"
  done
  row "score report (auth, a write)" "$floor" "$(measure "$board" report.lua)"
  if [[ $database == postgres ]]; then
    # A second process on two more cores over the same PostgreSQL: the server keeps no state.
    server "$SECOND_CORES" 8094 "$db"
    echo
    echo "## postgres: two server processes (cores $SERVER_CORES and $SECOND_CORES), wrk on each at once"
    echo
    echo "| request | process 1 requests/s | p50 | p99 | process 2 requests/s | p50 | p99 |"
    echo "|---|---|---|---|---|---|---|"
    for what in "top 10|?top=10&around=0|" "rank|?top=1&around=0|rank.lua" "report||report.lua"; do
      IFS='|' read -r name query script <<<"$what"
      measure "http://127.0.0.1:8093/v1/leaderboards/CgkIzb7Kq1EQAhAB$query" "$script" >"$work/a" &
      WRK_CORES=$WRK2_CORES measure "http://127.0.0.1:8094/v1/leaderboards/CgkIzb7Kq1EQAhAB$query" "$script" >"$work/b"
      wait %%
      echo "| $name | $(cut -d'|' -f1-3 "$work/a") | $(cut -d'|' -f1-3 "$work/b") |"
    done
  fi
  if [[ $database == postgres ]]; then
    # A streaming replica of the filled primary, and a third process reading from it (writes still
    # to the primary): reads on each, idle and while the first process takes reports, and the lag.
    kill "${pids[-1]}" 2>/dev/null || true
    pg_replica_start
    server "$SECOND_CORES" 8095 "$db" --read-database "$PG_REPLICA_URL"
    primary=http://127.0.0.1:8093/v1/leaderboards/CgkIzb7Kq1EQAhAB
    replica=http://127.0.0.1:8095/v1/leaderboards/CgkIzb7Kq1EQAhAB
    echo
    echo "## postgres: reads on the primary (process on $SERVER_CORES) and on a streaming replica (process on $SECOND_CORES)"
    echo
    echo "| request | primary requests/s | p50 | p99 | replica requests/s | p50 | p99 |"
    echo "|---|---|---|---|---|---|---|"
    for what in "top 10|?top=10&around=0||32" "rank|?top=1&around=0|rank.lua|32" \
      "rank, 4 connections|?top=1&around=0|rank.lua|4" "top 10 and rank with 2 around, 4 connections|?top=10&around=2|rank.lua|4"; do
      IFS='|' read -r name query script connections <<<"$what"
      export ZS_RANK_QUERY=$query
      a=$(measure "$primary$query" "$script" "$connections")
      b=$(measure "$replica$query" "$script" "$connections")
      echo "| $name | $(cut -d'|' -f1-3 <<<"$a") | $(cut -d'|' -f1-3 <<<"$b") |"
    done
    echo
    echo "## postgres: rank reads (4 connections) while the primary's process takes reports (32 connections)"
    echo
    echo "| reads on | rank requests/s | p50 | p99 | reports/s | replay lag median | max |"
    echo "|---|---|---|---|---|---|---|"
    for where in primary replica; do
      : >"$work/lag"
      sample_lag "$work/lag" &
      sampler=$!
      WRK_CORES=$WRK2_CORES measure "$primary" report.lua >"$work/w" &
      writer=$!
      if [[ $where == primary ]]; then url=$primary; else url=$replica; fi
      export ZS_RANK_QUERY="?top=1&around=0"
      reads=$(measure "$url" rank.lua 4)
      wait "$writer"
      kill "$sampler"
      wait "$sampler" 2>/dev/null || true
      echo "| $where | $(cut -d'|' -f1-3 <<<"$reads") | $(cut -d'|' -f1 "$work/w") | $(median_max "$work/lag") |"
    done
  fi
  # Every server process of this database (the bare endpoint, the first, stays).
  for p in "${pids[@]:1}"; do kill "$p" 2>/dev/null || true; done
done
