#!/usr/bin/python3
"""Times what a screen reader asks of the orders grid over the accessibility bus (AT-SPI).

  screen_reader_queries.py PID [REPEATS]

PID is the running program's process. Each query is asked REPEATS times; for each it prints the
program's own processor time (user and system, from /proc) and the wall time per query, in
milliseconds, once with the first order current and once after the grid has scrolled to the last
order: one line `when|query|cpu|wall` per query.
"""
import subprocess
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # no cache files in the source tree
from benchlib.readings import cpu_seconds  # noqa: E402


def orders_window():
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "orders":
                continue
            for window in app:
                if window is not None and window.name == "Form1":
                    return window
        time.sleep(0.2)
    sys.exit("no orders window on the accessibility bus")


def find_table(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_TABLE:
            return child
        found = find_table(child)
        if found is not None:
            return found
    return None


def queries(window):
    def cell_text():
        return find_table(window).queryTable().getAccessibleAt(0, 0).name

    def selected_row():
        return find_table(window).queryTable().getSelectedRows()

    def row_count():
        return find_table(window).queryTable().nRows

    def column_titles():
        table = find_table(window).queryTable()
        return [table.getColumnHeader(column).name for column in range(table.nColumns)]

    def rows_around_current():
        # A reader walks the rows near the current one; the table holds every order, so walking
        # all its children would ask for every cell of the table.
        table = find_table(window).queryTable()
        current = table.getSelectedRows()[0]
        rows = range(max(0, current - 20), min(table.nRows, current + 21))
        return [table.getAccessibleAt(row, column).name
                for row in rows for column in range(table.nColumns)]

    return [
        ("find the table", lambda: find_table(window)),
        ("a cell's text", cell_text),
        ("the selected row", selected_row),
        ("the row count", row_count),
        ("the column titles", column_titles),
        ("41 rows around the current one", rows_around_current),
    ]


def measure(pid, window, repeats, when):
    for name, query in queries(window):
        query()  # the first answer may build what later ones reuse
        cpu_before = cpu_seconds(pid)
        wall_before = time.monotonic()
        for _ in range(repeats):
            query()
        wall = (time.monotonic() - wall_before) / repeats
        cpu = (cpu_seconds(pid) - cpu_before) / repeats
        print(f"{when}|{name}|{cpu * 1000:.1f}|{wall * 1000:.1f}")


def scroll_to_last_order(window):
    table = find_table(window)
    extents = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(extents.x + 40), str(extents.y + 40),
                    "click", "1", "key", "ctrl+End"], check=True)
    # The first read after the move: what a screen reader asks as soon as the grid has scrolled.
    time.sleep(0.5)
    started = time.monotonic()
    cpu_before = cpu_seconds(pid_argument)
    table.queryTable().getAccessibleAt(0, 0).name
    print(f"after scrolling|first read|"
          f"{(cpu_seconds(pid_argument) - cpu_before) * 1000:.1f}|"
          f"{(time.monotonic() - started) * 1000:.1f}")


pid_argument = int(sys.argv[1])
repeat_count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
orders = orders_window()
measure(pid_argument, orders, repeat_count, "first order current")
scroll_to_last_order(orders)
measure(pid_argument, orders, repeat_count, "after scrolling")
