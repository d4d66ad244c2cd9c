#!/usr/bin/env bash
# The program built for a database server, on the throwaway test server: a double-click on an
# order shows that order's lines as the server holds them, and a line edited and posted in the
# order-details window is in the server afterwards. Closing both windows ends the program normally.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/server-scenario.sh"
start_display
make_server_database 40
start_program orders "PGSERVICEFILE=$PGSERVICEFILE"
for _ in $(seq 1 300); do
  [ -n "$(showing_windows)" ] && break
  sleep 0.1
done
# A message box instead of the orders window: the program could not reach the server or read it.
first_window="$(showing_windows | head -n1)"
if [ "$first_window" != "Form1" ]; then
  fail "the orders window did not appear; '$first_window' shows: $(wait_window "$first_window")"
fi

cat >"$work/server-drill-down.py" <<'PY'
import subprocess
import sys

import pyatspi

sys.path.insert(0, sys.argv[1])
from order_windows import (box_texts, boxes, button, click, enabled, fail, grid, shows_line,
                           type_into, wait_for, window)

LINES_SELECT = ('SELECT "訂單號碼", "產品編號", "單價", "數量", "折扣"::float8 FROM "訂貨明細" '
                'WHERE "訂單號碼" = {} ORDER BY "產品編號"')


def server_rows(sql):
    """Rows as the server holds them, read with a connection of its own; None for null."""
    output = subprocess.run(["psql", "-X", "-A", "-t", "-q", "-F", "\t", "-P", "null=<null>",
                             "service=orders-test", "-c", sql],
                            check=True, capture_output=True, text=True).stdout
    return [[None if cell == "<null>" else cell for cell in line.split("\t")]
            for line in output.splitlines() if line]


def main():
    orders = wait_for("Form1", lambda: window("Form1"))
    table = grid(orders).queryTable()
    # An order with several lines, away from the first row, so that the first press of the
    # double-click has to make it current.
    for row in range(2, min(table.nRows, 12)):
        cell = table.getAccessibleAt(row, 0)
        order = int(cell.name)
        lines = server_rows(LINES_SELECT.format(order))
        if len(lines) >= 2:
            break
    else:
        fail("no order with several lines among the first rows")

    click(cell, count=2)
    details = wait_for("Form2", lambda: window("Form2"))
    # The server returns the lines in an order of its choosing: each line shown must be one of
    # the order's lines not shown before, until every line was shown.
    next_button = button(details, "Next")
    not_shown = list(lines)
    for number in range(1, len(lines) + 1):
        line = wait_for(f"line {number} of order {order} (showing {box_texts(details)})",
                        lambda: next((line for line in not_shown if shows_line(details, line)),
                                     None), seconds=5)
        not_shown.remove(line)
        print(f"order {order}, line {number}: {box_texts(details)}")
        if number < len(lines):
            click(next_button)

    # The line shown last gets a new quantity, typed and posted as a user does.
    edited = line
    quantity = str(int(edited[3]) % 100 + 7)
    click(button(details, "Edit"))
    quantity_box = boxes(details)["數量"]
    wait_for("the quantity box to take input", lambda: True if quantity_box.getState().contains(
        pyatspi.STATE_EDITABLE) else None, seconds=5)
    type_into(quantity_box, quantity)
    wait_for("the typed quantity", lambda: True if box_texts(details)[3] == quantity else None,
             seconds=5)
    post = button(details, "Post")
    click(post)
    wait_for("the post to end", lambda: True if not enabled(post) else None, seconds=10)

    expected = edited[:3] + [quantity] + edited[4:]
    expected_lines = [expected if stored is edited else stored for stored in lines]
    stored = server_rows(LINES_SELECT.format(order))
    if stored != expected_lines:
        fail(f"after the post the server holds {stored}, expected {expected_lines}")
    if not shows_line(details, expected):
        fail(f"after the post the window shows {box_texts(details)}")


main()
PY
/usr/bin/python3 "$work/server-drill-down.py" "$here" ||
  fail "the order-details window did not show or store the order's lines on the server"

close_details_then_orders_window
