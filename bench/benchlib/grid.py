"""The program's orders grid watched through its pixels: where its rows lie (learnt from a
settled 10-order window), and one run of the program on a case, waited on until its rows are
painted, change and settle, or it rests."""

import os
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

from benchlib.postgres import Link
from benchlib.readings import cpu_seconds
from benchlib.screen import POLL_SECONDS
from benchlib.services import fail, program_environment

# DBGrid1's place in the main window (Unit1.dfm): left, top, width, height.
GRID = (8, 32, 673, 417)
# What the grid's scroll bars, frame and indicator column take at its edges.
GRID_EDGE = 20
# The order number and customer columns: enough to see every visible row change.
CHANGE_WIDTH = 180
TEXT_COLOURS = 16  # a pixel line with text has at least this many colours; an empty one has few
CHANGE_POLL_SECONDS = 0.01
SETTLE_SECONDS = 0.5
IDLE_SHARE = 0.2  # of the settle time: at most this much processor time counts as idle
TIMEOUT_SECONDS = 600
NAVIGATOR_BUTTONS = 10
NAVIGATOR_HEIGHT = 25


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



def sqlite_case(sample_path, orders, folder):
    """The program on a sample file, as Northwind.mdb in a working folder of its own."""
    os.makedirs(folder)
    os.symlink(sample_path, os.path.join(folder, "Northwind.mdb"))
    return Case("SQLite", Link("local file"), orders, folder)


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



class ProgramRun:
    def __init__(self, screen, display_name, program, case):
        self.screen, self.case = screen, case
        environment = program_environment(display_name)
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


def calibrate(screen, display_name, program, case):
    """The grid's layout, learnt from the program on a small case once its window is still."""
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

