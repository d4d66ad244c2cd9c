#!/usr/bin/env bash
# Under a window manager (openbox) on a 1280x1024 screen, each window's stored Width and Height
# are its outer size, frame and title bar included, and its first showing centres that outer
# size: the orders window's frame is 696x480 at (292, 272), the order-details window's 344x242 at
# (468, 391). Each frame shows at that place and size from the moment it is mapped. A later
# showing of the order-details window keeps its place and size.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display 1280x1024
start_window_manager
/usr/bin/python3 "$here/desktop.py" watch-frames "$work/frames.log" &
helper_pids+=($!)
for _ in $(seq 1 50); do
  [ -s "$work/frames.log" ] && break
  sleep 0.1
done
[ -s "$work/frames.log" ] || fail "the frame watcher did not start"
make_sample_database 20
start_program orders

expect_frame() {
  local name="$1" expected="$2" actual
  wait_window "$name" >/dev/null
  actual="$(/usr/bin/python3 "$here/desktop.py" frame "$name" "$work/frames.log")" ||
    fail "$name: $actual"
  [ "$actual" = "$expected" ] || fail "$name's frame is at '$actual', expected '$expected'"
}

expect_frame Form1 "292 272 696 480"

read -r grid_x grid_y _ _ _ < <(/usr/bin/python3 "$here/desktop.py" grid orders Form1) ||
  fail "no grid in the orders window"
open_details() {
  xdotool mousemove "$((grid_x + 60))" "$((grid_y + 30))" click --repeat 2 --delay 80 1
}
open_details
expect_frame Form2 "468 391 344 242"
close_window Form2

open_details
expect_frame Form2 "468 391 344 242"
close_window Form2
close_window Form1
expect_exit_code 0
