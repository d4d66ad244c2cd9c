#!/usr/bin/env bash
# Started where there is no display, the program says so in one line on standard error and ends
# with exit code 1, where the toolkit alone would abort the process.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
place_program orders
cd "$work"

# Runs the program with the environment settings given and no display of any kind; prints what it
# wrote and its exit code.
run_without_display() {
  local code=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" ./orders \
    >"$work/output.txt" 2>&1 </dev/null || code=$?
  echo "$code"
}

expect_one_line_and_exit_code_1() {
  local name="$1" expected="$2" code
  shift 2
  code="$(run_without_display "$@")"
  [ "$code" = 1 ] || fail "$name: exit code $code, expected 1; output: $(cat "$work/output.txt")"
  [ "$(cat "$work/output.txt")" = "$expected" ] ||
    fail "$name: wrote '$(cat "$work/output.txt")', expected '$expected'"
}

expect_one_line_and_exit_code_1 "no platform named, no display" \
  "orders: no display is available (DISPLAY is not set); start it from a desktop session"
expect_one_line_and_exit_code_1 "X11 named, no display" \
  "orders: no display is available (DISPLAY is not set); start it from a desktop session" \
  QT_QPA_PLATFORM=xcb
expect_one_line_and_exit_code_1 "a display nobody serves" \
  "orders: no display is available (cannot open display \":29999\"); start it from a desktop session" \
  DISPLAY=:29999
expect_one_line_and_exit_code_1 "Wayland named, no compositor" \
  "orders: no display is available (WAYLAND_DISPLAY is not set); start it from a desktop session" \
  QT_QPA_PLATFORM=wayland
