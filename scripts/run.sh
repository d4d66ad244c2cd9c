#!/usr/bin/env bash
# The run command: installs what is missing for the program alone, builds the program and the
# sample tool, makes a sample database in run/ when there is none, and starts the program there.
# Without a display it runs the program on a virtual one (Xvfb) and saves a screenshot of its
# window.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/build/src/app/orders"
work="$root/run"

"$root/scripts/build.sh" run

mkdir -p "$work"
if [ ! -f "$work/Northwind.mdb" ]; then
  echo "Making a sample database: $work/Northwind.mdb"
  "$root/build/tools/sample-database/make-sample-database" --output "$work/Northwind.mdb"
fi
cd "$work"

exec "$root/scripts/show-program.sh" "$program" "$work/screenshot.png"
