"""The schedule window as a user meets it: placement on the screen, owner and
icon, the framed page, the blocked rectangles, the main window waiting,
closing, reloading, the engine's own dialogs and new-window links."""
import pytest

import coordinate_page
import coords
import xtools
from layout import Main, MessageBox, Schedule, page_control
from site_server import PAGES

SCHEDULE_PATH = "/uploads/jiemubiao.html"


def open_schedule(program):
    xtools.click_client(program.window, *Main.schedule_button.centre)
    return xtools.wait_for_window("^电视节目表$")


def drag_main_window_to_the_corner(program):
    """Out from under the centred schedule window, so that its buttons can be
    clicked while the schedule is open."""
    x, y = xtools.client_point(program.window, 300, Main.band.centre[1])  # the black band drags the window
    left, top, _, _ = xtools.geometry(program.window)
    xtools.drag_window(program.window, x, y, x - left, y - top)
    xtools.wait_until(lambda: xtools.geometry(program.window)[:2] == (0, 0), 10, "the main window in the corner")


def wait_for_schedule_page(site, window):
    site.wait_for(SCHEDULE_PATH)
    xtools.wait_until(lambda: xtools.page_painted(window), 30, "the schedule page to paint")


def test_opens_centred_on_the_screen_owned_apart_with_its_own_icon(program, site, artifacts):
    program.start()
    drag_main_window_to_the_corner(program)
    window = open_schedule(program)
    assert xtools.geometry(window) == Schedule.centred(*xtools.screen_size())
    assert xtools.geometry(program.window)[:2] == (0, 0)
    assert "_NET_WM_STATE_SKIP_TASKBAR" in xtools.net_wm_state(window)
    assert "_NET_WM_STATE_SKIP_TASKBAR" not in xtools.net_wm_state(program.window)
    assert xtools.transient_for(window) != program.window
    own, main = xtools.icons(window), xtools.icons(program.window)
    assert set(own) == {(48, 48), (32, 32), (16, 16)}
    assert set(main) == {(48, 48), (32, 32), (16, 16)}
    for size in own:
        assert own[size] != main[size], size
    wait_for_schedule_page(site, window)
    xtools.save_screenshot(artifacts / "schedule-window.png", window)


def test_page_is_framed_from_its_point_44_258(program, site):
    program.start()
    window = open_schedule(program)
    wait_for_schedule_page(site, window)
    client, (big, left_top, _) = Schedule.client, Schedule.overlays
    image = xtools.wait_until(lambda: coordinate_page.screenshot_showing(window), 30, "the coordinate page")
    # The client area's edges, and the columns and rows at the overlays' edges.
    for x in (client.left, client.left + 1, left_top.left - 1, big.left, 500, big.right, big.right + 1, client.right):
        for y in (client.top, client.top + 1, big.top - 1, big.top, 400, client.bottom):
            seen = coords.decode(image.getpixel(xtools.client_point(window, x, y)))
            assert seen == Schedule.to_page(x, y), (x, y)


def reported(site, path):
    """The client points of the page's reports."""
    return [Schedule.to_client(int(r["query"]["x"]), int(r["query"]["y"])) for r in site.requests_for(path)]


def test_overlays_block_their_rectangles_and_points_beside_them_reach_the_page(program, site):
    site.routes[SCHEDULE_PATH] = PAGES / "clicks.html"
    program.start()
    window = open_schedule(program)
    wait_for_schedule_page(site, window)
    # The biggest overlay is seen only as far as the client area reaches.
    seen = [overlay.within(Schedule.client) for overlay in Schedule.overlays]
    blocked = [point for overlay in seen for point in overlay.corners_and_centre()]
    allowed = [point for overlay in seen for point in overlay.just_outside(Schedule.client)] + \
        [(seen[0].right, seen[0].top - 1), (0, 0), (100, 600)]
    for point in blocked + allowed:
        xtools.click_client(window, *point)
    site.wait_for("/click", count=len(allowed))
    assert sorted(reported(site, "/click")) == sorted(allowed)
    assert sorted(reported(site, "/press")) == sorted(allowed)


def test_main_window_waits_and_each_opening_loads_the_page_again(program, site, desktop):
    program.start()
    drag_main_window_to_the_corner(program)
    window = open_schedule(program)
    site.wait_for(SCHEDULE_PATH)
    movie = xtools.client_point(program.window, *Main.movie_button.centre)
    xtools.click(*movie)
    xtools.holds_for(lambda: desktop.opened() == [], 2, "the main window to ignore the click")
    assert not xtools.window_gone(window)
    xtools.close_window(window, "escape", "the schedule window")
    xtools.click(*movie)
    xtools.wait_until(desktop.opened, 20, "the movie address to be opened")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1] + 1}"]
    window = open_schedule(program)
    site.wait_for(SCHEDULE_PATH, count=2)


@pytest.mark.parametrize("how", ["escape-from-the-page", "alt-f4", "close-button"])
def test_closing_returns_to_an_enabled_main_window(program, site, desktop, how):
    site.routes[SCHEDULE_PATH] = PAGES / "clicks.html"
    program.start()
    window = open_schedule(program)
    wait_for_schedule_page(site, window)
    if how == "escape-from-the-page":
        # A click in the left column gives the page the focus.
        xtools.click_client(window, 100, 400)
        site.wait_for("/click")
        how = "escape"
    xtools.close_window(window, how, "the schedule window")
    assert program.process.poll() is None
    xtools.click_client(program.window, *Main.home_button.centre)
    xtools.wait_until(desktop.opened, 20, "the home address to be opened")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1]}"]


def test_the_engine_may_show_its_own_dialogs_here(program, site, artifacts):
    # The same alert in both windows: the main window's page view is silent,
    # the schedule's is not, so its script waits for the dialog's answer.
    site.routes["/uploads/zhibo.html"] = PAGES / "alert.html"
    site.routes[SCHEDULE_PATH] = PAGES / "alert.html"
    program.start()
    site.wait_for("/alert-done")
    window = open_schedule(program)
    site.wait_for(SCHEDULE_PATH)
    # The alert is a message box of its own, above the page and its overlays,
    # and the script waits until it is answered with the mouse.
    box = xtools.wait_for_window("^来自网页的消息$", timeout=20)
    assert len(site.requests_for("/alert-done")) == 1
    ok = MessageBox.ok_button(*xtools.geometry(box))
    xtools.wait_until(lambda: xtools.screenshot().getpixel(ok) != (0, 0, 0), 10, "the box to paint")
    xtools.save_screenshot(artifacts / "schedule-alert.png")
    xtools.click(*ok)
    site.wait_for("/alert-done", count=2)


def test_new_window_links_open_in_the_browser_and_other_schemes_nowhere(program, site, desktop):
    site.routes[SCHEDULE_PATH] = PAGES / "newwindow.html"
    program.start()
    window = open_schedule(program)
    wait_for_schedule_page(site, window)
    controls = ["link", "file", "js"]  # one to a row
    for row in range(len(controls)):
        xtools.click_client(window, *Schedule.to_client(*page_control(row).centre))
        site.wait_for("/opened", count=row + 1)
    assert [r["query"]["by"] for r in site.requests_for("/opened")] == controls
    xtools.wait_until(desktop.opened, 20, "the link to be opened")
    xtools.holds_for(lambda: len(desktop.opened()) == 1, 2, "nothing else to be opened")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1]}/popup-target"]
    assert site.requests_for("/popup-target") == []
