"""Pages that turn against the program, in the main window and in the
schedule window: windows asked for in a loop and of every scheme, frames
that never stop loading, a page that loads itself for ever, a script that
never returns. Only web addresses may reach the desktop, a press of the
user's starts the browser at most once, and the program goes on answering."""
import pytest

import xtools
from site_server import PAGES

LIVE_PATH = "/uploads/zhibo.html"
SCHEDULE_PATH = "/uploads/jiemubiao.html"
MAIN_PAGE_OFFSET = (115, -32)  # page point = client point + offset
SCHEDULE_PAGE_OFFSET = (44, 258)
SCHEDULE_BUTTON = (52, 16)  # 电视直播节目表, client point of the main window
HELP_BUTTON = (460 + 52, 16)  # 帮 助
BURST = (180, 350)  # page point of popups.html's #burst


class Place:
    """Where the hostile page is shown: its window (opened if need be), its
    address and the page's offset in the window."""

    def __init__(self, program, where):
        self.path = LIVE_PATH if where == "main" else SCHEDULE_PATH
        self.offset = MAIN_PAGE_OFFSET if where == "main" else SCHEDULE_PAGE_OFFSET
        if where == "main":
            self.window = program.window
        else:
            origin = xtools.client_origin(program.window)
            xtools.click(origin[0] + SCHEDULE_BUTTON[0], origin[1] + SCHEDULE_BUTTON[1])
            self.window = xtools.wait_for_window("^电视节目表$")

    def click_page(self, page_x, page_y):
        origin = xtools.client_origin(self.window)
        xtools.click(origin[0] + page_x - self.offset[0], origin[1] + page_y - self.offset[1])


def show(program, site, page, where):
    site.routes[LIVE_PATH if where == "main" else SCHEDULE_PATH] = PAGES / page
    program.start()
    return Place(program, where)


def opened_by(site, by):
    return [r for r in site.requests_for("/opened") if r["query"].get("by") == by]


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
    for clicks in (1, 2, 3):
        # One click asks for windows of every odd scheme and then for 30
        # windows on the site: the first of those reaches the browser.
        place.click_page(*BURST)
        xtools.wait_until(lambda: [r for r in opened_by(site, "burst") if r["query"]["n"] == str(clicks)], 20,
                          f"click {clicks} to reach the page")
        xtools.wait_until(lambda: len(desktop.opened()) >= clicks, 20, f"the browser for click {clicks}")
    ticks = len(opened_by(site, "tick"))
    xtools.wait_until(lambda: len(opened_by(site, "tick")) > ticks + 2, 20, "more of the window timer")
    assert desktop.opened() == [f"http://127.0.0.1:{port}/popup-target?by=burst-{n}-0" for n in (1, 2, 3)]
    assert site.requests_for("/popup-target") == []


def help_opens_and_closes_with_its_button(program):
    origin = xtools.client_origin(program.window)
    xtools.click(origin[0] + HELP_BUTTON[0], origin[1] + HELP_BUTTON[1])
    window = xtools.wait_for_window("^软件帮助$")
    xtools.click_close_button(window)
    xtools.wait_until(lambda: xtools.window_gone(window), 10, "the help window to close")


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
