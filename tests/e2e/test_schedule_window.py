"""The schedule window as a user meets it: placement on the screen, owner and
icon, the framed page, the blocked rectangles, the main window waiting,
closing, reloading, the engine's own dialogs and new-window links."""
import pytest

import coords
import xtools
from site_server import PAGES

WIDTH, HEIGHT = 964, 771
PAGE_OFFSET = (44, 258)  # page point = client point + offset
SCHEDULE_PATH = "/uploads/jiemubiao.html"
SCHEDULE_BUTTON = (52, 16)  # 电视直播节目表, client point
MOVIE_BUTTON = (116 + 52, 16)  # 在线看电影
HOME_BUTTON = (231 + 52, 16)  # Pexaro官网
# Client rectangles of the three overlays, ends included; the biggest reaches
# below the client area, which ends at y 741.
OVERLAYS = [(208, 64, 943, 927), (144, 0, 191, 31), (856, 0, 951, 23)]


def client_point(window, x, y):
    origin = xtools.client_origin(window)
    return origin[0] + x, origin[1] + y


def open_schedule(program):
    xtools.click(*client_point(program.window, *SCHEDULE_BUTTON))
    return xtools.wait_for_window("^电视节目表$")


def drag_main_window_to_the_corner(program):
    """Out from under the centred schedule window, so that its buttons can be
    clicked while the schedule is open."""
    x, y = client_point(program.window, 300, 44)  # the black band drags the window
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
    screen_w, screen_h = xtools.screen_size()
    assert xtools.geometry(window) == ((screen_w - WIDTH) // 2, (screen_h - HEIGHT) // 2, WIDTH, HEIGHT)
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
    _, _, width, height = xtools.geometry(window)
    right, bottom = width - 2 * xtools.FRAME - 1, height - 2 * xtools.FRAME - xtools.TITLE - 1
    origin = xtools.client_origin(window)
    image = xtools.wait_until(
        lambda: (lambda shot: shot if coords.is_page_colour(shot.getpixel((origin[0] + 400, origin[1] + 300))) else None)(
            xtools.screenshot()), 30, "the coordinate page")
    for x in (0, 1, 143, 208, 500, 943, 944, right):
        for y in (0, 1, 63, 64, 400, bottom):
            seen = coords.decode(image.getpixel((origin[0] + x, origin[1] + y)))
            assert seen == (x + PAGE_OFFSET[0], y + PAGE_OFFSET[1]), (x, y)


def reported(site, path):
    return [(int(r["query"]["x"]) - PAGE_OFFSET[0], int(r["query"]["y"]) - PAGE_OFFSET[1])
            for r in site.requests_for(path)]


def test_overlays_block_their_rectangles_and_points_beside_them_reach_the_page(program, site):
    site.routes[SCHEDULE_PATH] = PAGES / "clicks.html"
    program.start()
    window = open_schedule(program)
    wait_for_schedule_page(site, window)
    blocked = [(208, 64), (943, 64), (208, 741), (943, 741), (600, 400),
               (144, 0), (191, 31), (170, 15),
               (856, 0), (951, 23), (900, 12)]
    allowed = [(207, 400), (500, 63), (944, 400), (943, 63),
               (143, 15), (192, 15), (170, 32),
               (855, 12), (952, 12), (900, 24),
               (0, 0), (100, 600)]
    for point in blocked + allowed:
        xtools.click(*client_point(window, *point))
    site.wait_for("/click", count=len(allowed))
    assert sorted(reported(site, "/click")) == sorted(allowed)
    assert sorted(reported(site, "/press")) == sorted(allowed)


def test_main_window_waits_and_each_opening_loads_the_page_again(program, site, desktop):
    program.start()
    drag_main_window_to_the_corner(program)
    window = open_schedule(program)
    site.wait_for(SCHEDULE_PATH)
    movie = client_point(program.window, *MOVIE_BUTTON)
    xtools.click(*movie)
    xtools.holds_for(lambda: desktop.opened() == [], 2, "the main window to ignore the click")
    assert not xtools.window_gone(window)
    xtools.key(window, "Escape")
    xtools.wait_until(lambda: xtools.window_gone(window), 10, "the schedule window to close")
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
        xtools.click(*client_point(window, 100, 400))
        site.wait_for("/click")
        xtools.key(None, "Escape")
    elif how == "alt-f4":
        xtools.key(window, "alt+F4")
    else:
        xtools.click_close_button(window)
    xtools.wait_until(lambda: xtools.window_gone(window), 10, "the schedule window to close")
    assert program.process.poll() is None
    xtools.click(*client_point(program.window, *HOME_BUTTON))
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
    box = xtools.wait_until(lambda: (xtools.find_windows("^来自网页的消息$") or [None])[0], 20, "the page's alert box")
    assert len(site.requests_for("/alert-done")) == 1
    bx, by, bw, bh = xtools.geometry(box)
    xtools.wait_until(lambda: xtools.screenshot().getpixel((bx + bw // 2, by + bh - 18)) != (0, 0, 0), 10,
                      "the box to paint")
    xtools.save_screenshot(artifacts / "schedule-alert.png")
    xtools.click(bx + bw // 2, by + bh - 18)  # its OK button
    site.wait_for("/alert-done", count=2)


def test_new_window_links_open_in_the_browser_and_other_schemes_nowhere(program, site, desktop):
    site.routes[SCHEDULE_PATH] = PAGES / "newwindow.html"
    program.start()
    window = open_schedule(program)
    wait_for_schedule_page(site, window)
    # The three controls lie at page x 120..239, in the clickable left column.
    controls = {"link": 350, "file": 420, "js": 490}  # page y of each control's middle
    for count, (name, page_y) in enumerate(controls.items(), start=1):
        xtools.click(*client_point(window, 180 - PAGE_OFFSET[0], page_y - PAGE_OFFSET[1]))
        site.wait_for("/opened", count=count)
    assert [r["query"]["by"] for r in site.requests_for("/opened")] == list(controls)
    xtools.wait_until(desktop.opened, 20, "the link to be opened")
    xtools.holds_for(lambda: len(desktop.opened()) == 1, 2, "nothing else to be opened")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1]}/popup-target"]
    assert site.requests_for("/popup-target") == []
