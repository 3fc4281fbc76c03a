# Sourced by server/test.sh and server/bench.sh: a private PostgreSQL 15 cluster in a temporary
# folder, on a Unix socket only, run as the `postgres` user when we are root (PostgreSQL refuses
# root). pg_start sets PG_DIR, PG_SOCKET, PG_PORT and PG_URL (a database `zorbatin`); pg_stop ends
# it and removes the folder. Callers trap pg_stop on EXIT. pg_replica_start adds a streaming replica
# of it (pg_basebackup into a second cluster in the same folder, its own port on the same socket
# folder, read-only) and sets PG_REPLICA_PORT and PG_REPLICA_URL; pg_stop ends both.

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

pg_as() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_start() {
  if [[ ! -x $PG_BIN/initdb ]]; then
    echo "pg: $PG_BIN/initdb not found (tools/install-deps.sh installs postgresql-15)" >&2
    return 1
  fi
  PG_DIR=$(mktemp -d /tmp/zorbatin-pg.XXXXXX)
  PG_SOCKET=$PG_DIR/socket
  PG_PORT=${PG_PORT:-54$((RANDOM % 90 + 10))}
  mkdir -p "$PG_SOCKET"
  [[ $(id -u) -eq 0 ]] && chown -R postgres:postgres "$PG_DIR"
  pg_as "$PG_BIN/initdb" -D "$PG_DIR/data" -U postgres -A trust --no-sync >"$PG_DIR/initdb.log" 2>&1 || {
    cat "$PG_DIR/initdb.log" >&2
    return 1
  }
  pg_resume || return 1
  pg_as "$PG_BIN/psql" -h "$PG_SOCKET" -p "$PG_PORT" -U postgres -qc "CREATE DATABASE zorbatin" postgres >/dev/null
  PG_URL="postgresql:///zorbatin?host=$PG_SOCKET&port=$PG_PORT&user=postgres"
  export PG_DIR PG_SOCKET PG_PORT PG_URL
}

# Starts the cluster made by pg_start again (after pg_pause); waits until it answers.
pg_resume() {
  pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 30 \
    -o "-k $PG_SOCKET -p $PG_PORT -c listen_addresses='' -c fsync=${PG_FSYNC:-on} -c max_connections=200" start \
    >/dev/null || {
    echo "pg: the cluster did not start; its log:" >&2
    cat "$PG_DIR/server.log" >&2
    return 1
  }
}

# Stops the cluster at once, ending its sessions, and keeps its data.
pg_pause() {
  pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast -w -t 30 stop >/dev/null
}

# The replica: a base backup streamed from the running primary (-R writes its primary_conninfo and
# standby.signal), started on the next port; waits until it accepts read-only sessions.
pg_replica_start() {
  PG_REPLICA_PORT=$((PG_PORT + 1))
  pg_as "$PG_BIN/pg_basebackup" -h "$PG_SOCKET" -p "$PG_PORT" -U postgres -D "$PG_DIR/replica" -R -X stream \
    -c fast --no-sync >"$PG_DIR/basebackup.log" 2>&1 || {
    cat "$PG_DIR/basebackup.log" >&2
    return 1
  }
  pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/replica" -l "$PG_DIR/replica.log" -w -t 60 \
    -o "-k $PG_SOCKET -p $PG_REPLICA_PORT -c listen_addresses='' -c fsync=${PG_FSYNC:-on} -c max_connections=200" \
    start >/dev/null || {
    echo "pg: the replica did not start; its log:" >&2
    cat "$PG_DIR/replica.log" >&2
    return 1
  }
  PG_REPLICA_URL="postgresql:///zorbatin?host=$PG_SOCKET&port=$PG_REPLICA_PORT&user=postgres"
  export PG_REPLICA_PORT PG_REPLICA_URL
}

pg_stop() {
  [[ -n ${PG_DIR:-} && -d $PG_DIR ]] || return 0
  [[ -d $PG_DIR/replica ]] && pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/replica" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  pg_as "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=
}
