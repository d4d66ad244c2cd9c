#!/usr/bin/env bash
# How long a user waits for rows at the start, the end and the middle of a big table, after
# Refresh, and how long the window goes unpainted meanwhile, for the whole program on SQLite
# sample files (see places.py). Uses build/ (targets orders and make-sample-database). Options:
# --orders N,N --runs N --before PROGRAM --samples FOLDER --drag-after SECONDS --scenarios LIST.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec /usr/bin/python3 "$root/bench/places.py" "$@"
