#!/usr/bin/env bash
# A double-click on an order in the orders window shows that order's lines in the order-details
# window: each line the window steps through is compared with the database file. Closing both
# windows ends the program normally and leaves the file as it was.
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
start_display
make_sample_database 40
checksum_before="$(sha256sum <"$work/Northwind.mdb")"
start_program orders
wait_window Form1 >/dev/null

# Reads the windows through the accessibility bus, clicks with xdotool as a user does, and reads
# the database file with a connection of its own.
cat >"$work/drill-down.py" <<'PY'
import sqlite3
import subprocess
import sys
import time

import pyatspi

LINES_SELECT = 'SELECT * FROM "訂貨明細" WHERE "訂單號碼" = ?'
BOX_NAMES = ["訂單號碼", "產品編號", "單價", "數量", "折扣"]


def fail(message):
    print(f"FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail(f"{what} did not appear")


def window(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "orders":
            continue
        for candidate in app:
            if (candidate is not None and candidate.name == name
                    and candidate.getState().contains(pyatspi.STATE_SHOWING)):
                return candidate
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click(node, count=1):
    x, y = centre(node)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(count),
                    "--delay", "80", "1"], check=True)


def box_texts(details):
    boxes = {node.name: node for node in descendants(details)
             if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)}
    missing = [name for name in BOX_NAMES if name not in boxes]
    if missing:
        fail(f"no edit boxes named {missing}; found {sorted(boxes)}")
    texts = []
    for name in BOX_NAMES:
        text = boxes[name].queryText()
        texts.append(text.getText(0, text.characterCount))
    return texts


def same_value(text, value):
    if value is None:
        return text == ""
    try:
        return abs(float(text) - float(value)) <= 1e-6 * max(1.0, abs(float(value)))
    except ValueError:
        return False


def button(details, name):
    for node in descendants(details):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            return node
    fail(f"no button {name}")


def main(database_path):
    database = sqlite3.connect(f"file:{database_path}?mode=ro", uri=True)
    orders = wait_for("Form1", lambda: window("Form1"))
    grid = next(node for node in descendants(orders) if node.getRole() == pyatspi.ROLE_TABLE)
    table = grid.queryTable()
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
        texts = wait_for(f"line {number}", lambda: (
            box_texts(details) if all(same_value(t, v) for t, v in zip(box_texts(details), line))
            else None), seconds=5)
        print(f"order {order}, line {number}: {texts}")
        if number < len(lines):
            click(next_button)
    click(next_button)
    time.sleep(0.3)
    if next_button.getState().contains(pyatspi.STATE_SENSITIVE):
        fail("Next is still enabled after the last line")
    last_texts = box_texts(details)
    if not all(same_value(t, v) for t, v in zip(last_texts, lines[-1])):
        fail(f"Next past the last line changed the boxes to {last_texts}")


main(sys.argv[1])
PY
/usr/bin/python3 "$work/drill-down.py" "$work/Northwind.mdb" || fail "the order-details window did not show the order's lines"

close_window Form2
for _ in $(seq 1 50); do
  [ "$(showing_windows | tr '\n' ',')" = "Form1," ] && break
  sleep 0.1
done
expect_showing "Form1,"
close_window Form1
expect_exit_code 0
[ "$(sha256sum <"$work/Northwind.mdb")" = "$checksum_before" ] || fail "the database file changed"
