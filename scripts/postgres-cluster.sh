#!/usr/bin/env bash
# A throwaway PostgreSQL server for tests and trials, on this machine only: a fresh cluster in a
# private temporary folder, reached through a Unix socket in that folder (no TCP port at all).
#
#   postgres-cluster.sh start STATE_FOLDER   starts one and writes STATE_FOLDER/conninfo, a libpq
#                                            connection string for it ("host=... port=... ...")
#   postgres-cluster.sh stop STATE_FOLDER    stops it and removes its folder
#   postgres-cluster.sh restart STATE_FOLDER restarts it as an administrator would
#                                            (pg_ctl restart -m fast), for the fault tests
#   postgres-cluster.sh crash STATE_FOLDER   kills every process of it at once (SIGKILL), as a
#                                            power cut would end them, and starts it again, which
#                                            recovers from its log, for the fault tests; starts
#                                            one that `kill` left stopped
#   postgres-cluster.sh kill STATE_FOLDER    kills every process of it as `crash` does, and leaves
#                                            it stopped: a primary lost for good
#   postgres-cluster.sh start-standby STATE_FOLDER PRIMARY_STATE_FOLDER
#                                            starts a hot standby of the server started in
#                                            PRIMARY_STATE_FOLDER (it serves reads only, replaying
#                                            what the primary writes) and writes its conninfo
#   postgres-cluster.sh promote STATE_FOLDER makes the standby started in STATE_FOLDER a primary,
#                                            and returns once it takes changes
#   postgres-cluster.sh run COMMAND...       starts one, runs COMMAND with PGHOST, PGPORT, PGUSER,
#                                            PGDATABASE and ORDERS_TEST_POSTGRES_CONNINFO_FILE set,
#                                            and stops it when COMMAND ends
#
# The superuser `orders` logs in over the socket without a password (the folder is private to the
# user that owns the server). Members of the role `password_users` must give their password, so
# that tests can try the password file. Run as root, the server runs as the `postgres` system user,
# because PostgreSQL refuses to run as root.
set -euo pipefail

port=5432  # only names the socket file; the folder is private, so no other server shares it
superuser=orders
database=orders_test

fail() {
  echo "postgres-cluster: $*" >&2
  exit 1
}

server_bin_folder() {
  if [ -n "${ORDERS_POSTGRES_BIN:-}" ]; then
    echo "$ORDERS_POSTGRES_BIN"
    return
  fi
  local folder
  folder="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)"
  [ -n "$folder" ] || fail "no PostgreSQL server found under /usr/lib/postgresql (package postgresql)"
  echo "$folder"
}

# Runs a server program as the user that owns the cluster.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A fresh folder for a cluster, owned by the user that runs the server, named in STATE/folder.
new_cluster_folder() {
  local state="$1" folder
  folder="$(mktemp -d "${TMPDIR:-/tmp}/orders-postgres.XXXXXX")"
  echo "$folder" >"$state/folder"
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "the system user 'postgres' is missing (package postgresql)"
    chown postgres: "$folder"
  fi
  chmod 700 "$folder"
  echo "$folder"
}

start_cluster() {
  local state="$1" bin folder
  mkdir -p "$state"
  [ -f "$state/folder" ] && stop_cluster "$state"  # one left behind by an interrupted run
  bin="$(server_bin_folder)"
  folder="$(new_cluster_folder "$state")"

  as_owner "$bin/initdb" -D "$folder/data" -U "$superuser" -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=reject -N >"$folder/initdb.log" 2>&1 ||
    fail "initdb failed: $(cat "$folder/initdb.log")"
  # Password logins first: pg_hba.conf takes the first line that matches.
  as_owner sh -c "{ echo 'local all +password_users scram-sha-256'; cat '$folder/data/pg_hba.conf'; } \
    >'$folder/data/pg_hba.new' && mv '$folder/data/pg_hba.new' '$folder/data/pg_hba.conf'"
  as_owner sh -c "cat >>'$folder/data/postgresql.conf'" <<EOF
listen_addresses = ''
unix_socket_directories = '$folder'
port = $port
# Nothing is flushed to the disk, as befits a throwaway server. A commit is still handed to the
# kernel before it is acknowledged (synchronous_commit stays on), so that a crash of the server's
# processes, which the fault tests make, keeps every change it acknowledged, as a real disk would.
fsync = off
full_page_writes = off
EOF
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start >/dev/null ||
    fail "the server did not start: $(cat "$folder/server.log" 2>/dev/null)"
  "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$folder" -p "$port" -U "$superuser" -d postgres \
    -c "CREATE DATABASE $database" -c "CREATE ROLE password_users NOLOGIN" >/dev/null ||
    fail "the test database could not be made"
  echo "host=$folder port=$port user=$superuser dbname=$database" >"$state/conninfo"
}

start_standby() {
  local state="$1" primary_state="$2" bin folder primary
  [ -f "$primary_state/folder" ] || fail "no server was started in $primary_state"
  primary="$(cat "$primary_state/folder")"
  mkdir -p "$state"
  [ -f "$state/folder" ] && stop_cluster "$state"
  bin="$(server_bin_folder)"
  folder="$(new_cluster_folder "$state")"
  # A copy of the primary that follows it (-R writes standby.signal and primary_conninfo); the
  # primary lets its superuser replicate over the socket, as initdb's pg_hba.conf does.
  as_owner "$bin/pg_basebackup" -h "$primary" -p "$port" -U "$superuser" -D "$folder/data" -R \
    --checkpoint=fast -X stream >"$folder/basebackup.log" 2>&1 ||
    fail "the standby could not be copied: $(cat "$folder/basebackup.log")"
  as_owner sh -c "echo \"unix_socket_directories = '$folder'\" >>'$folder/data/postgresql.conf'"
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start >/dev/null ||
    fail "the standby did not start: $(cat "$folder/server.log" 2>/dev/null)"
  echo "host=$folder port=$port user=$superuser dbname=$database" >"$state/conninfo"
}

stop_cluster() {
  local state="$1" folder bin
  [ -f "$state/folder" ] || return 0
  folder="$(cat "$state/folder")"
  if [ -d "$folder/data" ]; then
    bin="$(server_bin_folder)"
    as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$folder" in
    */orders-postgres.*) rm -rf "$folder" ;;
  esac
  rm -f "$state/folder" "$state/conninfo"
}

restart_cluster() {
  local state="$1" folder bin
  [ -f "$state/folder" ] || fail "no server was started in $state"
  folder="$(cat "$state/folder")"
  bin="$(server_bin_folder)"
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -m fast -w -t 60 restart \
    >/dev/null || fail "the server did not restart: $(tail -n 20 "$folder/server.log" 2>/dev/null)"
}

# Whether any of the processes given runs still (a zombie has ended: nothing may reap it here).
any_alive() {
  local pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ] && return 0
  done
  return 1
}

# Kills every process of the server at once and clears the lock files they leave behind, so that
# it can be started again.
kill_cluster() {
  local state="$1" folder postmaster children
  [ -f "$state/folder" ] || fail "no server was started in $state"
  folder="$(cat "$state/folder")"
  postmaster="$(head -n1 "$folder/data/postmaster.pid" 2>/dev/null || true)"
  if [[ "$postmaster" =~ ^[1-9][0-9]*$ ]] && any_alive "$postmaster"; then
    # Stopped first, so that it starts no process after its children are listed: one left running
    # would keep the new server from starting.
    kill -STOP "$postmaster"
    children="$(pgrep -P "$postmaster" || true)"
    # shellcheck disable=SC2086 # one process id a word
    kill -KILL $children "$postmaster" 2>/dev/null || true
    for _ in $(seq 1 200); do
      # shellcheck disable=SC2086
      any_alive $children "$postmaster" || break
      sleep 0.05
    done
    # shellcheck disable=SC2086
    ! any_alive $children "$postmaster" || fail "the server's processes did not end"
  fi
  # Its lock files name a process that has ended, but may not have been reaped yet: the new server
  # would take that one for a server still running.
  rm -f "$folder/data/postmaster.pid" "$folder/.s.PGSQL.$port.lock"
}

crash_cluster() {
  local state="$1" folder bin
  kill_cluster "$state"
  folder="$(cat "$state/folder")"
  bin="$(server_bin_folder)"
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start >/dev/null ||
    fail "the server did not start after the crash: $(tail -n 20 "$folder/server.log" 2>/dev/null)"
}

promote_standby() {
  local state="$1" folder bin
  [ -f "$state/folder" ] || fail "no standby was started in $state"
  folder="$(cat "$state/folder")"
  bin="$(server_bin_folder)"
  as_owner "$bin/pg_ctl" -D "$folder/data" -w -t 60 promote >/dev/null ||
    fail "the standby was not promoted: $(tail -n 20 "$folder/server.log" 2>/dev/null)"
  # pg_ctl returns once the control file says so; sessions take changes once recovery has ended.
  for _ in $(seq 1 1200); do
    [ "$("$bin/psql" -X -q -At -h "$folder" -p "$port" -U "$superuser" -d "$database" \
      -c "SELECT pg_is_in_recovery()" 2>/dev/null)" = f ] && return 0
    sleep 0.05
  done
  fail "the promoted standby does not take changes: $(tail -n 20 "$folder/server.log" 2>/dev/null)"
}

run_state=""  # the state folder of `run`, removed at exit

run_with_cluster() {
  run_state="$(mktemp -d "${TMPDIR:-/tmp}/orders-postgres-state.XXXXXX")"
  trap 'stop_cluster "$run_state"; rm -rf "$run_state"' EXIT
  start_cluster "$run_state"
  local folder
  folder="$(cat "$run_state/folder")"
  export PGHOST="$folder" PGPORT="$port" PGUSER="$superuser" PGDATABASE="$database"
  export ORDERS_TEST_POSTGRES_CONNINFO_FILE="$run_state/conninfo"
  "$@"
}

case "${1:-}" in
  start)
    [ $# -eq 2 ] || fail "usage: $0 start STATE_FOLDER"
    start_cluster "$2"
    ;;
  start-standby)
    [ $# -eq 3 ] || fail "usage: $0 start-standby STATE_FOLDER PRIMARY_STATE_FOLDER"
    start_standby "$2" "$3"
    ;;
  stop)
    [ $# -eq 2 ] || fail "usage: $0 stop STATE_FOLDER"
    stop_cluster "$2"
    ;;
  restart)
    [ $# -eq 2 ] || fail "usage: $0 restart STATE_FOLDER"
    restart_cluster "$2"
    ;;
  crash)
    [ $# -eq 2 ] || fail "usage: $0 crash STATE_FOLDER"
    crash_cluster "$2"
    ;;
  kill)
    [ $# -eq 2 ] || fail "usage: $0 kill STATE_FOLDER"
    kill_cluster "$2"
    ;;
  promote)
    [ $# -eq 2 ] || fail "usage: $0 promote STATE_FOLDER"
    promote_standby "$2"
    ;;
  run)
    shift
    [ $# -ge 1 ] || fail "usage: $0 run COMMAND..."
    run_with_cluster "$@"
    ;;
  *)
    fail "usage: $0 start STATE_FOLDER | start-standby STATE_FOLDER PRIMARY_STATE_FOLDER |" \
      "promote STATE_FOLDER | stop STATE_FOLDER | restart STATE_FOLDER | crash STATE_FOLDER |" \
      "kill STATE_FOLDER | run COMMAND..."
    ;;
esac
