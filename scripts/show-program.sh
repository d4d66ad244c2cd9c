#!/usr/bin/env bash
# Starts PROGRAM in the working folder, on the display when there is one. Without a display it
# says so, runs the program on a virtual display (Xvfb) and saves a screenshot to SCREENSHOT.
#   show-program.sh PROGRAM SCREENSHOT
set -euo pipefail
program="$1"
screenshot="$2"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  # Not exec: a caller's clean-up at exit (such as stopping a server) must still run.
  QT_QPA_PLATFORM=xcb "$program"
  exit
fi

echo "No display is available (DISPLAY is '${DISPLAY:-}'): running on a virtual display (Xvfb)."
display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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
import -window root "$screenshot"
echo "Screenshot of the program's screen: $screenshot"
