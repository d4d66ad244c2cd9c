"""The program's window as a benchmark sees it from outside: its pixels, read with GetImage, and
input through XTest."""

import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.ext import xtest

from benchlib.services import fail

POLL_SECONDS = 0.005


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

