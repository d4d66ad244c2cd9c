"""Times how long a user waits for rows at any place of a big table, and how long the window
goes unpainted meanwhile, as seen from outside the program.

The built program is started on a virtual display (Xvfb, no window manager, no accessibility bus)
on SQLite sample files made by the sample tool, and watched through its pixels as first_rows.py
watches it (the grid's place and its rows' text bands are learnt the same way, from a 10-order
file: benchlib/grid.py). Each scenario below starts the program afresh, so that every action
comes at the moment a user is most likely to wait:

- open: from the program's start to the first data row painted with text.
- Ctrl+End: pressed (XTest) as soon as the first row is painted.
- thumb to the middle, thumb to the bottom: half a second after the first row is painted (as a
  user who has found the thumb; --drag-after), a real drag on the vertical scroll bar with XTest:
  a press on the thumb, a few moves and the release. The thumb is found on a pixel column down
  the bar, between its arrow buttons, as the longest run of pixels not of the trough's colour.
  To the middle, the thumb's top is taken to the middle of its travel; to the bottom, the pointer
  goes past the end of the groove. Timed from the release. The thumb's place is read again once
  the rows have settled, and for the middle once more when the program rests (the whole table
  read): where the middle of the bar landed in the table, as the bar may have stood for only
  the rows read so far.
- Refresh: once the program rests with the first order current, a click on the navigator's
  Refresh button, then clicks on the grid's second and third rows in turn every few tens of
  milliseconds until one is taken: the rows of a refreshed grid look as before, so the grid is
  known to show them once it answers again. Timed from the click on Refresh to the highlight off
  the first row, every row on screen holding text.
- Ctrl+End after Refresh: pressed once the grid has answered after Refresh.

"Rows painted" (for all but the open and Refresh): the order-number and customer columns of the
rows on screen differ from before the action, every row there holds text (a row counted but not
read yet shows blank cells: such a picture does not count, and is noted), and they then stay
unchanged for a moment while the window keeps painting (see below). The time is that of their
last change.

How long the window goes unpainted: a helper process (this script with --probe, its own X
connection) maps a small override-redirect window, filled with magenta, over the grid's cells
beside the watched columns every 20 ms, keeps it there 10 ms and unmaps it. The program's window
has no background and no backing store, so the region stays magenta until the program's window
thread handles the Expose and puts its picture back; the helper reads the screen there every
millisecond and writes down when it unmapped and when the magenta went. The longest such gap
overlapping an action (from the key, click or press to the rows painted; for the open, from the
window's map) is reported; a window that keeps painting shows a millisecond or two, and an
action over before the helper next uncovered the grid shows none ("-"). The helper follows the
newest top-level window of a sensible size that is mapped, raises its own window above it each
time, and times a cycle only if the magenta was on screen, so it needs no word from this script.

Every figure is the median of --runs runs; in each run the two programs (with --before) take
turns on each scenario and size, the one going first changing from run to run, after one
unmeasured warm-up of every scenario. Everything started here (display, helper, programs) is
stopped at exit; the sample files are made in a temporary folder and deleted then, unless
--samples names a folder to keep them in.

usage: places.py [--orders N,N,..] [--runs N] [--program P] [--before P] [--samples FOLDER]
                 [--drag-after SECONDS] [--scenarios end,middle,bottom,refresh]
"""

import argparse
import os
import subprocess
import sys
import time
from dataclasses import dataclass, field

from Xlib import X
from Xlib import display as xdisplay
from Xlib.ext import xtest

sys.dont_write_bytecode = True  # no cache files in the source tree
from benchlib.grid import (  # noqa: E402
    CHANGE_WIDTH, GRID, NAVIGATOR_BUTTONS, NAVIGATOR_HEIGHT, ProgramRun, calibrate, sqlite_case)
from benchlib.report import median, milliseconds, ratio, table_row, table_rule  # noqa: E402
from benchlib.samples import TINY_ORDERS, order_counts  # noqa: E402
from benchlib.screen import Screen  # noqa: E402
from benchlib.services import fail, start_display_service, start_services  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The pixel column down the middle of the grid's vertical scroll bar, and its groove between the
# arrow buttons (the style's buttons are as long as the bar is wide): window coordinates.
BAR_X = GRID[0] + GRID[2] - 10
GROOVE_TOP = GRID[1] + 16
GROOVE_BOTTOM = GRID[1] + GRID[3] - 30  # exclusive; below: the down button and the corner
# A user finds the thumb a moment after the rows show; by then the bar may stand for more rows.
DRAG_AFTER_SECONDS = 0.5
DRAG_STEPS = 5
DRAG_STEP_SECONDS = 0.01

# The helper's window: over the cells right of the watched columns, below the rows clicked.
PROBE_PLACE = (420, 240, 48, 24)  # left, top, width, height in the program's window
PROBE_MAPPED_SECONDS = 0.01
PROBE_UNMAPPED_SECONDS = 0.01  # after the repaint: a cycle of about 20 ms
PROBE_POLL_SECONDS = 0.001
MAGENTA = 0xFF00FF
MAIN_WINDOW_SIZE = 300  # the helper follows top-level windows at least this wide and high

ROW_TEXT_COLOURS = 6  # a pixel line of the watched columns with text has this many colours
POLL_SECONDS = 0.005
SETTLE_SECONDS = 0.6
CLICK_AGAIN_SECONDS = 0.03
CLICKS_SETTLE_SECONDS = 0.15
TIMEOUT_SECONDS = 600

ACTIONS = [
    ("open", "open: first row"),
    ("end", "Ctrl+End after the first row"),
    ("middle", "thumb to the middle"),
    ("bottom", "thumb to the bottom"),
    ("refresh", "Refresh: rows answered"),
    ("refresh-end", "Ctrl+End after Refresh"),
]
SCENARIOS = ["end", "middle", "bottom", "refresh"]  # each a fresh start; each also times the open


# ----------------------------------------------------------------------------------------------
# The helper that watches the window repaint (run as this script with --probe).


def probe_main(output, place):
    """Maps and unmaps the magenta window over the followed window, writing `t0 t1` per cycle."""
    connection = xdisplay.Display()
    screen = connection.screen()
    root = screen.root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    left, top, width, height = place
    overlay = root.create_window(0, 0, width, height, 0, screen.root_depth, X.InputOutput,
                                 X.CopyFromParent, background_pixel=MAGENTA,
                                 override_redirect=True)
    connection.sync()
    target, spot = None, None
    log = open(output, "a", buffering=1)
    print("ready", flush=True)

    def follow():
        nonlocal target, spot
        while connection.pending_events():
            event = connection.next_event()
            if event.type == X.MapNotify and not event.override and event.window != overlay:
                try:
                    geometry = event.window.get_geometry()
                except Exception:  # gone already
                    continue
                if geometry.width >= MAIN_WINDOW_SIZE and geometry.height >= MAIN_WINDOW_SIZE:
                    target, spot = event.window, None
                    log.write(f"window {target.id} {time.monotonic():.6f}\n")
            elif (event.type in (X.UnmapNotify, X.DestroyNotify) and target is not None
                  and event.window.id == target.id):
                target = None

    def place_overlay():
        """Over the followed window wherever it is now: the program places its window after
        mapping it. False once the window is gone."""
        nonlocal spot
        try:
            at = target.translate_coords(root, 0, 0)
        except Exception:
            return False
        if spot != (-at.x + left, -at.y + top):
            spot = (-at.x + left, -at.y + top)
            overlay.configure(x=spot[0], y=spot[1])
        return True

    def magenta_left():
        image = root.get_image(spot[0], spot[1], width, height, X.ZPixmap, 0xFFFFFFFF)
        return MAGENTA in memoryview(image.data).cast("I")

    while True:
        follow()
        if target is None or not place_overlay():
            time.sleep(PROBE_POLL_SECONDS * 10)
            continue
        # On top of the program's window, which was made after this one.
        overlay.configure(stack_mode=X.Above)
        overlay.map()
        connection.sync()
        time.sleep(PROBE_MAPPED_SECONDS)
        if not magenta_left():  # not on screen after all: no cycle to time
            overlay.unmap()
            continue
        overlay.unmap()
        connection.sync()
        unmapped = time.monotonic()
        follow()
        while target is not None:
            if not magenta_left():
                log.write(f"{unmapped:.6f} {time.monotonic():.6f}\n")
                break
            time.sleep(PROBE_POLL_SECONDS)
            follow()
        time.sleep(PROBE_UNMAPPED_SECONDS)


class Probe:
    """The helper process, and what it wrote."""

    def __init__(self, services, display_name, scratch):
        self.path = os.path.join(scratch, "repaints")
        open(self.path, "w").close()
        environment = dict(os.environ, DISPLAY=display_name)
        self.process = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--probe", self.path], env=environment,
            stdout=subprocess.PIPE, text=True)
        services.add(lambda: (self.process.terminate(), self.process.wait()))
        if self.process.stdout.readline().strip() != "ready":
            fail("the repaint helper did not start")
        self.file = open(self.path)
        self.partial = ""
        self.gaps = []  # (unmapped, repainted)

    def read(self):
        text = self.partial + self.file.read()
        lines = text.split("\n")
        self.partial = lines.pop()
        for line in lines:
            if line and not line.startswith("window"):
                unmapped, repainted = line.split()
                self.gaps.append((float(unmapped), float(repainted)))
        if self.process.poll() is not None:
            fail(f"the repaint helper ended (status {self.process.returncode})")

    def last_repaint(self):
        self.read()
        return self.gaps[-1][1] if self.gaps else 0.0

    def longest_gap(self, start, end, run):
        """The longest wait for a repaint that overlaps start..end, once the helper has finished
        a cycle begun after `end`; None if it saw none."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while True:
            self.read()
            if self.gaps and self.gaps[-1][0] > end:
                break
            if time.monotonic() > deadline:
                fail("the window was not painted again after an action")
            run.alive()
            time.sleep(POLL_SECONDS)
        overlapping = [repainted - max(unmapped, start) for unmapped, repainted in self.gaps
                       if repainted >= start and unmapped <= end]
        return max(overlapping) if overlapping else None


# ----------------------------------------------------------------------------------------------
# Watching one program run.


@dataclass
class Measure:
    wait: float  # seconds from the action to its rows painted
    gap: float = None  # the longest wait for a repaint during the action
    blank: bool = False  # rows without text were painted on the way
    thumb: float = None  # the thumb's place after the action, 0 top .. 1 bottom
    landed: float = None  # the same once the program rests


@dataclass
class Scenario:
    measures: dict = field(default_factory=dict)  # action: Measure
    last_rows: bytes = b""  # the watched columns after Ctrl+End


class Watch:
    """One program run, its window watched through its pixels and the helper's repaints."""

    def __init__(self, screen, display_name, program, case, layout, probe):
        self.screen, self.layout, self.probe, self.case = screen, layout, probe, case
        self.run = ProgramRun(screen, display_name, program, case)
        # The rows wholly on screen: the last one shown may be cut by the horizontal bar, and is
        # left empty when the last order is current.
        self.slots = (layout.bottom - layout.text_top + 4) // layout.row_pitch

    def stop(self):
        self.run.stop()

    def deadline(self):
        return time.monotonic() + TIMEOUT_SECONDS

    def open(self):
        self.run.wait_for_window()
        mapped = time.monotonic()
        first = self.run.wait_for_first_row(self.layout)
        measure = Measure(first)
        measure.gap = self.probe.longest_gap(mapped, self.run.start + first, self.run)
        return measure

    def visible(self):
        return self.run.visible_rows(self.layout)

    def rows_with_text(self, image):
        """Which row slots of a `visible` picture hold text."""
        stride = CHANGE_WIDTH * 4
        top = self.layout.text_top - 4  # where `visible` starts
        found = []
        for slot in range(self.slots):
            band = self.layout.text_top + slot * self.layout.row_pitch - top
            lines = [image[line * stride:(line + 1) * stride]
                     for line in range(band, band + self.layout.text_height)]
            if sum(self.screen.colours(line) >= ROW_TEXT_COLOURS for line in lines) >= 2:
                found.append(slot)
        return found

    def rows_painted(self, before, started):
        """Waits for the rows of an action (see the module's text): the time of their last change,
        the picture, and whether rows without text were painted on the way."""
        deadline = self.deadline()
        last_change, image, blank = None, before, False
        settled_text = False
        while time.monotonic() < deadline:
            self.run.alive()
            now_image = self.visible()
            now = time.monotonic()
            if now_image != image:
                last_change, image = now, now_image
                settled_text = len(self.rows_with_text(image)) == self.slots
                if not settled_text and image != before:
                    blank = True
            elif (last_change is not None and image != before and settled_text
                  and now - last_change >= SETTLE_SECONDS
                  and self.probe.last_repaint() > last_change + SETTLE_SECONDS / 2):
                return last_change - started, image, blank
            time.sleep(POLL_SECONDS)
        fail(f"the rows did not settle on {self.case.orders} orders")

    def key_action(self, *keys):
        before = self.visible()
        self.screen.focus(self.run.window)
        pressed = time.monotonic()
        self.screen.keys(*keys)
        wait, image, blank = self.rows_painted(before, pressed)
        measure = Measure(wait, blank=blank)
        measure.gap = self.probe.longest_gap(pressed, pressed + wait, self.run)
        return measure, image

    # The scroll bar.

    def bar_column(self):
        image = self.run.window.get_image(BAR_X, GROOVE_TOP, 1, GROOVE_BOTTOM - GROOVE_TOP,
                                          X.ZPixmap, 0xFFFFFFFF)
        return list(memoryview(image.data).cast("I"))

    def thumb(self):
        """The thumb's top and bottom (exclusive) in window coordinates, and its place 0..1."""
        column = self.bar_column()
        trough = max(set(column), key=column.count)
        inside = [offset for offset, colour in enumerate(column) if colour != trough]
        if not inside:
            fail("no thumb on the scroll bar")
        # The thumb is the longest run of pixels not of the trough's colour.
        runs, start = [], inside[0]
        for previous, offset in zip(inside, inside[1:] + [None]):
            if offset != previous + 1:
                runs.append((start, previous + 1))
                start = offset
        top, bottom = max(runs, key=lambda run: run[1] - run[0])
        travel = len(column) - (bottom - top)
        place = top / travel if travel > 0 else 0.0
        return GROOVE_TOP + top, GROOVE_TOP + bottom, place

    def drag(self, to_bottom):
        top, bottom, _ = self.thumb()
        held = (top + bottom) // 2
        if to_bottom:
            target = GROOVE_BOTTOM + 6
        else:
            travel = (GROOVE_BOTTOM - GROOVE_TOP) - (bottom - top)
            target = held + (GROOVE_TOP + travel // 2 - top)
        before = self.visible()
        place = self.run.window.translate_coords(self.screen.root, 0, 0)
        connection = self.screen.connection

        def move(y):
            xtest.fake_input(connection, X.MotionNotify, x=BAR_X - place.x, y=y - place.y)
            connection.sync()

        move(held)
        pressed = time.monotonic()
        xtest.fake_input(connection, X.ButtonPress, 1)
        connection.sync()
        for step in range(1, DRAG_STEPS + 1):
            time.sleep(DRAG_STEP_SECONDS)
            move(held + (target - held) * step // DRAG_STEPS)
        time.sleep(DRAG_STEP_SECONDS)
        xtest.fake_input(connection, X.ButtonRelease, 1)
        connection.sync()
        released = time.monotonic()
        wait, _, blank = self.rows_painted(before, released)
        measure = Measure(wait, blank=blank, thumb=self.thumb()[2])
        measure.gap = self.probe.longest_gap(pressed, released + wait, self.run)
        return measure

    # Refresh.

    def highlighted_row(self):
        for row in range(3):
            line = self.screen.lines(self.run.window, self.layout.left,
                                     self.layout.highlight_probe(row), self.layout.width, 1)[0]
            if self.screen.commonest_colour(line) == self.layout.highlight:
                return row
        return None

    def refresh(self):
        if self.highlighted_row() != 0:
            fail("Refresh is timed with the first order current")
        geometry = self.run.window.get_geometry()
        button_width = geometry.width / NAVIGATOR_BUTTONS
        clicked = time.monotonic()
        self.screen.click(self.run.window, int(geometry.width - button_width / 2),
                          NAVIGATOR_HEIGHT // 2)
        # The clicks that come while the program waits are dropped: the next one may be taken.
        deadline, target, last_click = self.deadline(), 1, 0.0
        blank = False
        while time.monotonic() < deadline:
            self.run.alive()
            now = time.monotonic()
            if now - last_click >= CLICK_AGAIN_SECONDS:
                self.screen.click(self.run.window, self.layout.left + 40,
                                  self.layout.text_top + target * self.layout.row_pitch)
                last_click, target = now, 3 - target
            if self.highlighted_row() not in (None, 0):
                image = self.visible()
                if len(self.rows_with_text(image)) == self.slots:
                    answered = time.monotonic()
                    break
                blank = True
            time.sleep(POLL_SECONDS)
        else:
            fail("the grid did not answer after Refresh")
        measure = Measure(answered - clicked, blank=blank)
        measure.gap = self.probe.longest_gap(clicked, answered, self.run)
        # Clicks still on their way land before the next key.
        image, since = self.visible(), time.monotonic()
        while time.monotonic() - since < CLICKS_SETTLE_SECONDS:
            time.sleep(POLL_SECONDS)
            now_image = self.visible()
            if now_image != image:
                image, since = now_image, time.monotonic()
        return measure


def run_scenario(scenario, screen, display_name, program, case, layout, probe, drag_after):
    watch = Watch(screen, display_name, program, case, layout, probe)
    result = Scenario()
    try:
        result.measures["open"] = watch.open()
        if scenario == "end":
            result.measures["end"], result.last_rows = watch.key_action("Control_L", "End")
        elif scenario in ("middle", "bottom"):
            time.sleep(drag_after)
            measure = watch.drag(scenario == "bottom")
            if scenario == "middle":
                watch.run.wait_for_idle()
                measure.landed = watch.thumb()[2]
            result.measures[scenario] = measure
        elif scenario == "refresh":
            watch.run.wait_for_idle()
            result.measures["refresh"] = watch.refresh()
            result.measures["refresh-end"], _ = watch.key_action("Control_L", "End")
        return result
    finally:
        watch.stop()


# ----------------------------------------------------------------------------------------------
# The report.


def print_table(sizes, programs, results, runs, drag_after):
    labels = list(programs)
    print()
    print(f"Medians of {runs} runs, in milliseconds. wait: from the action to its rows painted; "
          "unpainted: the longest the window went without painting during the action.")
    print()
    titles = ["action", "orders"]
    for what in ("wait", "unpainted"):
        titles += [f"{what}, {label}" for label in labels]
        if len(labels) == 2:
            titles.append(f"{what}, {labels[1]} / {labels[0]}")
    print(table_row(titles))
    print(table_rule("<" + ">" * (len(titles) - 1)))
    for action, title in ACTIONS:
        for orders in sizes:
            cells = [title, f"{orders:,}"]
            for what in ("wait", "gap"):
                values = [median(getattr(measure, what)
                                 for measure in results[label][orders][action])
                          for label in labels]
                cells += [milliseconds(value) for value in values]
                if len(labels) == 2:
                    cells.append(ratio(values[1], values[0]))
            print(table_row(cells))
    print()
    print("open: from the program's start to its first row painted (unpainted: from its window's "
          "map; -: the first row came before the helper's first cycle), in every scenario's start. Ctrl+End: pressed as soon as the first row is painted; "
          f"the thumb: pressed {drag_after:g} s after it. Refresh: once the program rests with the first order current, "
          "to the grid taking a click on another row with every row holding text; then Ctrl+End.")
    print()
    for action, title in ACTIONS:
        for orders in sizes:
            for label in labels:
                measures = results[label][orders][action]
                notes = []
                blank = sum(measure.blank for measure in measures)
                if blank:
                    notes.append(f"rows without text painted first in {blank} of "
                                 f"{len(measures)}")
                thumbs = [measure.thumb for measure in measures if measure.thumb is not None]
                if thumbs:
                    notes.append("thumb once the rows settled at "
                                 + ", ".join(f"{value:.3f}" for value in thumbs))
                landed = [measure.landed for measure in measures if measure.landed is not None]
                if landed:
                    notes.append("once the program rests at "
                                 + ", ".join(f"{value:.3f}" for value in landed))
                waits = ", ".join(milliseconds(measure.wait) for measure in measures)
                gaps = ", ".join(milliseconds(measure.gap) for measure in measures)
                print(f"{title}, {orders:,}, {label}: waits {waits}; unpainted {gaps}"
                      + "".join(f"; {note}" for note in notes))


# ----------------------------------------------------------------------------------------------


def parse_arguments():
    build = os.path.join(ROOT, "build")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--orders", type=order_counts, default=order_counts("1000000,5000000"),
                        help="SQLite order counts (comma-separated)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", default=os.path.join(build, "src/app/orders"))
    parser.add_argument("--before", help="an earlier build of the program, run alongside")
    parser.add_argument("--sample-tool",
                        default=os.path.join(build, "tools/sample-database/make-sample-database"))
    parser.add_argument("--samples", metavar="FOLDER",
                        help="make the sample files here and keep them, or use those there")
    parser.add_argument("--drag-after", type=float, default=DRAG_AFTER_SECONDS,
                        help="seconds from the first row painted to the press on the thumb")
    parser.add_argument("--scenarios", default=",".join(SCENARIOS),
                        help=f"some of {','.join(SCENARIOS)}")
    arguments = parser.parse_args()
    for name in ("program", "before", "sample_tool", "samples"):
        if getattr(arguments, name):
            setattr(arguments, name, os.path.abspath(getattr(arguments, name)))
    for path in (arguments.program, arguments.sample_tool, arguments.before):
        if path and not os.access(path, os.X_OK):
            fail(f"{path} is missing: build the targets orders and make-sample-database first")
    arguments.scenarios = [item for item in arguments.scenarios.split(",") if item]
    if not arguments.scenarios or set(arguments.scenarios) - set(SCENARIOS):
        fail(f"--scenarios takes some of {','.join(SCENARIOS)}")
    return arguments


def sample_case(tool, samples, scratch, orders, name=None):
    path = os.path.join(samples, f"orders-{orders}.mdb")
    if not os.path.exists(path):
        started = time.monotonic()
        subprocess.run([tool, "--output", path + ".part", "--orders", str(orders)], check=True,
                       stdout=subprocess.DEVNULL)
        os.rename(path + ".part", path)
        print(f"made {orders:,} orders in {time.monotonic() - started:.0f} s", flush=True)
    return sqlite_case(path, orders, os.path.join(scratch, name or f"sqlite-{orders}"))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--probe":
        probe_main(sys.argv[2], PROBE_PLACE)
        return
    arguments = parse_arguments()
    services, scratch = start_services("orders-places.")
    samples = arguments.samples or os.path.join(scratch, "samples")
    os.makedirs(samples, exist_ok=True)
    try:
        tiny = sample_case(arguments.sample_tool, samples, scratch, TINY_ORDERS,
                           "calibration")
        cases = {orders: sample_case(arguments.sample_tool, samples, scratch, orders)
                 for orders in arguments.orders}

        display_name = start_display_service(services)
        screen = Screen(display_name)
        # The calibration waits for a still window: the helper's window would never let it be.
        layout = calibrate(screen, display_name, arguments.program, tiny)
        probe = Probe(services, display_name, scratch)

        programs = {"orders": arguments.program}
        if arguments.before:
            programs = {"before": arguments.before, "after": arguments.program}
        labels = list(programs)
        results = {label: {orders: {action: [] for action, _ in ACTIONS}
                           for orders in arguments.orders} for label in labels}
        last_rows = {}

        def one(scenario, label, orders):
            return run_scenario(scenario, screen, display_name, programs[label], cases[orders],
                                layout, probe, arguments.drag_after)

        for orders in arguments.orders:
            for scenario in arguments.scenarios:
                for label in labels:
                    result = one(scenario, label, orders)
                    if scenario == "end":
                        last_rows[(label, orders)] = result.last_rows
        print("warm-up done", flush=True)
        for number in range(arguments.runs):
            turn = labels if number % 2 == 0 else labels[::-1]
            for orders in arguments.orders:
                for scenario in arguments.scenarios:
                    for label in turn:
                        result = one(scenario, label, orders)
                        for action, measure in result.measures.items():
                            results[label][orders][action].append(measure)
                        if scenario == "end" and result.last_rows != last_rows[(label, orders)]:
                            print(f"places: {label}, {orders:,} orders: the last "
                                  "rows after Ctrl+End differ from the warm-up's",
                                  file=sys.stderr)
            print(f"run {number + 1} of {arguments.runs} done", flush=True)
        if len(labels) == 2:
            for orders in arguments.orders:
                pictures = [last_rows.get((label, orders)) for label in labels]
                if pictures[0] is not None and pictures[0] != pictures[1]:
                    print(f"places: {orders:,} orders: the programs show different last rows "
                          "after Ctrl+End", file=sys.stderr)
        print_table(arguments.orders, programs, results, arguments.runs, arguments.drag_after)
    finally:
        services.stop()


if __name__ == "__main__":
    main()
