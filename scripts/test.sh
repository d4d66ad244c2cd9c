#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test; then builds everything
# again with clang and the sanitizers, runs the whole suite there, and runs each fuzz target for a
# bounded time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Runs a part of the run and says how long it took.
part() {
  local name="$1" start="$SECONDS"
  shift
  "$@"
  echo "== $name took $((SECONDS - start)) s"
}

suite() {
  cd "$root/build"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ctest --output-on-failure -j "$(nproc)" -LE stress
}

# Processes killed while they write, two writers on the same rows, and a client writing while
# the server fails, on each engine: their counts go to the log.
stress() {
  cd "$root/build"
  ctest --output-on-failure --verbose -L stress
}

part "g++ build" "$root/scripts/build.sh"
part "test suite" suite
part "kill, two-writer and fault tests" stress
part "clang build with the sanitizers" "$root/scripts/build-sanitized.sh"
part "test suite under the sanitizers" "$root/scripts/test-sanitized.sh"
part "fuzzing" "$root/scripts/fuzz.sh"
