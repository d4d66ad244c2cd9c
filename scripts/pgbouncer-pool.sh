#!/usr/bin/env bash
# A PgBouncer in transaction mode in front of the throwaway server of postgres-cluster.sh, as a team
# shares one with other programs: between transactions a server connection goes to whichever
# client asks next. Each login has one server connection (default_pool_size = 1), so that all the
# clients of a login run on the same one in turn. On this machine only, reached through a Unix
# socket in a private temporary folder (no TCP port at all).
#
#   pgbouncer-pool.sh start STATE_FOLDER SERVER_STATE_FOLDER
#                                  starts one in front of the server started in SERVER_STATE_FOLDER
#                                  and writes STATE_FOLDER/conninfo, a libpq connection string for
#                                  the server's database through it, without a user
#   pgbouncer-pool.sh stop STATE_FOLDER
#                                  stops it and removes its folder
#
# Clients log in without a password (the folder is private to the user that owns the pool); the
# pool logs in to the server as the same login over the server's socket, where the server trusts
# it, and learns of logins other than the superuser from the server, through the superuser
# (auth_user). Run as root, it runs as the `postgres` system user, as the server does: PgBouncer
# refuses to run as root.
set -euo pipefail

port=6432  # only names the socket file; the folder is private, so no other pool shares it

fail() {
  echo "pgbouncer-pool: $*" >&2
  exit 1
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# The value of KEYWORD in a plain "keyword=value ..." connection string.
setting_of() {
  local conninfo="$1" keyword="$2"
  sed -n "s/.*\(^\| \)$keyword=\([^ ]*\).*/\2/p" <<<"$conninfo"
}

start_pool() {
  local state="$1" server_state="$2" folder server host server_port superuser database
  command -v pgbouncer >/dev/null || fail "pgbouncer is missing (package pgbouncer)"
  [ -f "$server_state/conninfo" ] || fail "no server was started in $server_state"
  server="$(cat "$server_state/conninfo")"
  host="$(setting_of "$server" host)"
  server_port="$(setting_of "$server" port)"
  superuser="$(setting_of "$server" user)"
  database="$(setting_of "$server" dbname)"
  mkdir -p "$state"
  [ -f "$state/folder" ] && stop_pool "$state"  # one left behind by an interrupted run

  folder="$(mktemp -d "${TMPDIR:-/tmp}/orders-pgbouncer.XXXXXX")"
  echo "$folder" >"$state/folder"
  echo "\"$superuser\" \"\"" >"$folder/users.txt"
  cat >"$folder/pgbouncer.ini" <<EOF
[databases]
$database = host=$host port=$server_port dbname=$database

[pgbouncer]
listen_addr =
unix_socket_dir = $folder
listen_port = $port
auth_type = trust
auth_file = $folder/users.txt
auth_user = $superuser
pool_mode = transaction
default_pool_size = 1
logfile = $folder/pgbouncer.log
pidfile = $folder/pgbouncer.pid
EOF
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "the system user 'postgres' is missing (package postgresql)"
    chown -R postgres: "$folder"
  fi
  chmod 700 "$folder"
  as_owner pgbouncer -d -q "$folder/pgbouncer.ini" ||
    fail "pgbouncer did not start: $(cat "$folder/pgbouncer.log" 2>/dev/null)"
  for _ in $(seq 1 200); do
    [ -S "$folder/.s.PGSQL.$port" ] && [ -s "$folder/pgbouncer.pid" ] && break
    sleep 0.05
  done
  [ -S "$folder/.s.PGSQL.$port" ] ||
    fail "pgbouncer does not listen: $(cat "$folder/pgbouncer.log" 2>/dev/null)"
  echo "host=$folder port=$port dbname=$database" >"$state/conninfo"
}

stop_pool() {
  local state="$1" folder pid
  [ -f "$state/folder" ] || return 0
  folder="$(cat "$state/folder")"
  pid="$(cat "$folder/pgbouncer.pid" 2>/dev/null || true)"
  if [[ "$pid" =~ ^[1-9][0-9]*$ ]] && kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  case "$folder" in
    */orders-pgbouncer.*) rm -rf "$folder" ;;
  esac
  rm -f "$state/folder" "$state/conninfo"
}

case "${1:-}" in
  start)
    [ $# -eq 3 ] || fail "usage: $0 start STATE_FOLDER SERVER_STATE_FOLDER"
    start_pool "$2" "$3"
    ;;
  stop)
    [ $# -eq 2 ] || fail "usage: $0 stop STATE_FOLDER"
    stop_pool "$2"
    ;;
  *)
    fail "usage: $0 start STATE_FOLDER SERVER_STATE_FOLDER | stop STATE_FOLDER"
    ;;
esac
