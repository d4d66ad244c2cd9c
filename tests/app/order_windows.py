"""The program's two windows as the whole-program tests see them and use them: read through the
accessibility bus (AT-SPI), clicked and typed into with xdotool as a user does."""
import subprocess
import sys
import time

import pyatspi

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
    fail(f"{what} did not happen")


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


def grid(orders_window):
    return next(node for node in descendants(orders_window)
                if node.getRole() == pyatspi.ROLE_TABLE)


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click(node, count=1):
    x, y = centre(node)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(count),
                    "--delay", "80", "1"], check=True)


def boxes(details):
    found = {node.name: node for node in descendants(details)
             if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)}
    missing = [name for name in BOX_NAMES if name not in found]
    if missing:
        fail(f"no edit boxes named {missing}; found {sorted(found)}")
    return found


def box_texts(details):
    found = boxes(details)
    texts = []
    for name in BOX_NAMES:
        text = found[name].queryText()
        texts.append(text.getText(0, text.characterCount))
    return texts


def same_value(text, value):
    """Whether a box's text shows a database value (None for null), numbers compared as numbers."""
    if value is None:
        return text == ""
    try:
        return abs(float(text) - float(value)) <= 1e-6 * max(1.0, abs(float(value)))
    except ValueError:
        return False


def shows_line(details, line):
    return all(same_value(text, value) for text, value in zip(box_texts(details), line))


def button(details, name):
    for node in descendants(details):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            return node
    fail(f"no button {name}")


def enabled(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def type_into(box, text):
    """Replaces the text of an edit box with `text`, typed as a user types it."""
    click(box)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)
