#!/usr/bin/env bash
# A double-click on an order in the orders window shows that order's lines in the order-details
# window: each line the window steps through is compared with the database file. Closing both
# windows ends the program normally and leaves the file as it was.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40
remember_database
start_orders_window

# Reads the windows through the accessibility bus, clicks with xdotool as a user does, and reads
# the database file with a connection of its own.
cat >"$work/drill-down.py" <<'PY'
import sqlite3
import sys
import time

import pyatspi

sys.path.insert(0, sys.argv[2])
from order_windows import box_texts, button, click, enabled, fail, grid, shows_line, wait_for, window

LINES_SELECT = 'SELECT * FROM "訂貨明細" WHERE "訂單號碼" = ?'


def main(database_path):
    database = sqlite3.connect(f"file:{database_path}?mode=ro", uri=True)
    orders = wait_for("Form1", lambda: window("Form1"))
    table = grid(orders).queryTable()
    # An order with several lines, away from the first row, so that the first press of the
    # double-click has to make it current.
    for row in range(2, min(table.nRows, 12)):
        cell = table.getAccessibleAt(row, 0)
        order = int(cell.name)
        lines = database.execute(LINES_SELECT, (order,)).fetchall()
        if len(lines) >= 2:
            break
    else:
        fail("no order with several lines among the first rows")
    database.close()

    click(cell, count=2)
    details = wait_for("Form2", lambda: window("Form2"))
    if not orders.getState().contains(pyatspi.STATE_SHOWING):
        fail("the orders window is no longer shown")
    next_button = button(details, "Next")
    for number, line in enumerate(lines, start=1):
        wait_for(f"line {number}", lambda: True if shows_line(details, line) else None, seconds=5)
        print(f"order {order}, line {number}: {box_texts(details)}")
        if number < len(lines):
            click(next_button)
    click(next_button)
    time.sleep(0.3)
    if enabled(next_button):
        fail("Next is still enabled after the last line")
    if not shows_line(details, lines[-1]):
        fail(f"Next past the last line changed the boxes to {box_texts(details)}")


main(sys.argv[1])
PY
/usr/bin/python3 "$work/drill-down.py" "$work/Northwind.mdb" "$here" || fail "the order-details window did not show the order's lines"

close_details_then_orders_window
expect_database_unchanged
