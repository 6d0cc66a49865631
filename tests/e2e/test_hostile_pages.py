"""Pages that turn against the program, in the main window and in the
schedule window: windows asked for in a loop and of every scheme, frames
that never stop loading, a page that loads itself for ever, a script that
never returns. Only web addresses may reach the desktop, a press of the
user's starts the browser at most once, and the program goes on answering."""
import re

import pytest

import xtools
from layout import Main, Schedule, page_control
from site_server import PAGES
from test_help_window import open_help
from test_schedule_window import SCHEDULE_PATH, open_schedule

LIVE_PATH = "/uploads/zhibo.html"
BURST = page_control(0).centre  # popups.html's #burst


class Place:
    """Where the hostile page is shown: its window (opened if need be), its
    address and the window's layout."""

    def __init__(self, program, where):
        self.path = LIVE_PATH if where == "main" else SCHEDULE_PATH
        self.layout = Main if where == "main" else Schedule
        self.window = program.window if where == "main" else open_schedule(program)

    def click_page(self, page_x, page_y, button=1):
        xtools.click_client(self.window, *self.layout.to_client(page_x, page_y), button=button)


def show(program, site, page, where):
    site.routes[LIVE_PATH if where == "main" else SCHEDULE_PATH] = PAGES / page
    program.start()
    return Place(program, where)


def opened_by(site, by):
    return [r for r in site.requests_for("/opened") if r["query"].get("by") == by]


def press_until_the_browser_starts(press, desktop, starts):
    """Presses (press()) until the browser has started `starts` times in
    all. A press within a second of the last start starts nothing, so the
    presses go on until one counts."""
    def started():
        if len(desktop.opened()) >= starts:
            return True
        press()
        return False
    xtools.wait_until(started, 30, f"browser start {starts}", interval=0.3)


def window_timer_running(site, path=None):
    xtools.wait_until(lambda: len(opened_by(site, "tick")) >= 3, 30, "the page's window timer to run")


@pytest.mark.parametrize("where", ["main", "schedule"])
def test_window_requests_reach_the_browser_once_per_press_and_only_as_web_addresses(program, site, desktop, where):
    place = show(program, site, "popups.html", where)
    # The page has asked for windows by the dozen, of every scheme, without
    # a press, and goes on asking every 20 ms.
    xtools.wait_until(lambda: opened_by(site, "load-done"), 30, "the page's requests on load")
    window_timer_running(site)
    assert desktop.opened() == []
    port = site.server_address[1]
    for starts in (1, 2, 3):
        # One click asks for windows of every odd scheme and then for 30
        # windows on the site: the first of those reaches the browser.
        press_until_the_browser_starts(lambda: place.click_page(*BURST), desktop, starts)
    ticks = len(opened_by(site, "tick"))
    xtools.wait_until(lambda: len(opened_by(site, "tick")) > ticks + 2, 20, "more of the window timer")
    opened = desktop.opened()
    firsts = [re.fullmatch(rf"http://127\.0\.0\.1:{port}/popup-target\?by=burst-(\d+)-0", a) for a in opened]
    assert len(opened) >= 3 and all(firsts), opened
    clicks = [int(first.group(1)) for first in firsts]
    assert clicks == sorted(set(clicks)), opened  # never two for one click
    assert site.requests_for("/popup-target") == []


def help_opens_and_closes_with_its_button(program):
    window = open_help(program)
    xtools.close_window(window, "close-button", "the help window")


def storm_going_on(site, path):
    """Every frame of storm.html has loaded many times over."""
    for frame in ("/storm-reload.html", "/storm-refresh.html", "/storm-hop.html"):
        site.wait_for(frame, count=30, timeout=30)


HOSTILE = {
    # page: a wait until the page is seen at work, given its own address
    "storm.html": storm_going_on,
    "refresh-self.html": lambda site, path: site.wait_for(path, count=30, timeout=30),
    "busy.html": lambda site, path: site.wait_for("/busy"),
    "popups.html": window_timer_running,
}


@pytest.mark.parametrize("page", list(HOSTILE))
@pytest.mark.parametrize("where", ["main", "schedule"])
def test_the_program_answers_while_the_page_runs_wild(program, site, desktop, page, where):
    place = show(program, site, page, where)
    HOSTILE[page](site, place.path)
    if where == "main":
        help_opens_and_closes_with_its_button(program)
    # A click in the page gives it the focus (and a press to answer); Esc
    # still closes the window it is in.
    place.click_page(150, 300)
    xtools.key(None, "Escape")
    if where == "schedule":
        xtools.wait_until(lambda: xtools.window_gone(place.window), 10, "the schedule window to close")
        help_opens_and_closes_with_its_button(program)
        xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0
    assert desktop.opened() == []


def keydowns(site):
    return [r["query"] for r in site.requests_for("/key")]


@pytest.mark.parametrize("where", ["main", "schedule"])
def test_a_held_key_starts_the_browser_once(program, site, desktop, where):
    # keydown-open.html asks for a window on every keydown, the X server's
    # auto-repeats included.
    place = show(program, site, "keydown-open.html", where)
    site.wait_for(place.path)
    xtools.wait_until(lambda: xtools.page_painted(place.window), 30, "the page to paint")
    place.click_page(180, 300)  # gives the page the keys
    port = site.server_address[1]
    xtools.run("xdotool", "keydown", "Right")
    try:
        xtools.wait_until(lambda: len([k for k in keydowns(site) if k["repeat"] == "1"]) >= 30, 30,
                          "the held key to repeat")
    finally:
        xtools.run("xdotool", "keyup", "Right")
    assert desktop.opened() == [f"http://127.0.0.1:{port}/popup-target?by=key-1"]
    # Released, the key is a fresh press again.
    press_until_the_browser_starts(lambda: xtools.run("xdotool", "key", "Right"), desktop, 2)
    assert desktop.opened()[1].startswith(f"http://127.0.0.1:{port}/popup-target?by=key-")
    assert site.requests_for("/popup-target") == []
