#!/usr/bin/env bash
# What Orca, the screen reader, says as a user goes through the program: focus on the grid
# announces a table of every order; Down, Right (the next order) and Up speak the new current
# order's values; the order-details window is announced as a dialog, and its edit boxes by their
# labels. Orca runs with a home and settings of its own and no speech server: what it says is read
# from its debug file.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40

# Orca is started before the program, as on a desktop where it is on, so that it hears the
# program's first window and focus.
start_screen_reader() {
  local home="$work/orca-home"
  mkdir -p "$home/.config/speech-dispatcher" "$home/runtime" "$work/orca-settings"
  chmod 700 "$home/runtime"
  # Orca would start a speech server to speak through; with none it only logs what it says.
  echo "DisableAutoSpawn" >"$home/.config/speech-dispatcher/speechd.conf"
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
    /usr/bin/python3 "$here/orca_session.py" --user-prefs "$work/orca-settings" \
    --debug-file "$work/orca-debug.txt" >"$work/orca-output.txt" 2>&1 &
  helper_pids+=($!)
  /usr/bin/python3 -c "
import sys
sys.path.insert(0, sys.argv[1])
from spoken import Speech
Speech(sys.argv[2]).wait_for('that it is on', ['Screen reader on'])
" "$here" "$work/orca-debug.txt" || fail "Orca did not start: $(tail -n 20 "$work/orca-output.txt")"
}

start_screen_reader
start_orders_window

cat >"$work/speech.py" <<'PY'
import subprocess
import sys

import pyatspi

sys.path.insert(0, sys.argv[1])
from order_windows import fail, grid, wait_for, window
from spoken import Speech

ORDERS = 40
speech = Speech(sys.argv[2])


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


def showing_values(table, row):
    """The values of a row as Orca reads them: the cells on screen that show something."""
    values = []
    for column in range(table.nColumns):
        cell = table.getAccessibleAt(row, column)
        if cell.getState().contains(pyatspi.STATE_SHOWING) and cell.name:
            values.append(cell.name)
    return values


orders = wait_for("Form1", lambda: window("Form1"))
table_node = grid(orders)
table = table_node.queryTable()
speech.wait_for("the orders window", ["Form1 frame"])
speech.wait_for("the grid as a table of every order",
                ["Orders", f"table with {ORDERS} rows 14 columns"])

for key, row in (("Down", 1), ("Right", 2), ("Up", 1)):
    press(key)
    values = showing_values(table, row)
    if len(values) < 2:
        fail(f"order {row + 1} shows {values} on screen")
    speech.wait_for(f"the values of order {row + 1} after {key}", values)
    if list(table.getSelectedRows()) != [row]:
        fail(f"after {key} the selected rows are {list(table.getSelectedRows())}, not [{row}]")

# A row's action, as a screen reader's user opens it: Orca hears a click a moment after it is
# made, and when the details window is active by then it takes the window as known and goes on
# to its first box.
table.getAccessibleAt(1, 1).queryAction().doAction(0)
details = wait_for("Form2", lambda: window("Form2"))
speech.wait_for("the details window as a dialog", ["Form2 dialog"])
if details.getRole() != pyatspi.ROLE_DIALOG or not details.getState().contains(pyatspi.STATE_MODAL):
    fail(f"the details window is a {details.getRoleName()}, not a modal dialog")
speech.wait_for("the first edit box by its label", ["訂單號碼 read only text"])
press("Tab")
speech.wait_for("the next edit box by its label", ["產品編號 read only text"])
print("Orca read the grid's moves, the dialog and its boxes")
PY
/usr/bin/python3 "$work/speech.py" "$here" "$work/orca-debug.txt" ||
  fail "Orca did not say what the windows show"

close_window Form2
close_window Form1
expect_exit_code 0
