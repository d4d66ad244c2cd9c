"""Times the first rows painted, the last row, the memory held and Refresh, as a user sees them.

The built program is started on a virtual display (Xvfb, no window manager, no accessibility bus)
on an SQLite sample file, on a local PostgreSQL server and on that server over a slow link, and
is watched from outside through its pixels:

- First row: the grid's first data row (below the navigator and the title row) is read with
  GetImage every few milliseconds from the program's start; it is painted when the text band of
  that row holds text (many colours along a pixel line, where an empty row has a few). Where the
  band lies is learnt once, from the program on a 10-order file after its window has settled.
  (So an empty grid must draw no text there, such as a word saying that rows are coming.)
- Last row: once the first row is painted, the window gets the input focus and Ctrl+End (XTest).
  In the unmeasured warm-up run of each case, the order-number columns of the visible rows are
  then read until they have changed and stayed unchanged for a moment while the program used no
  processor time (so a grid that moves in steps is followed to its end), and the highlighted row
  is checked to be the last row shown; what they show then is the picture of the last rows. In
  the measured runs, the last order is shown when the grid first shows that picture. Its time
  from the start, less the same program's first row on the 10-order table, is set against a bare
  loop that reads the whole table over the same link once (orders-bench: WholeTableSqliteLoop,
  which steps the select and reads every column as BareSqliteLoopUtf8 does, and
  WholeTableCopyLoop, which receives the table as COPY text with libpq, as the server engine
  reads it; both in a fresh process, the connection made before the clock starts).
- Memory: VmRSS and VmHWM from /proc once the last row is shown and the program rests, against
  the 10-order table.
- Refresh (local links only): Ctrl+Home, wait until the grid settles, then a click on the
  navigator's Refresh button (the last of its ten) and at once a click on the grid's second row.
  The program takes the second click only once Refresh has given the event loop back, so the
  grid answers again when the second row shows the highlight (learnt from the first row).
  Today's program reads every row again first; one that streams answers after its first batch.

The slow link: a network namespace joined by a veth pair whose two ends send through tbf
(100 Mbit/s by default), and in it a relay (bench/delaying_relay.py) that holds every chunk for
the one-way delay (10 ms by default, so 20 ms a round trip; this kernel has no netem) and passes
it to the server's socket. The program and the bare loop reach the server through it. Where
namespaces or tbf are not available, the relay runs on 127.0.0.1 and paces to the rate itself.

Every figure is the median of --runs runs; in each run the bare loops and every program (two with
--before) take turns on each case, after one unmeasured warm-up of each. Needs root for the slow
link. Everything started here (display, server, namespace, relay, programs) is stopped at exit.

usage: first_rows.py [--orders N,N,..] [--server-orders N,..] [--slow-orders N,..] [--runs N]
                     [--program P] [--server-program P] [--before P] [--before-server P]
                     [--no-server] [--no-slow-link] [--delay-ms MS] [--rate-mbit R]
"""

import argparse
import json
import os
import subprocess
import sys
import time
from dataclasses import dataclass

sys.dont_write_bytecode = True  # no cache files in the source tree
from benchlib.grid import (  # noqa: E402
    CHANGE_POLL_SECONDS, NAVIGATOR_BUTTONS, NAVIGATOR_HEIGHT, TEXT_COLOURS, ProgramRun, Case,
    calibrate, sqlite_case)
from benchlib.postgres import Link, server_conninfo, start_server, start_slow_link  # noqa: E402
from benchlib.postgres import write_server_orders  # noqa: E402
from benchlib.readings import memory  # noqa: E402
from benchlib.report import median, megabytes, ratio, seconds, table_row, table_rule  # noqa: E402
from benchlib.samples import TINY_ORDERS, order_counts, sample_file  # noqa: E402
from benchlib.screen import POLL_SECONDS, Screen  # noqa: E402
from benchlib.services import fail, run_quietly, start_display_service  # noqa: E402
from benchlib.services import start_services  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ----------------------------------------------------------------------------------------------
# One program run.


@dataclass
class Run:
    first: float  # seconds from the start to the first row painted
    last: float = 0.0  # from the start to the last order shown
    after_key: float = 0.0  # from Ctrl+End to the last order shown
    rss: int = 0  # bytes, once the last order is shown
    hwm: int = 0
    refresh: float = None  # from the click on Refresh to the grid answering


class LastRowRun(ProgramRun):
    """A run taken to its last row with Ctrl+End, and Refreshed."""

    def to_last_row(self, layout, picture):
        """Ctrl+End; the times from the start and from the key to the last order shown. Without
        `picture`, the grid is watched until it settles and what it then shows is returned as the
        picture that later runs wait for; with it, until the grid shows that picture."""
        before = self.visible_rows(layout)
        self.screen.focus(self.window)
        pressed = time.monotonic()
        self.screen.keys("Control_L", "End")
        if picture is None:
            shown, picture = self.wait_for_change_and_settle(layout, before)
            self.check_last_row_current(layout)
        else:
            shown = self.wait_for_picture(layout, picture)
        return shown - self.start, shown - pressed, picture

    def wait_for_picture(self, layout, picture):
        deadline = self.deadline()
        while time.monotonic() < deadline:
            if self.visible_rows(layout) == picture:
                return time.monotonic()
            self.alive()
            time.sleep(CHANGE_POLL_SECONDS)
        fail("the grid never showed the last rows as it did in the warm-up")

    def check_last_row_current(self, layout):
        """Warns unless the highlighted row is the last row with text, as after Ctrl+End."""
        rows = (layout.bottom - layout.text_top - layout.text_height) // layout.row_pitch + 1
        with_text, highlighted = [], []
        for row in range(rows):
            top = layout.text_top + row * layout.row_pitch
            band = self.screen.lines(self.window, layout.left, top, layout.width,
                                     layout.text_height)
            if sum(self.screen.colours(line) >= TEXT_COLOURS for line in band) >= 2:
                with_text.append(row)
            probe = self.screen.lines(self.window, layout.left, layout.highlight_probe(row),
                                      layout.width, 1)[0]
            if self.screen.commonest_colour(probe) == layout.highlight:
                highlighted.append(row)
        if not with_text or highlighted != [with_text[-1]]:
            print(f"first_rows: after Ctrl+End on {self.case.name}, {self.case.orders} orders, "
                  f"the highlighted rows are {highlighted}, the rows with text {with_text}: "
                  "the last row may not be current", file=sys.stderr)

    def refresh(self, layout):
        before = self.visible_rows(layout)
        self.screen.keys("Control_L", "Home")
        self.wait_for_change_and_settle(layout, before)
        probe_line = layout.highlight_probe(1)
        geometry = self.window.get_geometry()
        button_width = geometry.width / NAVIGATOR_BUTTONS
        clicked = time.monotonic()
        self.screen.click(self.window, int(geometry.width - button_width / 2),
                          NAVIGATOR_HEIGHT // 2)
        self.screen.click(self.window, layout.left + 40, layout.text_top + layout.row_pitch)
        deadline = self.deadline()
        while time.monotonic() < deadline:
            line = self.screen.lines(self.window, layout.left, probe_line, layout.width, 1)[0]
            if self.screen.commonest_colour(line) == layout.highlight:
                return time.monotonic() - clicked
            self.alive()
            time.sleep(POLL_SECONDS)
        fail("the grid did not answer after Refresh")


def measure(screen, display_name, program, case, layout, picture, with_refresh, screenshots):
    run = LastRowRun(screen, display_name, program, case)

    def screenshot(moment):
        if screenshots:
            name = f"{case.engine}-{case.link.port or 'local'}-{case.orders}-{moment}.png"
            subprocess.run(["import", "-display", display_name, "-window", "root",
                            os.path.join(screenshots, name)], check=False)

    try:
        run.wait_for_window()
        result = Run(run.wait_for_first_row(layout))
        screenshot("first-row")
        result.last, result.after_key, _ = run.to_last_row(layout, picture)
        screenshot("last-row")
        run.wait_for_idle()
        result.rss, result.hwm = memory(run.process.pid)
        if with_refresh:
            result.refresh = run.refresh(layout)
            screenshot("refresh-answered")
        return result
    finally:
        run.stop()


def warm_up(screen, display_name, program, case, layout):
    """Runs the program once unmeasured; what its grid shows after Ctrl+End, once it rests."""
    run = LastRowRun(screen, display_name, program, case)
    try:
        run.wait_for_window()
        run.wait_for_first_row(layout)
        return run.to_last_row(layout, None)[2]
    finally:
        run.stop()


# ----------------------------------------------------------------------------------------------
# The bare loops and the report.


def bare_seconds(bench, case):
    environment = dict(os.environ, ORDERS_BENCH_WHOLE_TABLE_ORDERS=str(case.orders))
    loop = "WholeTableSqliteLoop"
    if case.engine == "server":
        loop = "WholeTableCopyLoop"
        environment["ORDERS_BENCH_COPY_CONNINFO"] = case.bare_conninfo
    output = run_quietly([bench, f"--benchmark_filter=^{loop}/{case.orders}(/|$)",
                          "--benchmark_format=json"], env=environment)
    benchmark = json.loads(output)["benchmarks"][0]
    if benchmark.get("error_occurred"):
        fail(f"{loop}: {benchmark.get('error_message')}")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[benchmark["time_unit"]]
    return benchmark["real_time"] * scale


def print_table(cases, programs, results, bare, runs):
    print()
    print(f"Medians of {runs} runs; seconds, memory in MB (10^6 bytes). "
          "\"beyond 10\": less the same program on the 10-order table of the same engine and link.")
    print()
    print(table_row(["program", "engine, link", "orders", "first row", "first row beyond 10",
                     "last row beyond 10", "bare loop", "last / bare", "Ctrl+End to last row",
                     "VmRSS", "VmRSS beyond 10", "VmHWM", "Refresh answered"]))
    print(table_rule("<<" + ">" * 11))
    for label in programs:
        for case in cases:
            tiny = next(other for other in cases
                        if other.orders == TINY_ORDERS and other.name == case.name)
            mine, base = results[label][id(case)], results[label][id(tiny)]
            first = median(run.first for run in mine)
            base_first = median(run.first for run in base)
            last = median(run.last for run in mine)
            rss = median(run.rss for run in mine)
            base_rss = median(run.rss for run in base)
            beyond_first = beyond_last = bare_median = beyond_rss = None
            if case is not tiny:
                beyond_first, beyond_last = first - base_first, last - base_first
                bare_median = median(bare[id(case)])
                beyond_rss = rss - base_rss
            print(table_row([
                label or "orders", case.name, f"{case.orders:,}", seconds(first),
                seconds(beyond_first), seconds(beyond_last), seconds(bare_median),
                ratio(beyond_last, bare_median), seconds(median(run.after_key for run in mine)),
                megabytes(rss), megabytes(beyond_rss),
                megabytes(median(run.hwm for run in mine)),
                seconds(median(run.refresh for run in mine))]))
    print()
    print("first row: from the program's start to its first data row painted. last row: from the "
          "start to the last order shown after Ctrl+End (pressed once the first row is painted). "
          "bare loop: the whole table read once over the same link (below). Ctrl+End to last "
          "row: from the key. VmRSS, VmHWM: once the last order is shown and the program rests. "
          "Refresh answered: from the click on Refresh, with the first order current, to the "
          "grid taking the next click (local links only).")
    print()
    for case in cases:
        if case.orders == TINY_ORDERS or not bare.get(id(case)):
            continue
        loop = "WholeTableCopyLoop" if case.engine == "server" else "WholeTableSqliteLoop"
        print(f"bare loop {case.name}, {case.orders:,}: {loop} "
              f"(runs {', '.join(f'{value:.3f}' for value in bare[id(case)])})")
    for label in programs:
        for case in cases:
            firsts = ", ".join(f"{run.first:.3f}" for run in results[label][id(case)])
            print(f"{label or 'orders'} {case.name}, {case.orders:,}: first row runs {firsts}")


# ----------------------------------------------------------------------------------------------


def parse_arguments():
    build = os.path.join(ROOT, "build")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--orders", type=order_counts,
                        default=order_counts("100000,1000000,3000000"),
                        help="SQLite order counts (comma-separated)")
    parser.add_argument("--server-orders", type=order_counts, default=order_counts("1000000"))
    parser.add_argument("--slow-orders", type=order_counts, default=order_counts("1000000"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", default=os.path.join(build, "src/app/orders"))
    parser.add_argument("--server-program",
                        default=os.path.join(ROOT, "build-postgres/src/app/orders"))
    parser.add_argument("--before", help="an earlier SQLite build of the program, run alongside")
    parser.add_argument("--before-server", help="an earlier server build, run alongside")
    parser.add_argument("--bench", default=os.path.join(build, "bench/orders-bench"))
    parser.add_argument("--sample-tool",
                        default=os.path.join(build, "tools/sample-database/make-sample-database"))
    parser.add_argument("--no-server", action="store_true", help="SQLite only")
    parser.add_argument("--no-slow-link", action="store_true")
    parser.add_argument("--delay-ms", type=float, default=10.0, help="one way")
    parser.add_argument("--rate-mbit", type=float, default=100.0)
    parser.add_argument("--screenshots", metavar="FOLDER",
                        help="save the screen at each detected moment of the last run, to check "
                        "what was detected (the last run's figures then include the saving)")
    arguments = parser.parse_args()
    # The programs run in folders of their own.
    for name in ("program", "server_program", "before", "before_server", "bench", "sample_tool"):
        if getattr(arguments, name):
            setattr(arguments, name, os.path.abspath(getattr(arguments, name)))
    if arguments.before and not arguments.no_server and not arguments.before_server:
        fail("--before needs --before-server too, for the server cases (or --no-server)")
    if arguments.screenshots:
        os.makedirs(arguments.screenshots, exist_ok=True)
    for path in (arguments.program, arguments.bench, arguments.sample_tool, arguments.before):
        if path and not os.access(path, os.X_OK):
            fail(f"{path} is missing: build the targets orders, orders-bench and "
                 "make-sample-database first")
    if arguments.before_server and not os.access(arguments.before_server, os.X_OK):
        fail(f"{arguments.before_server} is missing")
    if not arguments.no_server and not os.access(arguments.server_program, os.X_OK):
        fail(f"{arguments.server_program} is missing: configure build-postgres with "
             "-DORDERS_CONNECTION_STRING='Provider=PostgreSQL;Data Source=\"service=orders\"' "
             "and build its target orders (see scripts/run-on-postgres.sh), or pass --no-server")
    return arguments


def sqlite_cases(arguments, scratch):
    return [sqlite_case(sample_file(arguments.sample_tool, orders), orders,
                        os.path.join(scratch, f"sqlite-{orders}"))
            for orders in [TINY_ORDERS] + arguments.orders]


def server_case(server, link, orders, scratch):
    folder = os.path.join(scratch, f"server-{link.port or 'socket'}-{orders}")
    os.makedirs(folder)
    conninfo = server_conninfo(server, orders, link.host or None, link.port or None)
    service_file = os.path.join(folder, "pg_service.conf")
    with open(service_file, "w") as service:
        service.write("[orders]\n" + "".join(f"{item}\n" for item in conninfo.split()))
    return Case("server", link, orders, folder, {"PGSERVICEFILE": service_file}, conninfo)


def main():
    arguments = parse_arguments()
    services, scratch = start_services("orders-first-rows.")
    slow = None
    try:
        cases = sqlite_cases(arguments, scratch)
        if not arguments.no_server:
            server = start_server(services, scratch)
            slow_orders = [] if arguments.no_slow_link else arguments.slow_orders
            for orders in sorted(set([TINY_ORDERS] + arguments.server_orders + slow_orders)):
                write_server_orders(server, arguments.sample_tool, orders)
            local = Link("local socket")
            cases += [server_case(server, local, orders, scratch)
                      for orders in [TINY_ORDERS] + arguments.server_orders]
            if slow_orders:
                slow = start_slow_link(services, server, arguments.delay_ms, arguments.rate_mbit)
                print(f"slow link: {slow.note}", flush=True)
                cases += [server_case(server, slow, orders, scratch)
                          for orders in [TINY_ORDERS] + slow_orders]

        display_name = start_display_service(services)
        screen = Screen(display_name)
        layout = calibrate(screen, display_name, arguments.program, cases[0])

        programs = {"": (arguments.program, arguments.server_program)}
        if arguments.before:
            programs = {"before": (arguments.before, arguments.before_server),
                        "after": (arguments.program, arguments.server_program)}

        def program_for(label, case):
            return programs[label][1] if case.engine == "server" else programs[label][0]

        pictures = {(label, id(case)): warm_up(screen, display_name, program_for(label, case),
                                               case, layout)
                    for case in cases for label in programs}
        results = {label: {id(case): [] for case in cases} for label in programs}
        bare = {id(case): [] for case in cases}
        for number in range(arguments.runs):
            for case in cases:
                if case.orders != TINY_ORDERS:
                    bare[id(case)].append(bare_seconds(arguments.bench, case))
                for label in programs:
                    with_refresh = not case.link.host  # the local links
                    # Screenshots in the last run only: saving one delays what that run times after it.
                    screenshots = arguments.screenshots if number == arguments.runs - 1 else None
                    results[label][id(case)].append(measure(
                        screen, display_name, program_for(label, case), case, layout,
                        pictures[(label, id(case))], with_refresh, screenshots))
            print(f"run {number + 1} of {arguments.runs} done", flush=True)
        if slow:
            print(f"slow link: {slow.note}")
        print_table(cases, programs, results, bare, arguments.runs)
    finally:
        services.stop()


if __name__ == "__main__":
    main()
