#!/usr/bin/env bash
# The run command: installs what is missing, builds, makes a sample database in run/ when there
# is none, and starts the program there. Without a display it runs the program on a virtual one
# (Xvfb) and saves a screenshot of its window.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/build/src/app/orders"
work="$root/run"

"$root/scripts/build.sh"

mkdir -p "$work"
if [ ! -f "$work/Northwind.mdb" ]; then
  echo "Making a sample database: $work/Northwind.mdb"
  "$root/build/tools/sample-database/make-sample-database" --output "$work/Northwind.mdb"
fi
cd "$work"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec env QT_QPA_PLATFORM=xcb "$program"
fi

echo "No display is available (DISPLAY is '${DISPLAY:-}'): running on a virtual display (Xvfb)."
display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true  # let it end before its display goes away
  fi
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
if timeout 30 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null; then
  sleep 1  # let the window paint its contents
else
  echo "The orders window did not appear within 30 seconds; the screenshot shows what did."
fi
import -window root "$work/screenshot.png"
echo "Screenshot of the program's screen: $work/screenshot.png"
