#!/usr/bin/env bash
# Runs the built suite (the tests of the test command, then the kill, two-writer and fault tests)
# again and again while every processor it may use is kept busy, to find the tests that fail only
# on a loaded machine such as a CI runner. Every run goes on to the end; the failures of each are
# listed at the end, so that one run shows every flaky test.
#
#   test-under-load.sh [RUNS]              RUNS defaults to 10; build/ must be built
#                                          (scripts/build.sh)
#   test-under-load.sh --sanitized [RUNS]  the suite of the sanitizer build instead, without the
#                                          kill, two-writer and fault tests (as the test command
#                                          runs it; build-sanitize/ must be built)
#
# The load is one busy loop per processor the script may run on, at the suite's own priority:
# start it under `taskset -c 0-1` to play a two-processor runner.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitized=""
if [ "${1:-}" = "--sanitized" ]; then
  sanitized=1
  shift
fi
runs="${1:-10}"
processors="$(nproc)"
log_folder="$(mktemp -d "${TMPDIR:-/tmp}/orders-under-load.XXXXXX")"

burner_pids=()
stop_burners() {
  for pid in "${burner_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_burners EXIT
for _ in $(seq 1 "$processors"); do
  bash -c 'while :; do :; done' &
  burner_pids+=($!)
done

if [ -n "$sanitized" ]; then
  source "$root/scripts/sanitizer-options.sh"
  cd "$root/build-sanitize"
else
  cd "$root/build"
fi
failed_runs=0
for run in $(seq 1 "$runs"); do
  start="$SECONDS"
  status=passed
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ctest --output-on-failure -j "$processors" \
    -LE stress >"$log_folder/suite-$run.log" 2>&1 || status=failed
  if [ -z "$sanitized" ]; then
    ctest --output-on-failure -L stress >"$log_folder/stress-$run.log" 2>&1 || status=failed
  fi
  echo "run $run of $runs: $status in $((SECONDS - start)) s"
  if [ "$status" = failed ]; then
    failed_runs=$((failed_runs + 1))
    grep -h -E "^\s+[0-9]+ - " "$log_folder"/*-"$run.log" || true
  fi
done
echo "$failed_runs of $runs runs failed, with $processors busy loops on $processors processors;" \
  "logs in $log_folder"
[ "$failed_runs" = 0 ]
