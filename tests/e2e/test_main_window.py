"""The main window as a user meets it: placement, the framed page, the band,
the blocked rectangles, keys, dragging, the link buttons and the exit code."""
import os
import re
import subprocess

import pytest

import coords
import xtools
from process_tree import web_processes
from site_server import PAGES

WIDTH, HEIGHT = 824, 558
PAGE_OFFSET = (115, -32)  # page point = client point + offset
OVERLAYS = [(208, 384, 799, 407), (752, 312, 799, 367)]  # client rectangles, ends included


def wait_for_page(program, site):
    site.wait_for("/uploads/zhibo.html")
    xtools.wait_until(lambda: xtools.page_painted(program.window), 30, "the live page to paint")


def page_point_at(image, origin, client_x, client_y):
    return coords.decode(image.getpixel((origin[0] + client_x, origin[1] + client_y)))


def test_opens_centred_at_exact_size_with_caption(program, site, artifacts):
    program.start()
    screen_w, screen_h = xtools.screen_size()
    assert xtools.geometry(program.window) == ((screen_w - WIDTH) // 2, (screen_h - HEIGHT) // 2, WIDTH, HEIGHT)
    caption = xtools.window_name(program.window)
    assert caption == f"Vantelo-127.0.0.1:{site.server_address[1]}出品"
    hints = xtools.run("xprop", "-id", str(program.window), "WM_NORMAL_HINTS")
    assert f"program specified minimum size: {WIDTH} by {HEIGHT}" in hints
    assert f"program specified maximum size: {WIDTH} by {HEIGHT}" in hints
    wait_for_page(program, site)
    xtools.save_screenshot(artifacts / "main-window.png", program.window)


def test_page_is_framed_at_its_offset_under_a_black_band(program, site):
    program.start()
    wait_for_page(program, site)
    origin = xtools.client_origin(program.window)
    image = xtools.wait_until(
        lambda: (lambda shot: shot if coords.is_page_colour(shot.getpixel((origin[0] + 400, origin[1] + 300))) else None)(
            xtools.screenshot()), 30, "the coordinate page")
    for client_x in (0, 1, 100, 207, 400, 615, 744, 800, 817):
        for client_y in (56, 57, 200, 311, 383, 408, 528):
            assert page_point_at(image, origin, client_x, client_y) == (client_x + 115, client_y - 32), \
                (client_x, client_y)
    for client_x in range(0, 818, 7):
        for client_y in (32, 40, 55):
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
    origin = xtools.client_origin(program.window)
    blocked = [(208, 384), (500, 395), (799, 407), (752, 312), (775, 340), (799, 367)]
    for x, y in blocked:
        xtools.click(origin[0] + x, origin[1] + y)
    # Points just outside both rectangles do reach the page.
    allowed = [(207, 395), (500, 383), (500, 408), (751, 340), (775, 311), (775, 368), (100, 200)]
    for x, y in allowed:
        xtools.click(origin[0] + x, origin[1] + y)
    site.wait_for("/click", count=len(allowed))
    assert sorted(reported_clicks(site)) == sorted((x + 115, y - 32) for x, y in allowed)
    assert not [r for r in site.requests_for("/press")
                if (int(r["query"]["x"]) - 115, int(r["query"]["y"]) + 32) in blocked]
    # Hovering the blocked rectangles never reaches the page either.
    before = len(site.requests_for("/hover"))
    for x in range(220, 780, 40):
        xtools.move_pointer(origin[0] + x, origin[1] + 395)
    for x in range(100, 160, 10):
        xtools.move_pointer(origin[0] + x, origin[1] + 200)
    hovers = site.wait_for("/hover", count=before + 1)
    leaked = [(int(r["query"]["x"]), int(r["query"]["y"])) for r in hovers]
    assert [p for p in leaked if 323 <= p[0] <= 914 and 352 <= p[1] <= 375] == []
    assert desktop.opened() == []


@pytest.mark.parametrize("how", ["escape-from-page", "escape-from-button", "close-button", "alt-f4"])
def test_closing_ends_the_run_with_exit_code_0(program, site, how):
    program.start()
    wait_for_page(program, site)
    origin = xtools.client_origin(program.window)
    if how == "escape-from-page":
        xtools.click(origin[0] + 100, origin[1] + 450)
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


@pytest.mark.parametrize("press_at", [(300, 44), (700, 14), (1, 1)])
def test_pressing_the_band_or_the_button_row_drags_the_window(program, site, press_at):
    program.start()
    x0, y0, _, _ = xtools.geometry(program.window)
    origin = xtools.client_origin(program.window)
    xtools.move_pointer(origin[0] + press_at[0], origin[1] + press_at[1])
    xtools.press()
    for step in range(1, 11):
        xtools.move_pointer(origin[0] + press_at[0] - 6 * step, origin[1] + press_at[1] + 4 * step)
    xtools.release()
    xtools.wait_until(lambda: xtools.geometry(program.window)[:2] == (x0 - 60, y0 + 40), 10, "the window to follow")


def test_link_buttons_hand_the_sites_to_the_browser(program, site, desktop):
    program.start()
    origin = xtools.client_origin(program.window)
    xtools.click(origin[0] + 231 + 52, origin[1] + 16)  # Pexaro官网
    xtools.wait_until(lambda: len(desktop.opened()) == 1, 20, "the home address to be opened")
    xtools.click(origin[0] + 116 + 52, origin[1] + 16)  # 在线看电影
    xtools.wait_until(lambda: len(desktop.opened()) == 2, 20, "the movie address to be opened")
    port = site.server_address[1]
    assert desktop.opened() == [f"http://127.0.0.1:{port}", f"http://127.0.0.1:{port + 1}"]
    # The program switches GTK's GL off for itself on a machine without a GPU;
    # the browser it starts must get the environment the program was given.
    assert desktop.browser_toolkit_gl() == [os.environ.get("GDK_GL", "unset")] * 2


def test_tab_walks_buttons_and_page(program, site, desktop):
    program.start()
    wait_for_page(program, site)
    origin = xtools.client_origin(program.window)
    xtools.click(origin[0] + 100, origin[1] + 450)  # the page has the focus
    # From the page, Tab wraps to the first list entry (帮 助), then 检查软件更新, then 在线看电影.
    xtools.key(None, "Tab", "Tab", "Tab", "space")
    xtools.wait_until(lambda: desktop.opened(), 20, "the focused button to act")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1] + 1}"]


@pytest.mark.parametrize("held", ["ctrl+Tab", "ctrl+shift+Tab"])
def test_tab_with_ctrl_held_moves_no_focus(program, site, desktop, held):
    program.start()
    wait_for_page(program, site)
    origin = xtools.client_origin(program.window)
    xtools.click(origin[0] + 100, origin[1] + 450)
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
    origin = xtools.client_origin(program.window)
    xtools.wait_until(lambda: xtools.screenshot().getpixel((origin[0] + 300, origin[1] + 300)) == (0x22, 0xaa, 0x66),
                      30, "the page to paint")
    xtools.click(origin[0] + 300, origin[1] + 300)
    site.wait_for("/fullscreen")
    screen_w, screen_h = xtools.screen_size()
    xtools.wait_until(lambda: xtools.geometry(program.window) == (0, 0, screen_w, screen_h), 10, "full screen")
    xtools.wait_until(lambda: xtools.screenshot().getpixel((5, 5)) == (0x22, 0xaa, 0x66), 10, "the page at the corner")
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
