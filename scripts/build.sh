#!/usr/bin/env bash
# Configures build/ and builds into it (shared by the run and test commands):
#   build.sh        everything, after installing every package the tests need
#   build.sh run    only the program and the sample tool, after installing what those need
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=()
if [ "${1:-}" = "run" ]; then
  "$root/scripts/install-deps.sh" run
  targets=(--target orders make-sample-database)
else
  "$root/scripts/install-deps.sh" test
fi
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
