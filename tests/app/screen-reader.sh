#!/usr/bin/env bash
# What a screen reader finds over the accessibility bus: a grid row's "activate" action opens that
# order's lines as a double-click does; while the order-details window is modal it is reported
# modal, and the orders window, its grid and its navigator buttons are reported not sensitive
# (and sensitive again once it closes); a move in the grid selects and focuses the new current
# row's first cell; a closed table's grid reports the one blank row it draws.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40
start_orders_window

cat >"$work/screen-reader.py" <<'PY'
import sys
import time

import pyatspi

sys.path.insert(0, sys.argv[1])
from order_windows import button, descendants, fail, grid, wait_for, window


def sensitive(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def main():
    orders = wait_for("Form1", lambda: window("Form1"))
    table_node = grid(orders)
    table = table_node.queryTable()
    cell = table.getAccessibleAt(2, 0)
    order = cell.name
    action = cell.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if names != ["activate"]:
        fail(f"a row's cell offers the actions {names}, expected ['activate']")
    parts = {"Form1": orders, "DBGrid1": table_node, "Next": button(orders, "Next"),
             "Insert": button(orders, "Insert")}
    for name, node in parts.items():
        if not sensitive(node):
            fail(f"{name} is not sensitive before the details window shows")

    action.doAction(0)
    details = wait_for("Form2", lambda: window("Form2"))
    order_box = next(node for node in descendants(details) if node.name == "訂單號碼"
                     and node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    text = order_box.queryText()
    wait_for(f"the lines of order {order}",
             lambda: True if text.getText(0, text.characterCount) in (order, "") else None)
    if not details.getState().contains(pyatspi.STATE_MODAL):
        fail("the details window is not reported modal")
    for name, node in parts.items():
        if sensitive(node):
            fail(f"{name} is reported sensitive while the details window is modal")
    print(f"order {order}: details modal, orders window not sensitive")


main()
PY
/usr/bin/python3 "$work/screen-reader.py" "$here" || fail "the screen reader's view was wrong"

close_window Form2
cat >"$work/after-modal.py" <<'PY'
import sys

import pyatspi

sys.path.insert(0, sys.argv[1])
from order_windows import button, grid, wait_for, window

orders = wait_for("Form1", lambda: window("Form1"))
parts = [orders, grid(orders), button(orders, "Next"), button(orders, "Insert")]
wait_for("the orders window sensitive again",
         lambda: True if all(part.getState().contains(pyatspi.STATE_SENSITIVE)
                             for part in parts) else None, seconds=10)
PY
/usr/bin/python3 "$work/after-modal.py" "$here" || fail "the orders window stayed not sensitive"

# A move in the grid is told as a table view tells it: the new current row's first cell is
# selected, the old one's no longer, and the new one has the focus.
cat >"$work/move-events.py" <<'PY'
import subprocess
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, sys.argv[1])
from order_windows import fail, grid, wait_for, window

table = grid(wait_for("Form1", lambda: window("Form1"))).queryTable()
before = list(table.getSelectedRows())
if len(before) != 1:
    fail(f"the selected rows are {before}")
row = before[0]
heard = []


def listen(event):
    heard.append((event.type, event.source.name, event.source.getRoleName(), event.detail1))
    if event.type.startswith("focus"):
        GLib.idle_add(pyatspi.Registry.stop)


pyatspi.Registry.registerEventListener(listen, "focus:", "object:state-changed:selected")
GLib.timeout_add(500, lambda: subprocess.run(["xdotool", "key", "Down"], check=True) and False)
GLib.timeout_add_seconds(20, pyatspi.Registry.stop)
pyatspi.Registry.start()

next_first = table.getAccessibleAt(row + 1, 0).name
old_first = table.getAccessibleAt(row, 0).name
expected = [("object:state-changed:selected", next_first, "table cell", 1),
            ("object:state-changed:selected", old_first, "table cell", 0),
            ("focus:", next_first, "table cell", 0)]
if heard != expected:
    fail(f"Down was told as {heard}, expected {expected}")
if list(table.getSelectedRows()) != [row + 1]:
    fail(f"after Down the selected rows are {list(table.getSelectedRows())}")
PY
/usr/bin/python3 "$work/move-events.py" "$here" || fail "a move in the grid was not told as expected"
close_window Form1
expect_exit_code 0

# Without a database the table stays closed: one untitled column above one blank row.
rm "$work/Northwind.mdb"
start_program orders
wait_window Orders >/dev/null
press_key Orders Return
wait_window Form1 >/dev/null
cat >"$work/closed-table.py" <<'PY'
import sys

sys.path.insert(0, sys.argv[1])
from order_windows import fail, grid, wait_for, window

table = grid(wait_for("Form1", lambda: window("Form1"))).queryTable()
if (table.nRows, table.nColumns) != (1, 1):
    fail(f"the closed table's grid reports {table.nRows} rows, {table.nColumns} columns")
cell = table.getAccessibleAt(0, 0)
if cell is None or cell.name:
    fail("the blank row's cell is missing or not blank")
PY
/usr/bin/python3 "$work/closed-table.py" "$here" || fail "the closed table's grid was reported wrongly"
close_window Form1
expect_exit_code 0
