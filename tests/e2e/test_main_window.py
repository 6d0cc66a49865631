"""The main window as a user meets it: placement, the framed page, the band,
the blocked rectangles, keys, dragging, the link buttons and the exit code."""

import pytest

import coordinate_page
import coords
import xtools
from layout import Main
from process_tree import web_processes
from site_server import PAGES


def wait_for_page(program, site):
    site.wait_for("/uploads/zhibo.html")
    xtools.wait_until(lambda: xtools.page_painted(program.window), 30, "the live page to paint")


def page_point_at(image, origin, client_x, client_y):
    return coords.decode(image.getpixel((origin[0] + client_x, origin[1] + client_y)))


# The colour of the pages that ask for full screen on a press.
FULL_SCREEN_PAGE = (0x22, 0xaa, 0x66)


def press_into_full_screen(window, site, x, y):
    """Waits for a full-screen page to paint in the window, presses it at a
    client point and waits until the window fills the screen."""
    xtools.wait_until(lambda: xtools.client_pixel(window, x, y) == FULL_SCREEN_PAGE, 30, "the page to paint")
    xtools.click_client(window, x, y)
    site.wait_for("/fullscreen")
    screen_w, screen_h = xtools.screen_size()
    xtools.wait_until(lambda: xtools.geometry(window) == (0, 0, screen_w, screen_h), 10, "full screen")


def test_opens_centred_at_exact_size_with_caption(program, site, artifacts):
    program.start()
    assert xtools.geometry(program.window) == Main.centred(*xtools.screen_size())
    caption = xtools.window_name(program.window)
    assert caption == f"Vantelo-127.0.0.1:{site.server_address[1]}出品"
    hints = xtools.run("xprop", "-id", str(program.window), "WM_NORMAL_HINTS")
    assert f"program specified minimum size: {Main.width} by {Main.height}" in hints
    assert f"program specified maximum size: {Main.width} by {Main.height}" in hints
    wait_for_page(program, site)
    xtools.save_screenshot(artifacts / "main-window.png", program.window)


def test_page_is_framed_at_its_offset_under_a_black_band(program, site):
    program.start()
    wait_for_page(program, site)
    origin = xtools.client_origin(program.window)
    image = xtools.wait_until(lambda: coordinate_page.screenshot_showing(program.window), 30, "the coordinate page")
    page, band = Main.page, Main.band
    (long_overlay, short_overlay), (left_strip, right_strip) = Main.overlays, Main.strips
    # The page's edges, and the columns and rows beside the strips and overlays.
    columns = (page.left, page.left + 1, 100, long_overlay.left - 1, 400, right_strip.left - 1, left_strip.right, 800,
               page.right)
    rows = (page.top, page.top + 1, 200, short_overlay.top - 1, long_overlay.top - 1, long_overlay.bottom + 1,
            page.bottom)
    for client_x in columns:
        for client_y in rows:
            assert page_point_at(image, origin, client_x, client_y) == Main.to_page(client_x, client_y), \
                (client_x, client_y)
    for client_x in range(band.left, band.right + 1, 7):
        for client_y in (band.top, band.top + 8, band.bottom):
            assert image.getpixel((origin[0] + client_x, origin[1] + client_y)) == (0, 0, 0), (client_x, client_y)


@pytest.fixture
def clicks_page(site):
    site.routes["/uploads/zhibo.html"] = PAGES / "clicks.html"
    return site


def reported_clicks(site):
    return [(int(r["query"]["x"]), int(r["query"]["y"])) for r in site.requests_for("/click")]


def test_overlays_block_the_page_and_other_points_reach_it(program, clicks_page, desktop):
    site = clicks_page
    program.start()
    wait_for_page(program, site)
    blocked = [point for overlay in Main.overlays for point in overlay.corners_and_centre()]
    for x, y in blocked:
        xtools.click_client(program.window, x, y)
    # Points just outside both rectangles do reach the page.
    allowed = [point for overlay in Main.overlays for point in overlay.just_outside(Main.page)
               if not any(other.contains(*point) for other in Main.overlays)] + [(100, 200)]
    for x, y in allowed:
        xtools.click_client(program.window, x, y)
    site.wait_for("/click", count=len(allowed))
    assert sorted(reported_clicks(site)) == sorted(Main.to_page(x, y) for x, y in allowed)
    blocked_on_page = {Main.to_page(x, y) for x, y in blocked}
    assert not [r for r in site.requests_for("/press")
                if (int(r["query"]["x"]), int(r["query"]["y"])) in blocked_on_page]
    # Hovering the blocked rectangles never reaches the page either.
    long_overlay = Main.overlays[0]
    before = len(site.requests_for("/hover"))
    for x in range(long_overlay.left + 12, long_overlay.right - 12, 40):
        xtools.move_pointer(*xtools.client_point(program.window, x, long_overlay.centre[1]))
    for x in range(100, 160, 10):
        xtools.move_pointer(*xtools.client_point(program.window, x, 200))
    hovers = site.wait_for("/hover", count=before + 1)
    leaked = [(int(r["query"]["x"]), int(r["query"]["y"])) for r in hovers]
    on_page = long_overlay.moved(*Main.to_page(0, 0))
    assert [p for p in leaked if on_page.contains(*p)] == []
    assert desktop.opened() == []


@pytest.mark.parametrize("how", ["escape-from-page", "escape-from-button", "close-button", "alt-f4"])
def test_closing_ends_the_run_with_exit_code_0(program, site, how):
    program.start()
    wait_for_page(program, site)
    if how == "escape-from-page":
        xtools.click_client(program.window, 100, 450)
        xtools.key(None, "Escape")
    elif how == "escape-from-button":
        xtools.run("xdotool", "mousedown", "--window", str(program.window), "1", check=False)
        xtools.key(program.window, "Tab")
        xtools.key(None, "Escape")
    elif how == "close-button":
        xtools.click_close_button(program.window)
    else:
        xtools.key(program.window, "alt+F4")
    assert program.wait_exit() == 0


# On the band, on the button row beside the buttons, and at the client area's corner.
@pytest.mark.parametrize("press_at", [(300, Main.band.centre[1]), (700, Main.button_row.centre[1]), (1, 1)])
def test_pressing_the_band_or_the_button_row_drags_the_window(program, site, press_at):
    program.start()
    x0, y0, _, _ = xtools.geometry(program.window)
    xtools.drag_by(program.window, *press_at, -60, 40)
    xtools.wait_until(lambda: xtools.geometry(program.window)[:2] == (x0 - 60, y0 + 40), 10, "the window to follow")


def test_link_buttons_hand_the_sites_to_the_browser(program, site, desktop):
    program.start()
    xtools.click_client(program.window, *Main.home_button.centre)
    xtools.wait_until(lambda: len(desktop.opened()) == 1, 20, "the home address to be opened")
    xtools.click_client(program.window, *Main.movie_button.centre)
    xtools.wait_until(lambda: len(desktop.opened()) == 2, 20, "the movie address to be opened")
    port = site.server_address[1]
    assert desktop.opened() == [f"http://127.0.0.1:{port}", f"http://127.0.0.1:{port + 1}"]


# On a machine without a GPU the program switches GL off for its own toolkit
# and engine; the browser it starts must get the environment the program was
# given: without the program's switches, with the user's own.
@pytest.mark.parametrize("set_by_user", [{}, {"WEBKIT_DISABLE_DMABUF_RENDERER": "yes"}, {"GDK_GL": "disable"}],
                         ids=["none", "engine-switch", "toolkit-switch"])
def test_the_browser_gets_the_environment_the_program_was_given(program, site, desktop, set_by_user):
    program.start({**{name: None for name in desktop.programs_own_variables}, **set_by_user})
    xtools.click_client(program.window, *Main.movie_button.centre)
    xtools.wait_until(lambda: desktop.browser_environment(), 20, "the browser to start")
    assert desktop.browser_environment() == [{name: set_by_user.get(name, "unset")
                                              for name in desktop.programs_own_variables}]


def test_tab_walks_buttons_and_page(program, site, desktop):
    program.start()
    wait_for_page(program, site)
    xtools.click_client(program.window, 100, 450)  # the page has the focus
    # From the page, Tab wraps to the first list entry (帮 助), then 检查软件更新, then 在线看电影.
    xtools.key(None, "Tab", "Tab", "Tab", "space")
    xtools.wait_until(lambda: desktop.opened(), 20, "the focused button to act")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1] + 1}"]


@pytest.mark.parametrize("held", ["ctrl+Tab", "ctrl+shift+Tab"])
def test_tab_with_ctrl_held_moves_no_focus(program, site, desktop, held):
    program.start()
    wait_for_page(program, site)
    xtools.click_client(program.window, 100, 450)
    # Tab puts the focus on 帮 助; the held key leaves it there, so two more
    # Tabs reach 在线看电影.
    xtools.key(None, "Tab", held, "Tab", "Tab", "space")
    xtools.wait_until(lambda: desktop.opened(), 20, "the focused button to act")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1] + 1}"]


def test_without_network_the_window_opens_and_no_dialog_shows(program, site):
    site.hang_up = True
    program.start()
    site.wait_for("/uploads/zhibo.html")
    windows = lambda: xtools.program_windows(program.process.pid)
    xtools.holds_for(lambda: len(windows()) == 1, 3, "no window but the main one")
    site.stop()
    xtools.holds_for(lambda: len(windows()) == 1, 2, "no window but the main one")
    xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0


def test_silent_page_shows_no_dialog(program, site):
    site.routes["/uploads/zhibo.html"] = PAGES / "alert.html"
    program.start()
    site.wait_for("/alert-done")  # the alert returned without anyone answering it
    assert len(xtools.program_windows(program.process.pid)) == 1


def test_page_full_screen_fills_the_screen_and_esc_returns(program, site):
    site.routes["/uploads/zhibo.html"] = PAGES / "fullscreen.html"
    program.start()
    site.wait_for("/uploads/zhibo.html")
    before = xtools.geometry(program.window)
    press_into_full_screen(program.window, site, 300, 300)
    xtools.wait_until(lambda: xtools.screenshot().getpixel((5, 5)) == FULL_SCREEN_PAGE, 10, "the page at the corner")
    xtools.key(None, "Escape")
    xtools.wait_until(lambda: [r for r in site.requests_for("/fullscreen") if r["query"]["on"] == "0"], 10,
                      "the page to leave full screen")
    xtools.wait_until(lambda: xtools.geometry(program.window) == before, 10, "the framed layout again")
    assert program.process.poll() is None
    xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0


def test_the_view_reloads_when_its_web_process_dies(program, site):
    program.start()
    wait_for_page(program, site)
    # Every web process of the program, since the engine may keep a spare one.
    for victim in xtools.wait_until(lambda: web_processes(program.process.pid), 20, "the engine's web process"):
        xtools.run("kill", "-9", str(victim), check=False)
    site.wait_for("/uploads/zhibo.html", count=2)
    xtools.wait_until(lambda: xtools.page_painted(program.window), 30, "the page painted again")
    assert program.process.poll() is None
