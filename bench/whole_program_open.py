"""Times the whole program's open of the orders table as a user feels it.

The built program is started on a virtual display (no window manager, no accessibility bus) in a
folder whose Northwind.mdb is a sample file; the time from starting it to the map of its main
window is taken. The same on a tiny file is taken away, which leaves the open of the rows; that is
set against a bare SQLite loop that steps the same select and reads every column as stored, texts
as UTF-8 (the benchmark BareSqliteLoopUtf8). Every figure comes from the same run, the runs of the
three interleaved, and the median of each is reported, as elapsed time (what a user waits) and as
processor time (the program's from start to exit, steadier on a busy machine). With --before, an
earlier build of the program is timed in the same runs, so that a change is judged side by side.

usage: whole_program_open.py PROGRAM BENCH SAMPLE_TOOL [--orders N] [--runs N] [--before PROGRAM]
"""

import argparse
import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

sys.dont_write_bytecode = True  # no cache files in the source tree
from benchlib.report import median  # noqa: E402
from benchlib.samples import TINY_ORDERS, sample_file  # noqa: E402
from benchlib.services import program_environment, start_display  # noqa: E402

WINDOW_TIMEOUT_SECONDS = 120


def wait_for_main_window(connection, deadline):
    """Seconds on the monotonic clock when a top-level window that is no pop-up is mapped."""
    while time.monotonic() < deadline:
        while connection.pending_events():
            event = connection.next_event()
            if event.type == X.MapNotify and not event.override:
                return time.monotonic()
        select.select([connection.fileno()], [], [], 0.05)
    sys.exit("the program's window did not appear")


def time_to_window(program, database, connection, display_name):
    with tempfile.TemporaryDirectory() as folder:
        os.symlink(database, os.path.join(folder, "Northwind.mdb"))
        connection.sync()
        while connection.pending_events():
            connection.next_event()
        start = time.monotonic()
        process = subprocess.Popen([program], cwd=folder, env=program_environment(display_name),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            shown = wait_for_main_window(connection, start + WINDOW_TIMEOUT_SECONDS)
        finally:
            process.send_signal(signal.SIGTERM)
        # The processor time also counts the end after the window showed, which is short.
        _, _, usage = os.wait4(process.pid, 0)
        process.returncode = 0
        return shown - start, usage.ru_utime + usage.ru_stime


def bare_loop_seconds(bench, orders):
    output = subprocess.run(
        [bench, f"--benchmark_filter=^BareSqliteLoopUtf8/{orders}(/|$)", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    run = json.loads(output)["benchmarks"][0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["real_time"] * scale, run["cpu_time"] * scale


def report(label, runs):
    """Prints the median of each run's (elapsed, processor) seconds and returns both medians."""
    elapsed = median(run[0] for run in runs)
    processor = median(run[1] for run in runs)
    print(f"{label}: {elapsed:.3f} s elapsed, {processor:.3f} s processor "
          f"(elapsed runs {', '.join(f'{run[0]:.3f}' for run in runs)})")
    return elapsed, processor


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("bench")
    parser.add_argument("sample_tool")
    parser.add_argument("--orders", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--before", help="an earlier build of the program, timed alongside")
    arguments = parser.parse_args()
    programs = {"": arguments.program}
    if arguments.before:
        programs = {"before: ": arguments.before, "after: ": arguments.program}

    big = sample_file(arguments.sample_tool, arguments.orders)
    tiny = sample_file(arguments.sample_tool, TINY_ORDERS)
    server, display_name = start_display()
    try:
        connection = xdisplay.Display(display_name)
        connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        for program in programs.values():  # warms the caches
            time_to_window(program, big, connection, display_name)
        bare = []
        on_big = {label: [] for label in programs}
        on_tiny = {label: [] for label in programs}
        for _ in range(arguments.runs):
            bare.append(bare_loop_seconds(arguments.bench, arguments.orders))
            for label, program in programs.items():
                on_big[label].append(time_to_window(program, big, connection, display_name))
                on_tiny[label].append(time_to_window(program, tiny, connection, display_name))
        connection.close()
    finally:
        server.terminate()
        server.wait()

    print(f"orders: {arguments.orders}, runs: {arguments.runs}")
    bare_median = report("bare UTF-8 loop", bare)
    for label in programs:
        on_big_median = report(f"{label}window shown, {arguments.orders} orders", on_big[label])
        on_tiny_median = report(f"{label}window shown, {TINY_ORDERS} orders", on_tiny[label])
        for index, kind in enumerate(("elapsed", "processor")):
            opening = on_big_median[index] - on_tiny_median[index]
            print(f"{label}{kind}: opening the rows {opening:.3f} s, "
                  f"ratio to the bare loop {opening / bare_median[index]:.2f}")


if __name__ == "__main__":
    main()
