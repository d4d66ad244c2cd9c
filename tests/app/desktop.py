#!/usr/bin/python3
"""What a user of the program sees and does, for the whole-program tests.

Reads the program's windows through the accessibility bus (AT-SPI) and closes a window as a
window manager's close box does (a WM_DELETE_WINDOW message), since no window manager runs on the
virtual display.

  desktop.py showing APP             names of the program's windows on screen, one a line
  desktop.py wait-window APP NAME    waits until a window NAME is on screen; prints its texts
  desktop.py close NAME              asks the on-screen window NAME to close
  desktop.py grid APP NAME           the grid of window NAME: its place and size on screen, and the
                                     first cell of its selected row (x y width height text)
  desktop.py titles APP NAME         the column titles of the grid of window NAME, as a reader
                                     finds them (each column's header), one a line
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


def close(name):
    from Xlib import X, display, protocol
    screen = display.Display()
    root = screen.screen().root
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    for window in root.query_tree().children:
        if window.get_wm_name() == name and window.get_attributes().map_state == X.IsViewable:
            message = protocol.event.ClientMessage(
                window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(message, event_mask=X.NoEventMask)
            screen.flush()
            return 0
    print(f"no window {name!r} on screen", file=sys.stderr)
    return 1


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
    if command == "titles":
        return titles(arguments[1], arguments[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
