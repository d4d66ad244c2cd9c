#!/usr/bin/env bash
# The whole program's open of a million orders against a bare SQLite loop, as a user feels it
# (see whole_program_open.py). Uses what scripts/build.sh built; options: --orders N --runs N.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec /usr/bin/python3 "$root/bench/whole_program_open.py" "$root/build/src/app/orders" \
  "$root/build/bench/orders-bench" "$root/build/tools/sample-database/make-sample-database" "$@"
