#!/usr/bin/env bash
# How much a screen reader's reading of the orders grid costs the program, at two table sizes:
#   bench/screen-reader-queries.sh [ORDERS...]      (default: 8 and 1000000)
# Each size gets a sample database of its own and the built program on a virtual display of its
# own with an accessibility bus; bench/screen_reader_queries.py asks the same queries of each.
set -euo pipefail
if [ -z "${ORDERS_BENCH_SESSION:-}" ]; then
  export ORDERS_BENCH_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/build/src/app/orders"
tool="$root/build/tools/sample-database/make-sample-database"
[ -x "$program" ] && [ -x "$tool" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(8 1000000)

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >/dev/null 2>&1 &
pids+=($!)

for orders in "${sizes[@]}"; do
  folder="$work/$orders"
  mkdir -p "$folder"
  "$tool" --output "$folder/Northwind.mdb" --orders "$orders" >/dev/null
  (cd "$folder" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" \
    >/dev/null 2>&1) &
  program_pid=$!
  pids+=("$program_pid")
  /usr/bin/python3 "$root/bench/screen_reader_queries.py" "$program_pid" "${REPEATS:-50}" \
    >"$work/figures-$orders"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
done

# One line per query, the sizes side by side: the program's processor time and the wall time,
# in milliseconds per query.
printf '%-42s' "query"
for orders in "${sizes[@]}"; do printf '%26s' "$orders orders: cpu, wall"; done
echo
while IFS='|' read -r when query _; do
  printf '%-42s' "$when: $query"
  for orders in "${sizes[@]}"; do
    grep -F "$when|$query|" "$work/figures-$orders" | awk -F'|' '{ printf "%17.1f, %7.1f", $3, $4 }'
  done
  echo
done <"$work/figures-${sizes[0]}"
