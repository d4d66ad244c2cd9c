#!/usr/bin/python3
"""What a user of the program sees and does, for the whole-program tests.

Reads the program's windows through the accessibility bus (AT-SPI), closes a window as a
window manager's close box does (a WM_DELETE_WINDOW message), and measures window frames where a
window manager runs.

  desktop.py showing APP             names of the program's windows on screen, one a line
  desktop.py wait-window APP NAME    waits until a window NAME is on screen; prints its texts
  desktop.py close NAME              asks the on-screen window NAME to close
  desktop.py grid APP NAME           the grid of window NAME: its place and size on screen, and the
                                     first cell of its selected row (x y width height text)
  desktop.py watch-frames LOG         records, until ended, every top-level window's place and size
                                     as it is mapped and each time it changes (start it before
                                     the program)
  desktop.py frame NAME [LOG]        the outer place and size of window NAME with the window
                                     manager's frame (x y width height); with the LOG of
                                     watch-frames, fails if the frame was shown at another place or
                                     size before
  desktop.py titles APP NAME         the column titles of the grid of window NAME, as a reader
                                     finds them (each column's header), one a line
  desktop.py buttons APP NAME        the names of the push buttons of window NAME, one a line
"""
import sys
import time

WAIT_SECONDS = 30


def program(app_name):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == app_name:
            return app
    return None


def showing_windows(app_name):
    import pyatspi
    app = program(app_name)
    if app is None:
        return []
    windows = []
    for window in app:
        if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
            windows.append(window)
    return windows


def texts(node):
    """The names of the labels inside a window, in order: a message box's text."""
    import pyatspi
    found = []
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LABEL and child.name:
            found.append(child.name)
        found.extend(texts(child))
    return found


def wait_window(app_name, name):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        for window in showing_windows(app_name):
            if window.name == name:
                print("\n".join(texts(window)))
                return 0
        time.sleep(0.1)
    print(f"no window {name!r} appeared", file=sys.stderr)
    return 1


def top_level_windows(screen):
    """Every window that has a name, at any depth: under a window manager the program's windows
    sit inside its frames."""
    pending = [screen.screen().root]
    while pending:
        window = pending.pop()
        for child in window.query_tree().children:
            pending.append(child)
            yield child


def named_window(screen, name):
    from Xlib import X, error
    for window in top_level_windows(screen):
        try:
            if window.get_wm_name() == name and window.get_attributes().map_state == X.IsViewable:
                return window
        except (error.BadWindow, error.BadDrawable):  # it went away while we looked
            continue
    return None


def close(name):
    from Xlib import X, display, protocol
    screen = display.Display()
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    window = named_window(screen, name)
    if window is None:
        print(f"no window {name!r} on screen", file=sys.stderr)
        return 1
    message = protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # A round trip, not a flush: a request only flushed before the connection closes was now and
    # then never carried out, and the window stayed open.
    screen.sync()
    return 0


def watch_frames(log_path):
    """Logs `map ID X Y WIDTH HEIGHT BORDER` and `configure ...` for the root's children."""
    from Xlib import X, display
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    known = {}
    with open(log_path, "w", buffering=1) as log:
        log.write("ready\n")
        while True:
            event = screen.next_event()
            if event.type in (X.CreateNotify, X.ConfigureNotify):
                window = event.window
                known[window.id] = (event.x, event.y, event.width, event.height,
                                    event.border_width)
                if event.type == X.ConfigureNotify:
                    log.write(f"configure {window.id} {' '.join(map(str, known[window.id]))}\n")
            elif event.type == X.MapNotify and event.window.id in known:
                log.write(f"map {event.window.id} {' '.join(map(str, known[event.window.id]))}\n")


def frame(name, log_path=None):
    from Xlib import X, display
    screen = display.Display()
    root = screen.screen().root
    window = named_window(screen, name)
    if window is None:
        print(f"no window {name!r} on screen", file=sys.stderr)
        return 1
    extents = window.get_full_property(screen.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
    left, right, top, bottom = extents.value if extents else (0, 0, 0, 0)
    geometry = window.get_geometry()
    origin = window.translate_coords(root, 0, 0)
    print(-origin.x - left, -origin.y - top, geometry.width + left + right,
          geometry.height + top + bottom)
    if log_path is None:
        return 0
    # The frame is the window manager's window that holds the program's window.
    outer = window
    while outer.query_tree().parent.id != root.id:
        outer = outer.query_tree().parent
    outer_geometry = outer.get_geometry()
    final = (outer_geometry.x, outer_geometry.y, outer_geometry.width, outer_geometry.height,
             outer_geometry.border_width)
    mapped = False
    with open(log_path) as log:
        for line in log:
            words = line.split()
            if len(words) != 7 or int(words[1]) != outer.id:
                continue
            mapped = mapped or words[0] == "map"
            shown = tuple(int(word) for word in words[2:])
            if mapped and shown != final:
                print(f"the frame of {name!r} was shown at {shown} before {final}", file=sys.stderr)
                return 1
    if not mapped:
        print(f"the frame of {name!r} was not seen mapped", file=sys.stderr)
        return 1
    return 0


def grid(app_name, name):
    import pyatspi
    for window in showing_windows(app_name):
        if window.name != name:
            continue
        table_node = find_role(window, pyatspi.ROLE_TABLE)
        if table_node is None:
            break
        extents = table_node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        table = table_node.queryTable()
        selected = table.getSelectedRows()
        text = table.getAccessibleAt(selected[0], 0).name if len(selected) == 1 else ""
        print(extents.x, extents.y, extents.width, extents.height, text)
        return 0
    print(f"no grid in a window {name!r}", file=sys.stderr)
    return 1


def titles(app_name, name):
    import pyatspi
    for window in showing_windows(app_name):
        if window.name != name:
            continue
        table = find_role(window, pyatspi.ROLE_TABLE).queryTable()
        for column in range(table.nColumns):
            header = table.getColumnHeader(column)
            print(header.name if header is not None else "")
        return 0
    print(f"no window {name!r}", file=sys.stderr)
    return 1


def buttons(app_name, name):
    import pyatspi
    for window in showing_windows(app_name):
        if window.name != name:
            continue
        pending = [window]
        while pending:
            node = pending.pop(0)
            for child in node:
                if child is None:
                    continue
                if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                    print(child.name)
                pending.append(child)
        return 0
    print(f"no window {name!r}", file=sys.stderr)
    return 1


def find_role(node, role):
    for child in node:
        if child is None:
            continue
        if child.getRole() == role:
            return child
        found = find_role(child, role)
        if found is not None:
            return found
    return None


def main(arguments):
    command = arguments[0]
    if command == "showing":
        print("\n".join(window.name for window in showing_windows(arguments[1])))
        return 0
    if command == "wait-window":
        return wait_window(arguments[1], arguments[2])
    if command == "close":
        return close(arguments[1])
    if command == "grid":
        return grid(arguments[1], arguments[2])
    if command == "watch-frames":
        return watch_frames(arguments[1])
    if command == "frame":
        return frame(*arguments[1:3])
    if command == "titles":
        return titles(arguments[1], arguments[2])
    if command == "buttons":
        return buttons(arguments[1], arguments[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
