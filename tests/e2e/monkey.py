"""A seeded monkey for one program: random clicks, drags and keys, each
aimed at a point where that program's own window lies on top, never at
another client's. The X server and the window manager are asked directly
(python-xlib) what is where; input goes through xdotool as in xtools.

Every action is followed by a round trip through the program's event loop
(_NET_WM_PING, answered by GDK from whatever loop runs, nested ones
included): once the answer is in, the program has handled the action and
its own requests (a window closed, another shown) are at the server. So the
next action is chosen from what the screen really shows, and a program that
stops handling events is caught at the action that stopped it."""
import random
import select
import subprocess
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event as xevent

import layout
import xtools

# Captions that need Enter rather than Esc to go: the program's message
# boxes and a page's script dialogs.
MESSAGE_BOXES = ("信息：", "来自网页的消息")
LETTERS = "abcdefghijklmnopqrstuvwxyz"
# How often a point on the main window is aimed at its row of buttons.
BUTTON_ROW_SHARE = 0.3


class Unresponsive(AssertionError):
    pass


class Window:
    def __init__(self, wid, name, x, y, width, height, pid):
        self.id, self.name, self.pid = wid, name, pid
        self.x, self.y, self.width, self.height = x, y, width, height

    def contains(self, px, py):
        return self.x <= px < self.x + self.width and self.y <= py < self.y + self.height

    def __repr__(self):
        return f"{self.name or '?'}#{self.id:#x}@{self.x},{self.y}+{self.width}x{self.height}"


class Screen:
    """What the X server and the window manager show, read over one
    connection of our own."""

    def __init__(self, pid):
        self.pid = pid
        self.display = display.Display()
        self.root = self.display.screen().root
        # Pongs go to the root window with SubstructureNotify among the masks.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        atom = self.display.intern_atom
        self.atoms = {name: atom(name) for name in (
            "_NET_CLIENT_LIST_STACKING", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "WM_PROTOCOLS",
            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN")}
        self.menu_types = {atom(f"_NET_WM_WINDOW_TYPE_{t}") for t in ("POPUP_MENU", "DROPDOWN_MENU", "COMBO", "MENU")}
        self.size = (self.display.screen().width_in_pixels, self.display.screen().height_in_pixels)
        self._token = 1000

    def close(self):
        self.display.close()

    def _property(self, window, name, kind=X.AnyPropertyType):
        try:
            reply = window.get_full_property(self.atoms[name], kind)
        except error.XError:
            return None
        return reply.value if reply is not None else None

    def _describe(self, wid, pid):
        window = self.display.create_resource_object("window", wid)
        try:
            if window.get_attributes().map_state != X.IsViewable:
                return None
            geometry = window.get_geometry()
            origin = self.root.translate_coords(window, 0, 0)
        except error.XError:
            return None  # gone meanwhile
        name = self._property(window, "_NET_WM_NAME", self.atoms["UTF8_STRING"])
        name = name.decode("utf-8", "replace") if isinstance(name, bytes) else ""
        return Window(wid, name, origin.x, origin.y, geometry.width, geometry.height, pid)

    def _pid(self, wid):
        window = self.display.create_resource_object("window", wid)
        value = self._property(window, "_NET_WM_PID", Xatom.CARDINAL)
        if value is not None and len(value):
            return int(value[0])
        # Where the toolkit publishes no _NET_WM_PID (seen inside a Docker
        # container), the program's class stands in: one program runs at a time.
        try:
            wm_class = window.get_wm_class()
        except error.XError:
            return None
        return self.pid if wm_class and wm_class[0] == "vantelo" else None

    def clients(self):
        """Every viewable managed window, bottom first."""
        stacking = self._property(self.root, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        found = []
        for wid in (stacking or []):
            window = self._describe(int(wid), self._pid(int(wid)))
            if window is not None:
                found.append(window)
        return found

    def windows(self):
        """The program's viewable managed windows, bottom first."""
        return [w for w in self.clients() if w.pid == self.pid]

    def hidden_windows(self):
        """The program's managed windows the window manager keeps minimised."""
        stacking = self._property(self.root, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW) or []
        hidden = []
        for wid in stacking:
            if self._pid(int(wid)) != self.pid:
                continue
            state = self._property(self.display.create_resource_object("window", int(wid)), "_NET_WM_STATE",
                                   Xatom.ATOM)
            if state is not None and self.atoms["_NET_WM_STATE_HIDDEN"] in list(state):
                hidden.append(int(wid))
        return hidden

    def open_menus(self):
        """The program's pop-up menus (a page's drop-down list, say): windows
        of their own outside the window manager's list, holding the grab."""
        menus = []
        for child in self.root.query_tree().children:
            try:
                if not child.get_attributes().override_redirect:
                    continue
            except error.XError:
                continue
            kinds = self._property(child, "_NET_WM_WINDOW_TYPE", Xatom.ATOM)
            if kinds is not None and set(kinds) & self.menu_types and self._pid(child.id) in (self.pid, None):
                described = self._describe(child.id, self.pid)
                if described is not None:
                    menus.append(described)
        return menus

    def topmost_at(self, x, y):
        """The managed window on top at a screen point, or None."""
        for window in reversed(self.clients()):
            if window.contains(x, y):
                return window
        return None

    def focus_owner(self, windows):
        """Which of the given windows holds the keyboard focus (the focus may
        sit on a child of one), or None."""
        ids = {w.id: w for w in windows}
        try:
            current = self.display.get_input_focus().focus
            while isinstance(current, type(self.root)) and current.id != self.root.id:
                if current.id in ids:
                    return ids[current.id]
                current = current.query_tree().parent
        except error.XError:
            return None
        return None

    def ping(self, wid, timeout):
        """Sends _NET_WM_PING and waits for the answer: True once the
        program's loop has handled everything sent to it before."""
        self._token += 1
        token = self._token
        window = self.display.create_resource_object("window", wid)
        message = xevent.ClientMessage(window=window, client_type=self.atoms["WM_PROTOCOLS"],
                                       data=(32, [self.atoms["_NET_WM_PING"], token, wid, 0, 0]))
        window.send_event(message, event_mask=0)
        self.display.flush()
        deadline = time.monotonic() + timeout
        while True:
            while self.display.pending_events():
                answer = self.display.next_event()
                if answer.type == X.ClientMessage and answer.client_type == self.atoms["WM_PROTOCOLS"]:
                    values = answer.data[1]
                    if values[0] == self.atoms["_NET_WM_PING"] and values[1] == token:
                        return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([self.display.fileno()], [], [], min(left, 0.2))


def _xdotool(*args, timeout=15):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=timeout)


def activate(window):
    """Asks the window manager to give a window (or a window id) the focus,
    as a click on its taskbar entry would; waits until it has (bounded)."""
    try:
        _xdotool("windowactivate", "--sync", getattr(window, "id", window), timeout=5)
    except subprocess.TimeoutExpired:
        pass


class Monkey:
    """Picks and performs one random action at a time on the program's
    windows; every action is written to the log before it is done."""

    def __init__(self, pid, main_window, seed, log, alive, ping_timeout=30.0):
        self.random = random.Random(seed)
        self.screen = Screen(pid)
        self.main = main_window
        self.log = log
        self.alive = alive
        self.ping_timeout = ping_timeout
        self.started = time.monotonic()

    def close(self):
        self.screen.close()

    def note(self, text):
        self.log.write(f"{time.monotonic() - self.started:7.2f} {text}\n")
        self.log.flush()

    def settle(self):
        """Waits until the program has handled all input so far."""
        if not self.alive():
            raise AssertionError("the program has ended")
        if not self.screen.ping(self.main, self.ping_timeout):
            raise Unresponsive(f"the program did not answer a ping within {self.ping_timeout}s"
                               if self.alive() else "the program has ended")

    # Points --------------------------------------------------------------

    def _allowed(self, window, x, y):
        """Not the main window's minimise and close buttons, which would end
        the run or hide its main window; another window's both: a minimised
        modal window takes the main window along, and both come back from
        the main window's taskbar entry (see act)."""
        if layout.in_title_bar(window.y, y) and x - window.x >= window.width - layout.TITLE_BUTTONS_WIDTH:
            return window.id != self.main
        return True

    def _point_on(self, window):
        """A random screen point inside window where the program's window is
        on top (not necessarily this one), or None. On the main window a
        user goes for the button row more often than its size says."""
        width, height = self.screen.size
        left, top, right, bottom = window.x, window.y, window.x + window.width, window.y + window.height
        if window.id == self.main and self.random.random() < BUTTON_ROW_SHARE:
            row, (x, y) = layout.Main.button_row, layout.client_origin(window.x, window.y)
            left, top = x + row.left, y + row.top
            right, bottom = left + row.width, top + row.height
        left, top, right, bottom = max(left, 0), max(top, 0), min(right, width), min(bottom, height)
        if left >= right or top >= bottom:
            return None
        for _ in range(20):
            x = self.random.randrange(left, right)
            y = self.random.randrange(top, bottom)
            above = self.screen.topmost_at(x, y)
            if above is not None and above.pid == self.screen.pid and self._allowed(above, x, y):
                return x, y, above
        return None

    def _window(self, windows):
        """The top window is likelier, as a user's eye goes to it."""
        weights = [1 + 2 * (i == len(windows) - 1) for i in range(len(windows))]
        return self.random.choices(windows, weights)[0]

    # Actions -------------------------------------------------------------

    def act(self, index):
        windows = self.screen.windows()
        if not windows and self.main in self.screen.hidden_windows():
            # Minimised as a whole: a user brings it back from the taskbar.
            self.note(f"{index} restore the minimised program from the main window's taskbar entry")
            activate(self.main)
            return
        if not windows:
            raise AssertionError("the program shows no window")
        kind = self.random.choices(["click", "double-click", "drag", "key"], [45, 5, 15, 35])[0]
        window = self._window(windows)
        if kind == "key":
            return self._key(index, window)
        point = self._point_on(window)
        if point is None:
            self.note(f"{index} skip: no free point on {window}")
            return
        x, y, target = point
        if kind == "drag":
            return self._drag(index, x, y, target)
        self.note(f"{index} {kind} {x},{y} on {target}")
        xtools.move_pointer(x, y)
        _xdotool("click", "--repeat", 2 if kind == "double-click" else 1, 1)

    def _drag(self, index, x, y, window):
        """Press, travel and release. The end point keeps the window's title
        bar on the screen, as a user who wants it back would."""
        width, height = self.screen.size
        dx = self.random.randint(-300, 300)
        dy = self.random.randint(-200, 200)
        dx = max(min(dx, width - 100 - window.x), -window.x - window.width + 100)
        dy = max(min(dy, height - 60 - window.y), -window.y)
        to_x = min(max(x + dx, 0), width - 1)
        to_y = min(max(y + dy, 0), height - 1)
        self.note(f"{index} drag {x},{y} -> {to_x},{to_y} on {window}")
        xtools.move_pointer(x, y)
        _xdotool("mousedown", 1)
        try:
            steps = self.random.randint(2, 8)
            for step in range(1, steps + 1):
                _xdotool("mousemove", x + (to_x - x) * step // steps, y + (to_y - y) * step // steps)
        finally:
            _xdotool("mouseup", 1)

    def _key(self, index, window):
        name = self.random.choices(["Tab", "Escape", "Return", "space", "letter"], [30, 15, 15, 15, 25])[0]
        if name == "letter":
            name = self.random.choice(LETTERS)
        activate(window)
        self.settle()
        focused = self.screen.focus_owner(self.screen.windows())
        if name == "Escape" and (focused is None or focused.id == self.main):
            # Esc closes the main window, and with it the run: it goes only
            # to a window above it that holds the focus.
            name = "Tab"
        if focused is None:
            self.note(f"{index} skip key {name}: the focus is on no window of the program")
            return
        self.note(f"{index} key {name} to {focused}")
        _xdotool("key", "--clearmodifiers", name)

    # Closing -------------------------------------------------------------

    def _gone(self, window):
        return all(w.id != window.id for w in self.screen.windows())

    def close_menus(self, timeout=10):
        """A pop-up menu holds the keyboard, so Esc reaches it and nothing
        else."""
        for _ in range(5):
            menus = self.screen.open_menus()
            if not menus:
                return
            self.note(f"close menu {menus[-1]} with Escape")
            _xdotool("key", "--clearmodifiers", "Escape")
            self.settle()
            xtools.wait_until(lambda: len(self.screen.open_menus()) < len(menus), timeout, "the menu to close")
        raise AssertionError(f"menus stay open: {self.screen.open_menus()}")

    def close_windows(self, timeout=10):
        """Closes every window of the program but the main one as a user
        would, the one with the focus first: Enter on a message box, Esc
        elsewhere. Each must go within the timeout. Returns what closed."""
        closed = []
        for _ in range(30):
            self.close_menus()
            others = [w for w in self.screen.windows() if w.id != self.main]
            if not others:
                return closed
            activate(others[-1])
            self.settle()
            focused = self.screen.focus_owner(self.screen.windows())
            if focused is None or focused.id == self.main:
                self.note(f"close: the focus stays off {others[-1]}")
                continue
            key = "Return" if focused.name in MESSAGE_BOXES else "Escape"
            self.note(f"close {focused} with {key}")
            _xdotool("key", "--clearmodifiers", key)
            self.settle()
            xtools.wait_until(lambda: self._gone(focused), timeout, f"{focused} to close on {key}")
            closed.append(focused.name)
        raise AssertionError(f"windows stay open: {self.screen.windows()}")
