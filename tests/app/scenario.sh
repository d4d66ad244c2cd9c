# Shared steps of the whole-program tests, sourced by each scenario script:
#   scenario-script PROGRAM SAMPLE_DATABASE_TOOL
# Each scenario runs a copy of the built program in a fresh folder on a virtual display of its
# own, with an accessibility bus, and drives it as a user would.
set -euo pipefail

# Every scenario runs inside a private session bus, which carries the accessibility bus.
if [ -z "${ORDERS_SCENARIO_SESSION:-}" ]; then
  export ORDERS_SCENARIO_SESSION=1
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi

program_source="$1"
sample_database_tool="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
program_pid=""
xvfb_pid=""
accessibility_pid=""
program_arguments=()  # the command line the program is started with
helper_pids=()        # the window manager and other helpers a scenario starts

cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$accessibility_pid" ]; then kill "$accessibility_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  # What the program said, such as a sanitizer's report, is in the folder about to be removed.
  if [ -s "$work/program-output.txt" ]; then
    echo "the program's output:" >&2
    tail -n 80 "$work/program-output.txt" >&2
  fi
  if [ -s "$work/display-output.txt" ]; then
    echo "the virtual display's output:" >&2
    tail -n 20 "$work/display-output.txt" >&2
  fi
  exit 1
}

# A virtual display of its own; the screen is 1024x768 unless a size is given. Its number is
# drawn at random from a range far above the low numbers where servers that pick their own
# (-displayfd) look: scenarios running side by side with such servers now and then found their
# display unreachable. The server refuses a number another one holds, and then another is drawn.
# It runs with -noreset: by default it resets when its last client leaves, and a client that
# connects during the reset (the first check below, then the program) is refused.
start_display() {
  for _ in $(seq 1 10); do
    start_display_numbered "$((1000 + RANDOM % 20000))" "${1:-1024x768}" && break
  done
  [ -s "$work/display-number" ] || fail "the virtual display did not start"
  export DISPLAY=":$(head -n1 "$work/display-number")"
  # The server says it is ready a moment before it takes connections.
  for _ in $(seq 1 100); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  xprop -root >/dev/null 2>&1 || fail "the virtual display $DISPLAY does not answer"
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >/dev/null 2>&1 &
  accessibility_pid=$!
}

# Starts the X server on display `number` with a screen of `size`; fails when it ends first.
start_display_numbered() {
  Xvfb ":$1" -displayfd 3 -screen 0 "$2x24" -nolisten tcp -noreset 3>"$work/display-number" \
    >"$work/display-output.txt" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/display-number" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display-number" ] && return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return 1
}

# Starts a window manager (openbox) on the display and waits until it manages the screen. It is
# started again should it end at once, as it does now and then when the display has only just
# come up.
start_window_manager() {
  for _ in 1 2 3; do
    openbox --sm-disable >"$work/window-manager-output.txt" 2>&1 &
    local pid=$!
    helper_pids+=("$pid")
    for _ in $(seq 1 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  fail "the window manager did not start: $(cat "$work/window-manager-output.txt")"
}

# Puts a copy of the program into the working folder as `name`. The copy is made under a new name
# and renamed into place: writing over the copy an earlier start ran fails with "Text file busy"
# for as long as the kernel still holds that process's text, which can outlast the wait for it.
place_program() {
  cp "$program_source" "$work/.$1.new"
  mv -f "$work/.$1.new" "$work/$1"
}

# Copies the program into the working folder as `name` and starts it there, with the command line
# in `program_arguments`; extra arguments are environment settings for the program.
start_program() {
  local name="$1"
  shift
  place_program "$name"
  cd "$work"
  env "$@" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "./$name" "${program_arguments[@]}" \
    >"$work/program-output.txt" 2>&1 &
  program_pid=$!
  program_name="$name"
}

make_sample_database() {
  "$sample_database_tool" --output "$work/Northwind.mdb" --orders "${1:-40}" >/dev/null
}

# Starts the program as `start_program orders` does and waits for its orders window.
start_orders_window() {
  start_program orders "$@"
  wait_window Form1 >/dev/null
}

# Notes the database file's checksum, for `expect_database_unchanged`.
remember_database() {
  checksum_before="$(sha256sum <"$work/Northwind.mdb")"
}

# The database file is byte for byte as `remember_database` found it; `what` names the case.
expect_database_unchanged() {
  [ "$(sha256sum <"$work/Northwind.mdb")" = "$checksum_before" ] ||
    fail "the database file changed${1:+ ($1)}"
}

# SQLite finds the database file whole.
expect_database_intact() {
  [ "$(sqlite3 "$work/Northwind.mdb" 'PRAGMA integrity_check;')" = "ok" ] ||
    fail "the database file is damaged"
}

# Waits for the window `name` and prints the texts it shows.
wait_window() {
  /usr/bin/python3 "$here/desktop.py" wait-window "$program_name" "$1" ||
    fail "window '$1' did not appear; on screen: $(showing_windows | tr '\n' ',')"
}

showing_windows() {
  /usr/bin/python3 "$here/desktop.py" showing "$program_name"
}

expect_showing() {
  local actual
  actual="$(showing_windows | tr '\n' ',')"
  [ "$actual" = "$1" ] || fail "windows on screen: '$actual', expected '$1'"
}

# Presses a key in the window `name`, as the user would with that window active.
press_key() {
  local window
  window="$(xdotool search --onlyvisible --name "^$1\$" | head -n1)"
  [ -n "$window" ] || fail "no window '$1' to press $2 in"
  xdotool windowfocus --sync "$window" key "$2"
}

# Asks the window `name` to close, as its close box does; the request is repeated while the
# window stays on screen.
close_window() {
  for _ in 1 2 3; do
    window_on_screen "$1" || return 0
    /usr/bin/python3 "$here/desktop.py" close "$1" 2>/dev/null ||
      { window_on_screen "$1" && fail "could not close '$1'"; }
    for _ in $(seq 1 50); do
      window_on_screen "$1" || return 0
      sleep 0.1
    done
  done
}

window_on_screen() {
  kill -0 "$program_pid" 2>/dev/null && xdotool search --onlyvisible --name "^$1\$" >/dev/null
}

# Waits for the program to end and checks its exit code.
expect_exit_code() {
  for _ in $(seq 1 300); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" = "$1" ] || fail "exit code $code, expected $1; output: $(cat "$work/program-output.txt")"
}

# The program wrote a line to its standard error that starts with its name, ": " and `start`, and
# holds `part`.
expect_error_line() {
  local line
  while IFS= read -r line; do
    case "$line" in
      "$program_name: $1"*"$2"*) return 0 ;;
    esac
  done <"$work/program-output.txt"
  fail "no line '$program_name: $1...$2...' on standard error"
}

expect_contains() {
  case "$1" in
    *"$2"*) ;;
    *) fail "'$1' does not contain '$2'" ;;
  esac
}

# The start-up error path: exactly one error box, captioned `caption` and naming `text`, before
# any other window; after OK the orders window alone; closing it ends the program normally.
expect_error_box_then_orders_window() {
  local caption="$1" text
  text="$(wait_window "$caption")"
  expect_contains "$text" "$2"
  expect_showing "$caption,"
  press_key "$caption" Return

  wait_window Form1 >/dev/null
  expect_showing "Form1,"
  close_window Form1
  expect_exit_code 0
}

# Closes the order-details window, which leaves the orders window alone on screen, and then the
# orders window, which ends the program normally.
close_details_then_orders_window() {
  close_window Form2
  for _ in $(seq 1 50); do
    [ "$(showing_windows | tr '\n' ',')" = "Form1," ] && break
    sleep 0.1
  done
  expect_showing "Form1,"
  close_window Form1
  expect_exit_code 0
}
