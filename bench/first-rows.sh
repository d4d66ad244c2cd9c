#!/usr/bin/env bash
# The first rows painted, the last row, the memory held and Refresh, for the whole program on
# SQLite, on a throwaway local PostgreSQL server and over a slow link to it, against bare loops
# (see first_rows.py). Uses build/ (targets orders, orders-bench, make-sample-database) and the
# server build in build-postgres/ (target orders; see scripts/run-on-postgres.sh); the slow link
# needs root. Options: --orders N,N --server-orders N --slow-orders N --runs N --before PROGRAM
# --before-server PROGRAM --no-server --no-slow-link --delay-ms MS --rate-mbit R.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec /usr/bin/python3 "$root/bench/first_rows.py" "$@"
