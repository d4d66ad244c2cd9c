#!/usr/bin/env bash
# On Wayland (weston, headless, started here), the program's windows have the client areas they
# have on an X desktop (Xvfb with openbox), side by side: the orders window's and the modal
# order-details window's, so that neither shows scroll bars for its client area (which would cut
# the navigator bar's last button).
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display 1280x1024
start_window_manager
make_sample_database 20

cat >"$work/sizes.py" <<'PY'
import sys

import pyatspi

sys.path.insert(0, sys.argv[1])
from order_windows import descendants, fail, grid, wait_for, window


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def client_scroll_bars(form):
    """The scroll bars of the window's client area, which are not a grid's own."""
    tables = [node for node in descendants(form) if node.getRole() == pyatspi.ROLE_TABLE]
    return [node for node in descendants(form)
            if node.getRole() == pyatspi.ROLE_SCROLL_BAR
            and node.getState().contains(pyatspi.STATE_SHOWING)
            and not any(node.parent == table for table in tables)]


def describe(name, form):
    area = extents(form)
    print(f"{name} {area.width}x{area.height} scroll-bars={len(client_scroll_bars(form))}")


orders = wait_for("Form1", lambda: window("Form1"))
describe("Form1", orders)
grid(orders).queryTable().getAccessibleAt(1, 0).queryAction().doAction(0)
details = wait_for("Form2", lambda: window("Form2"))
if not details.getState().contains(pyatspi.STATE_MODAL):
    fail("the details window is not modal")
describe("Form2", details)
PY

# The program on the X desktop.
start_orders_window
/usr/bin/python3 "$work/sizes.py" "$here" >"$work/sizes-x.txt" || fail "could not read the sizes on X"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

# The same program on weston, on its own socket in a runtime folder of its own.
runtime="$work/wayland-runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=orders-test \
  --width=1280 --height=1024 --idle-time=0 >"$work/weston-output.txt" 2>&1 &
helper_pids+=($!)
for _ in $(seq 1 100); do
  [ -S "$runtime/orders-test" ] && break
  sleep 0.1
done
[ -S "$runtime/orders-test" ] || fail "weston did not start: $(tail -n 20 "$work/weston-output.txt")"
cd "$work"
env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=orders-test QT_QPA_PLATFORM=wayland \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ./orders >"$work/program-output.txt" 2>&1 &
program_pid=$!
/usr/bin/python3 "$work/sizes.py" "$here" >"$work/sizes-wayland.txt" ||
  fail "could not read the sizes on Wayland"

paste "$work/sizes-x.txt" "$work/sizes-wayland.txt" | sed 's/^/X | Wayland: /'
[ "$(grep -c ' scroll-bars=0$' "$work/sizes-x.txt")" = 2 ] ||
  fail "on X the windows show scroll bars: $(tr '\n' ';' <"$work/sizes-x.txt")"
[ "$(cat "$work/sizes-wayland.txt")" = "$(cat "$work/sizes-x.txt")" ] ||
  fail "on Wayland the windows are $(tr '\n' ';' <"$work/sizes-wayland.txt"), on X $(tr '\n' ';' <"$work/sizes-x.txt")"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
