#!/usr/bin/env bash
# The program takes no command line: whatever arguments it is given, it starts as it does without
# any, with the orders window on the display of its environment at the same place and size, and
# ends normally when that window is closed.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 20

# The orders window's place and size on screen, once it shows.
orders_window_geometry() {
  local window=""
  for _ in $(seq 1 300); do
    window="$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)" || true
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] ||
    fail "no orders window on the display with arguments '${program_arguments[*]}'; output: $(cat "$work/program-output.txt")"
  xdotool getwindowgeometry "$window" | tail -n +2 | tr -s ' \n' ' '
}

# Runs the program with the given command line into `geometry`.
run_with_arguments() {
  program_arguments=("$@")
  start_program orders
  geometry="$(orders_window_geometry)" || fail "the orders window did not show"
  close_window Form1
  expect_exit_code 0
}

run_with_arguments
plain="$geometry"

# Each case: a name, then the command line.
cases=(
  "another platform|-platform offscreen"
  "a platform that does not exist|-platform nonexistent"
  "a display that does not exist|-display :9999"
  "a window geometry|-qwindowgeometry 200x100+10+10"
  "a window title|-qwindowtitle Other"
  "a database file name|Other.mdb"
)
for case in "${cases[@]}"; do
  name="${case%%|*}"
  read -r -a arguments <<<"${case#*|}"
  echo "case: $name"
  run_with_arguments "${arguments[@]}"
  [ "$geometry" = "$plain" ] || fail "$name: the orders window is at '$geometry', without arguments at '$plain'"
done
