"""Small helpers to drive and look at real X windows with xdotool, xwininfo
and ImageMagick. Every wait polls a condition against a deadline."""
import io
import json
import os
import re
import subprocess

from PIL import Image

import layout
from waiting import Timeout, holds_for, wait_until  # noqa: F401  (the tests reach them through here)


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout


def window_name(window):
    """The UTF-8 title (_NET_WM_NAME); xdotool's own name search only sees
    the legacy WM_NAME, which cannot hold the Chinese captions."""
    out = subprocess.run(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                         capture_output=True).stdout.decode("utf-8", "replace")
    match = re.search(r'= "(.*)"', out)
    return match.group(1) if match else ""


def find_windows(name_regex, pid=None):
    found = program_windows(pid) if pid else \
        [int(w) for w in run("xdotool", "search", "--onlyvisible", "--class", ".", check=False).split()]
    return [w for w in found if re.search(name_regex, window_name(w))]


def wait_for_window(name_regex, timeout=30.0):
    return wait_until(lambda: (find_windows(name_regex) or [None])[0], timeout, f"a window named {name_regex!r}")


def window_gone(window):
    return subprocess.run(["xwininfo", "-id", str(window)], capture_output=True).returncode != 0 or \
        "IsViewable" not in run("xwininfo", "-id", str(window), check=False)


def geometry(window):
    """Absolute x, y and outer width, height of a top-level window."""
    info = run("xwininfo", "-id", str(window))
    value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def screen_size():
    info = run("xwininfo", "-root")
    return int(re.search(r"Width:\s+(\d+)", info).group(1)), int(re.search(r"Height:\s+(\d+)", info).group(1))


def screenshot():
    data = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(data)).convert("RGB")


def save_screenshot(path, window=None):
    image = screenshot()
    if window is not None:
        x, y, w, h = geometry(window)
        image = image.crop((x, y, x + w, y + h))
    image.save(path)
    return path


def pointer_position():
    out = run("xdotool", "getmouselocation")
    return int(re.search(r"x:(-?\d+)", out).group(1)), int(re.search(r"y:(-?\d+)", out).group(1))


def move_pointer(x, y):
    # xdotool's --sync waits for a motion event, which never comes when the
    # pointer is already there (it gives up after many seconds).
    if pointer_position() != (x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y))


def click(x, y, button=1):
    move_pointer(x, y)
    run("xdotool", "click", str(button))


def press(button=1):
    run("xdotool", "mousedown", str(button))


def release(button=1):
    run("xdotool", "mouseup", str(button))


def key(window, *names):
    """Sends keys to the window that has the focus, after focusing window."""
    if window is not None:
        run("xdotool", "windowactivate", "--sync", str(window), check=False)
    run("xdotool", "key", "--clearmodifiers", *names)


def type_text(text):
    run("xdotool", "type", "--delay", "20", text)


def active_window():
    out = run("xdotool", "getactivewindow", check=False).strip()
    return int(out) if out else None


def stacking():
    """The managed windows, bottom to top, as the window manager stacks them."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False)
    return [int(word.rstrip(","), 16) for word in out.split() if word.startswith("0x")]


def above(upper, lower):
    order = stacking()
    return upper in order and lower in order and order.index(upper) > order.index(lower)


def pixel(image, x, y):
    return image.getpixel((x, y))


# The keys that close a window, by how a test names them.
CLOSING_KEYS = {"escape": "Escape", "enter": "Return", "alt-f4": "alt+F4"}


def close_window(window, how, what="the window"):
    """Closes a window as a user does, with a key sent to it ("escape",
    "enter", "alt-f4") or its close button ("close-button"), and waits until
    it is gone."""
    if how == "close-button":
        click_close_button(window)
    else:
        key(window, CLOSING_KEYS[how])
    wait_until(lambda: window_gone(window), 10, f"{what} to close")


def client_origin(window):
    return layout.client_origin(*geometry(window)[:2])


def client_point(window, x, y):
    """The screen point of a client point of the window."""
    origin = client_origin(window)
    return origin[0] + x, origin[1] + y


def click_client(window, x, y, button=1):
    click(*client_point(window, x, y), button=button)


def client_pixel(window, x, y):
    """The colour the screen shows now at a client point of the window."""
    return screenshot().getpixel(client_point(window, x, y))


def click_close_button(window):
    """Clicks the close button at the right end of the window's title bar."""
    x, y, w, _ = geometry(window)
    click(*layout.close_button(x, y, w))


def page_painted(window):
    """True once the framed page shows more than one colour below the band."""
    cx, cy = client_origin(window)
    image = screenshot().crop((cx, cy + 60, cx + 800, cy + 500)).convert("L")
    low, high = image.getextrema()
    return high - low > 40


def drag_by(window, x, y, dx, dy, steps=10):
    """Presses at a client point of the window, moves the pointer by dx, dy
    in steps and lets go."""
    x, y = client_point(window, x, y)
    move_pointer(x, y)
    press()
    for step in range(1, steps + 1):
        move_pointer(x + dx * step // steps, y + dy * step // steps)
    release()


def drag_window(window, from_x, from_y, to_x, to_y, steps=10):
    """Drags a window by a screen point of it to another point. The window
    follows only once the pointer has passed the drag threshold, and the
    press reaches the program through its loop, so the pointer swings past
    the threshold until the window follows before it travels on."""
    start = geometry(window)[:2]
    move_pointer(from_x, from_y)
    press()
    nudge = [0]

    def following():
        nudge[0] = 1 - nudge[0]
        move_pointer(from_x + 12 * nudge[0], from_y + 12 * nudge[0])
        return geometry(window)[:2] != start

    try:
        wait_until(following, 10, "the window to follow the pointer")
        for step in range(1, steps + 1):
            move_pointer(from_x + (to_x - from_x) * step // steps, from_y + (to_y - from_y) * step // steps)
    finally:
        release()


def program_windows(pid):
    """The visible top-level windows of one process. Where the toolkit sets
    no _NET_WM_PID (seen inside a Docker container), the windows of the
    program's class stand in: the tests run one program at a time."""
    search = lambda *how: [int(w) for w in run("xdotool", "search", "--onlyvisible", *how, check=False).split()]
    by_pid = search("--pid", str(pid))
    if by_pid or pid_is_published():
        return by_pid
    return search("--classname", "^vantelo$")


def pid_is_published():
    """Whether this X server's clients get _NET_WM_PID from the toolkit: the
    toolkit's client leader window carries it where it does."""
    for window in run("xdotool", "search", "--classname", "^vantelo$", check=False).split():
        if "_NET_WM_PID(CARDINAL)" in run("xprop", "-id", window, "_NET_WM_PID", check=False):
            return True
    return False


def transient_for(window):
    """The window named by WM_TRANSIENT_FOR, or None."""
    match = re.search(r"window id # (0x[0-9a-f]+)", run("xprop", "-id", str(window), "WM_TRANSIENT_FOR", check=False))
    return int(match.group(1), 16) if match else None


def net_wm_state(window):
    out = run("xprop", "-id", str(window), "-notype", "_NET_WM_STATE", check=False)
    return set(re.findall(r"_NET_WM_STATE_\w+", out))


def icons(window):
    """The images of _NET_WM_ICON as {(width, height): (ARGB, ...)}."""
    out = run("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON", check=False)
    if "=" not in out:
        return {}
    values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
    images, i = {}, 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        images[(width, height)] = tuple(values[i + 2:i + 2 + width * height])
        i += 2 + width * height
    return images


def clipboard(selection="clipboard"):
    """The text of an X selection (empty when nobody owns it)."""
    return subprocess.run(["xclip", "-o", "-selection", selection], capture_output=True).stdout.decode("utf-8")


def set_clipboard(text, selection="clipboard"):
    """Makes xclip own the selection with text; it serves it until another
    client takes the selection over, then exits by itself."""
    subprocess.run(["xclip", "-i", "-selection", selection], input=text.encode("utf-8"), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


_ACCESSIBLE_DUMP = r"""
import json, sys
import pyatspi
pid = int(sys.argv[1])
only = sys.argv[2] if len(sys.argv) > 2 else None
def walk(node, out, depth):
    out.append([depth, node.getRoleName(), node.name or ""])
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out, depth + 1)
    return out
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.get_process_id() == pid:
        print(json.dumps([walk(top, [], 0) for top in app if only is None or top.name == only]))
        break
else:
    print("[]")
"""


def accessible_windows(pid, bus_address, window_name=None):
    """The accessibility trees of one process's windows (or of those with the
    given name only), read over AT-SPI on the given session bus:
    [[(depth, role, name), ...] per window]. A fresh interpreter reads each
    time, so every call sees the bus as it is now. Naming the window keeps
    the walk out of the others: a page view held by a page's dialog answers
    nobody until the dialog is answered."""
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus_address)
    only = [window_name] if window_name is not None else []
    out = subprocess.run(["/usr/bin/python3", "-c", _ACCESSIBLE_DUMP, str(pid), *only], env=env, check=True,
                         capture_output=True, text=True, timeout=60).stdout
    return [[tuple(node) for node in tree] for tree in json.loads(out or "[]")]


def accessible_labels(pid, bus_address, window_name):
    """The texts of the labels in the program's window of that name (its
    title bar's own label left out)."""
    for tree in accessible_windows(pid, bus_address, window_name):
        if tree and tree[0][2] == window_name:
            return [name for _, role, name in tree[1:] if role == "label" and name and name != window_name]
    return None


_ACCESSIBLE_POINT = r"""
import json, sys
import pyatspi
pid, window, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
def find(node):
    if node.getRoleName() == role and (node.name or "") == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child) if child is not None else None
        if found is not None:
            return found
    return None
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.get_process_id() == pid:
        for top in app:
            node = find(top) if top.name == window else None
            if node is not None:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(json.dumps([box.x + box.width // 2, box.y + box.height // 2]))
                sys.exit(0)
print("null")
"""


def accessible_point(pid, bus_address, window_name, role, name):
    """The screen point in the middle of the first node with that role and
    name in the program's window of that name ("" for a menu's popup), read
    over AT-SPI; None while there is none."""
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus_address)
    out = subprocess.run(["/usr/bin/python3", "-c", _ACCESSIBLE_POINT, str(pid), window_name, role, name], env=env,
                         check=True, capture_output=True, text=True, timeout=60).stdout
    point = json.loads(out or "null")
    return tuple(point) if point else None


def x_resources(pids):
    """{resource type: count} of what the X server holds for the clients of
    the given processes (windows, pixmaps, graphics contexts...): a window
    that is closed but never destroyed keeps its X windows there."""
    from Xlib import display
    from Xlib.ext import res
    connection = display.Display()
    try:
        counts = {}
        clients = connection.res_query_client_ids([{"client": 0, "mask": res.LocalClientPIDMask}]).ids
        for client in clients:
            if client.value and client.value[0] in pids:
                for kind in connection.res_query_client_resources(client.spec.client).types:
                    name = connection.get_atom_name(kind.resource_type)
                    counts[name] = counts.get(name, 0) + kind.count
        return counts
    finally:
        connection.close()
