#!/usr/bin/env bash
# Runs the server benchmarks on a throwaway local PostgreSQL server (started here, removed at the
# end): the bare libpq loop and this program's open of the orders table, side by side in one run.
# The sample orders are written to the server first, which takes a little while.
#   bench/open-on-server.sh [BENCHMARK OPTIONS...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="$root/build/bench/orders-bench"
[ -x "$bench" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
exec "$root/scripts/postgres-cluster.sh" run bash -c \
  'ORDERS_BENCH_POSTGRES="$(cat "$ORDERS_TEST_POSTGRES_CONNINFO_FILE")" exec "$0" \
     --benchmark_filter="Libpq|Server" "$@"' "$bench" "$@"
