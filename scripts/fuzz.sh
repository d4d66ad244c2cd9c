#!/usr/bin/env bash
# Runs each fuzz target of the sanitizer build from its seed corpus for a bounded time. A crash, a
# leak, a sanitizer report or a broken property fails the run and leaves the input that did it in
# build-sanitize/fuzz/<target>/, beside that target's log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
seconds="${ORDERS_FUZZ_SECONDS:-30}"
# A fixed seed makes a failure in CI come back on the next run and on any machine; 0 draws one.
seed="${ORDERS_FUZZ_SEED:-1}"
targets=(fuzz-connection-string fuzz-parameter-markers fuzz-window-definition fuzz-stored-values
  fuzz-field-text fuzz-server-values)
"$root/scripts/build-sanitized.sh" "${targets[@]}"
source "$root/scripts/sanitizer-options.sh"

status=0
for name in "${targets[@]}"; do
  target="$build/tests/fuzz/$name"
  work="$build/fuzz/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  echo "== fuzzing $name for $seconds s"
  # New inputs go to the work corpus; the checked-in seeds stay as they are.
  if "$target" -max_total_time="$seconds" -seed="$seed" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "$root/tests/fuzz/corpus/$name" >"$work/log.txt" 2>&1; then
    grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units)' "$work/log.txt"
  else
    tail -n 60 "$work/log.txt"
    echo "$name FAILED: log and input in $work"
    status=1
  fi
done
exit "$status"
