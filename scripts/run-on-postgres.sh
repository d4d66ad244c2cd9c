#!/usr/bin/env bash
# Tries the program on a PostgreSQL server, on this machine alone: builds the program for a
# server (in build-postgres/, with ORDERS_CONNECTION_STRING naming the libpq service "orders"),
# starts a throwaway local server, writes the sample data into it with the sample-database tool,
# and runs the program on it as scripts/run.sh does. The server and its data are removed when
# the program ends.
#   scripts/run-on-postgres.sh [--orders N]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-postgres"
work="$root/run-postgres"
orders=830
if [ "${1:-}" = "--orders" ] && [ -n "${2:-}" ]; then
  orders="$2"
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--orders N]" >&2
  exit 2
fi

"$root/scripts/install-deps.sh" run server
# The program finds its server through the service "orders": host, port, user and database live
# in a service file, the password (where the server asks for one) in the user's password file.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  '-DORDERS_CONNECTION_STRING=Provider=PostgreSQL;Data Source="service=orders"' >/dev/null
cmake --build "$build" -j "$(nproc)" --target orders make-sample-database

mkdir -p "$work"
state="$(mktemp -d)"
trap '"$root/scripts/postgres-cluster.sh" stop "$state"; rm -rf "$state"' EXIT
echo "Starting a throwaway PostgreSQL server"
"$root/scripts/postgres-cluster.sh" start "$state"

# The service file for this server: the settings of its connection string, one a line.
{
  echo "[orders]"
  for setting in $(cat "$state/conninfo"); do echo "$setting"; done
} >"$work/pg_service.conf"
export PGSERVICEFILE="$work/pg_service.conf"

echo "Writing $orders sample orders to the server"
"$build/tools/sample-database/make-sample-database" --postgres "service=orders" --orders "$orders"
cd "$work"
"$root/scripts/show-program.sh" "$build/src/app/orders" "$work/screenshot.png"
