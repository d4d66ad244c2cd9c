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
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.ext import xtest

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_program_open as opening  # noqa: E402  (its sample files and display)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TINY_ORDERS = opening.TINY_ORDERS
# DBGrid1's place in the main window (Unit1.dfm): left, top, width, height.
GRID = (8, 32, 673, 417)
# What the grid's scroll bars, frame and indicator column take at its edges.
GRID_EDGE = 20
# The order number and customer columns: enough to see every visible row change.
CHANGE_WIDTH = 180
TEXT_COLOURS = 16  # a pixel line with text has at least this many colours; an empty one has few
POLL_SECONDS = 0.005
CHANGE_POLL_SECONDS = 0.01
SETTLE_SECONDS = 0.5
IDLE_SHARE = 0.2  # of the settle time: at most this much processor time counts as idle
TIMEOUT_SECONDS = 600
NAVIGATOR_BUTTONS = 10
NAVIGATOR_HEIGHT = 25


def fail(message):
    raise SystemExit(f"first_rows: {message}")


# ----------------------------------------------------------------------------------------------
# Services: the display, the server, the slow link. Each is stopped by `Services.stop`.


class Services:
    def __init__(self):
        self.stoppers = []

    def add(self, stopper):
        self.stoppers.append(stopper)

    def stop(self):
        while self.stoppers:
            stopper = self.stoppers.pop()
            try:
                stopper()
            except Exception as problem:  # one failed stop must not keep the others running
                print(f"first_rows: while stopping: {problem}", file=sys.stderr)


def run_quietly(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: {result.stderr.strip()}")
    return result.stdout


@dataclass
class Server:
    folder: str  # the server's socket folder
    port: int


def start_server(services, scratch):
    state = os.path.join(scratch, "postgres-state")
    cluster = os.path.join(ROOT, "scripts", "postgres-cluster.sh")
    services.add(lambda: subprocess.run([cluster, "stop", state], check=False))
    run_quietly([cluster, "start", state])
    with open(os.path.join(state, "conninfo")) as conninfo:
        settings = dict(item.split("=", 1) for item in conninfo.read().split())
    return Server(settings["host"], int(settings["port"]))


def server_conninfo(server, orders, host=None, port=None):
    # The throwaway server has no certificate; over TCP the program asks for one unless told not to.
    tls = " sslmode=disable" if host else ""
    return (f"host={host or server.folder} port={port or server.port} user=orders "
            f"dbname=orders_{orders}{tls}")


def write_server_orders(server, sample_tool, orders):
    psql = shutil.which("psql") or fail("psql is missing (package postgresql-client)")
    run_quietly([psql, "-X", "-q", "-h", server.folder, "-p", str(server.port), "-U", "orders",
                 "-d", "postgres", "-c", f"CREATE DATABASE orders_{orders}"])
    started = time.monotonic()
    run_quietly([sample_tool, "--postgres", server_conninfo(server, orders), "--orders",
                 str(orders)])
    print(f"wrote {orders} orders to the server in {time.monotonic() - started:.0f} s", flush=True)


@dataclass
class Link:
    name: str  # how the table names it
    host: str = ""  # where the program connects; empty: the server's own socket
    port: int = 0
    note: str = ""


def start_slow_link(services, server, delay_ms, rate_mbit):
    """A relay in a network namespace behind tbf; failing that, a relay that paces itself."""
    socket_path = os.path.join(server.folder, f".s.PGSQL.{server.port}")
    name = f"{2 * delay_ms:g} ms / {rate_mbit:g} Mbit"
    pid = os.getpid()
    namespace, outside, inside = f"ordersbench{pid}", f"obr{pid}a", f"obr{pid}b"
    subnet = f"10.{200 + pid % 50}.{(pid // 50) % 250}"
    tbf = ["root", "tbf", "rate", f"{rate_mbit:g}mbit", "burst", "256kb", "latency", "50ms"]
    try:
        if os.geteuid() != 0:
            raise RuntimeError("not root")
        run_quietly(["ip", "netns", "add", namespace])
        services.add(lambda: subprocess.run(["ip", "netns", "del", namespace], check=False))
        inside_ns = ["ip", "netns", "exec", namespace]
        for command in (
                ["ip", "link", "add", outside, "type", "veth", "peer", "name", inside],
                ["ip", "link", "set", inside, "netns", namespace],
                ["ip", "addr", "add", f"{subnet}.1/30", "dev", outside],
                ["ip", "link", "set", outside, "up"],
                inside_ns + ["ip", "addr", "add", f"{subnet}.2/30", "dev", inside],
                inside_ns + ["ip", "link", "set", inside, "up"],
                inside_ns + ["ip", "link", "set", "lo", "up"],
                ["tc", "qdisc", "add", "dev", outside] + tbf,
                inside_ns + ["tc", "qdisc", "add", "dev", inside] + tbf):
            run_quietly(command)
        start_relay(services, inside_ns, f"{subnet}.2:5433", socket_path, delay_ms, 0)
        return Link(name, f"{subnet}.2", 5433, "namespace, veth with tbf both ways, delaying relay")
    except (RuntimeError, OSError) as problem:
        print(f"first_rows: no namespace with tbf ({problem}); the relay paces the link itself",
              file=sys.stderr)
        port = 20000 + pid % 20000
        start_relay(services, [], f"127.0.0.1:{port}", socket_path, delay_ms, rate_mbit)
        return Link(name, "127.0.0.1", port, "delaying relay that paces itself (no tbf)")


def start_relay(services, prefix, listen, target, delay_ms, rate_mbit):
    relay = subprocess.Popen(
        prefix + [sys.executable, os.path.join(ROOT, "bench", "delaying_relay.py"), "--listen",
                  listen, "--to", target, "--delay-ms", str(delay_ms), "--rate-mbit",
                  str(rate_mbit)], stdout=subprocess.PIPE, text=True)
    services.add(lambda: (relay.terminate(), relay.wait()))
    if relay.stdout.readline().strip() != "ready":
        raise RuntimeError("the delaying relay did not start")
    return relay


# ----------------------------------------------------------------------------------------------
# The screen: pixels of the program's window, and input through XTest.


class Screen:
    def __init__(self, display_name):
        self.connection = xdisplay.Display(display_name)
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)

    def forget_events(self):
        self.connection.sync()
        while self.connection.pending_events():
            self.connection.next_event()

    def wait_for_main_window(self, process, deadline):
        """The first top-level window that is no pop-up, once it is mapped."""
        while time.monotonic() < deadline:
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == X.MapNotify and not event.override:
                    return event.window
            if process.poll() is not None:
                fail(f"the program ended before its window showed (status {process.returncode})")
            time.sleep(POLL_SECONDS)
        fail("the program's window did not appear")

    def lines(self, window, left, top, width, height):
        """The pixels of a rectangle of the window, one bytes object per pixel line."""
        image = window.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        stride = len(image.data) // height
        return [bytes(image.data[row * stride:row * stride + width * 4]) for row in range(height)]

    def colours(self, line):
        return len(set(memoryview(line).cast("I")))

    def commonest_colour(self, line):
        pixels = list(memoryview(line).cast("I"))
        return max(set(pixels), key=pixels.count)

    def focus(self, window):
        window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
        self.connection.sync()

    def keys(self, *names):
        codes = [self.connection.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        for code in codes:
            xtest.fake_input(self.connection, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.connection, X.KeyRelease, code)
        self.connection.sync()

    def click(self, window, x, y):
        place = window.translate_coords(self.root, 0, 0)
        xtest.fake_input(self.connection, X.MotionNotify, x=x - place.x, y=y - place.y)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.sync()


@dataclass
class Layout:
    """Where the grid's rows lie in the main window, learnt from a settled 10-order grid."""
    text_top: int  # the first data row's text band
    text_height: int
    row_pitch: int
    highlight: int  # the current row's background colour (as a 32-bit pixel)
    left: int = GRID[0] + GRID_EDGE
    width: int = GRID[2] - 2 * GRID_EDGE
    bottom: int = GRID[1] + GRID[3] - GRID_EDGE

    def highlight_probe(self, row):
        """A pixel line inside data row `row` (0 the first) above its text."""
        return self.text_top + row * self.row_pitch - 2


def text_bands(screen, window):
    top = GRID[1]
    lines = screen.lines(window, GRID[0] + GRID_EDGE, top, GRID[2] - 2 * GRID_EDGE,
                         GRID[3] - GRID_EDGE)
    bands, start = [], None
    for offset, line in enumerate(lines + [b"\0\0\0\0"]):
        text = screen.colours(line) >= TEXT_COLOURS
        if text and start is None:
            start = offset
        elif not text and start is not None:
            bands.append((top + start, offset - start))
            start = None
    return bands


def learn_layout(screen, window):
    bands = text_bands(screen, window)
    if len(bands) < 3:
        fail(f"the 10-order grid shows no title and two rows of text where expected ({bands})")
    (_, _), (text_top, text_height), (second_top, _) = bands[:3]
    layout = Layout(text_top, text_height, second_top - text_top, 0)
    probe = screen.lines(window, layout.left, layout.highlight_probe(0), layout.width, 1)[0]
    layout.highlight = screen.commonest_colour(probe)
    return layout


# ----------------------------------------------------------------------------------------------
# One program run.


@dataclass
class Case:
    engine: str  # "SQLite" or "server"
    link: Link
    orders: int
    folder: str = ""  # the working folder: the sample file, or the service file
    environment: dict = field(default_factory=dict)
    bare_conninfo: str = ""  # for the COPY loop; empty on SQLite

    @property
    def name(self):
        return f"{self.engine}, {self.link.name}" if self.engine == "server" else self.engine


@dataclass
class Run:
    first: float  # seconds from the start to the first row painted
    last: float = 0.0  # from the start to the last order shown
    after_key: float = 0.0  # from Ctrl+End to the last order shown
    rss: int = 0  # bytes, once the last order is shown
    hwm: int = 0
    refresh: float = None  # from the click on Refresh to the grid answering


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, rest = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                values[name] = int(rest.split()[0]) * 1024
    return values["VmRSS"], values["VmHWM"]


class ProgramRun:
    def __init__(self, screen, display_name, program, case):
        self.screen, self.case = screen, case
        environment = opening.program_environment(display_name)
        environment = {key: value for key, value in environment.items()
                       if not key.startswith("PG")}
        environment.update(case.environment)
        self.errors = tempfile.TemporaryFile()
        screen.forget_events()
        self.start = time.monotonic()
        self.process = subprocess.Popen([program], cwd=case.folder, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        self.window = None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.errors.close()

    def alive(self):
        if self.process.poll() is not None:
            self.errors.seek(0)
            fail(f"the program ended (status {self.process.returncode}): "
                 f"{self.errors.read().decode(errors='replace').strip()[-2000:]}")

    def deadline(self):
        return time.monotonic() + TIMEOUT_SECONDS

    def wait_for_window(self):
        self.window = self.screen.wait_for_main_window(self.process, self.deadline())

    def wait_for_first_row(self, layout):
        deadline = self.deadline()
        while time.monotonic() < deadline:
            try:
                lines = self.screen.lines(self.window, layout.left, layout.text_top, layout.width,
                                          layout.text_height)
            except Exception:  # the window is not viewable for a moment
                lines = []
            if sum(self.screen.colours(line) >= TEXT_COLOURS for line in lines) >= 2:
                return time.monotonic() - self.start
            self.alive()
            time.sleep(POLL_SECONDS)
        fail("no row was painted")

    def visible_rows(self, layout):
        top = layout.text_top - 4
        return b"".join(self.screen.lines(self.window, layout.left, top, CHANGE_WIDTH,
                                          layout.bottom - top))

    def wait_for_change_and_settle(self, layout, before):
        """The time of the last change of the visible rows, once they have settled: unchanged
        for a moment while the program used (almost) no processor time."""
        deadline = self.deadline()
        last_change, last_image = None, before
        watched_since, cpu_then = time.monotonic(), cpu_seconds(self.process.pid)
        while time.monotonic() < deadline:
            self.alive()
            image = self.visible_rows(layout)
            now = time.monotonic()
            if image != last_image:
                last_change, last_image = now, image
                watched_since, cpu_then = now, cpu_seconds(self.process.pid)
            elif last_change is not None and now - watched_since >= SETTLE_SECONDS:
                cpu_now = cpu_seconds(self.process.pid)
                if cpu_now - cpu_then <= IDLE_SHARE * (now - watched_since):
                    return last_change, last_image
                watched_since, cpu_then = now, cpu_now  # still busy: watch on
            time.sleep(CHANGE_POLL_SECONDS)
        fail("the grid did not settle")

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

    def wait_for_idle(self):
        """Until the program uses (almost) no processor time for a moment."""
        deadline = self.deadline()
        while time.monotonic() < deadline:
            started, cpu_then = time.monotonic(), cpu_seconds(self.process.pid)
            time.sleep(SETTLE_SECONDS)
            used = cpu_seconds(self.process.pid) - cpu_then
            if used <= IDLE_SHARE * (time.monotonic() - started):
                return
        fail("the program did not rest")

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
    run = ProgramRun(screen, display_name, program, case)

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
    run = ProgramRun(screen, display_name, program, case)
    try:
        run.wait_for_window()
        run.wait_for_first_row(layout)
        return run.to_last_row(layout, None)[2]
    finally:
        run.stop()


def calibrate(screen, display_name, program, case):
    run = ProgramRun(screen, display_name, program, case)
    try:
        run.wait_for_window()
        # Settled: the whole window unchanged for a moment.
        deadline, previous, since = run.deadline(), None, time.monotonic()
        while time.monotonic() < deadline:
            run.alive()
            image = b"".join(screen.lines(run.window, *GRID))
            if image != previous:
                previous, since = image, time.monotonic()
            elif time.monotonic() - since >= 1.0:
                return learn_layout(screen, run.window)
            time.sleep(0.05)
        fail("the 10-order window did not settle")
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


def median(values):
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else None


def seconds(value):
    return "" if value is None else f"{value:.3f}"


def megabytes(value):
    return "" if value is None else f"{value / 1e6:.0f}"


def print_table(cases, programs, results, bare, runs):
    print()
    print(f"Medians of {runs} runs; seconds, memory in MB (10^6 bytes). "
          "\"beyond 10\": less the same program on the 10-order table of the same engine and link.")
    print()
    print("| program | engine, link | orders | first row | first row beyond 10 | "
          "last row beyond 10 | bare loop | last / bare | Ctrl+End to last row | "
          "VmRSS | VmRSS beyond 10 | VmHWM | Refresh answered |")
    print("|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|")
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
            beyond_first = beyond_last = bare_median = ratio = beyond_rss = None
            if case is not tiny:
                beyond_first, beyond_last = first - base_first, last - base_first
                bare_median = median(bare[id(case)])
                ratio = beyond_last / bare_median
                beyond_rss = rss - base_rss
            print(f"| {label or 'orders'} | {case.name} | {case.orders:,} | {seconds(first)} | "
                  f"{seconds(beyond_first)} | {seconds(beyond_last)} | {seconds(bare_median)} | "
                  f"{'' if ratio is None else f'{ratio:.2f}'} | "
                  f"{seconds(median(run.after_key for run in mine))} | {megabytes(rss)} | "
                  f"{megabytes(beyond_rss)} | {megabytes(median(run.hwm for run in mine))} | "
                  f"{seconds(median(run.refresh for run in mine))} |")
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


def counts(text):
    return [int(item.replace("_", "")) for item in text.split(",") if item.strip()]


def parse_arguments():
    build = os.path.join(ROOT, "build")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--orders", type=counts, default=counts("100000,1000000,3000000"),
                        help="SQLite order counts (comma-separated)")
    parser.add_argument("--server-orders", type=counts, default=counts("1000000"))
    parser.add_argument("--slow-orders", type=counts, default=counts("1000000"))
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
    cases = []
    for orders in [TINY_ORDERS] + arguments.orders:
        folder = os.path.join(scratch, f"sqlite-{orders}")
        os.makedirs(folder)
        os.symlink(opening.sample_file(arguments.sample_tool, orders),
                   os.path.join(folder, "Northwind.mdb"))
        cases.append(Case("SQLite", Link("local file"), orders, folder))
    return cases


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
    services = Services()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    scratch = tempfile.mkdtemp(prefix="orders-first-rows.")
    services.add(lambda: shutil.rmtree(scratch, ignore_errors=True))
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

        xvfb, display_name = opening.start_display()
        services.add(lambda: (xvfb.terminate(), xvfb.wait()))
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
