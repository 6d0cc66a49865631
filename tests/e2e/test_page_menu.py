"""The page view's right-click menu, in the main window and in the schedule
window: it offers only what works where a page is framed in a window of the
program's. Nothing saves a file, opens media in a window of the engine's or
takes the view away from its page; a link's "Open Link in New Window" hands
the address to the user's browser."""
import subprocess
from pathlib import Path

import pytest

import xtools
from layout import page_control
from site_server import PAGES
from test_hostile_pages import Place

ASSETS = Path(__file__).resolve().parents[2] / "assets"
MENU = ""  # a popup menu's window has no name
OPEN_LINK = "Open Link in New Window"

# Where the right click lands in context-menu.html, and the menu it gets
# (the engine's wording under the C locale). "Stop" shows beside "Reload"
# while the page's video is still loading.
TARGETS = [
    ("link", page_control(0).centre, [OPEN_LINK, "Copy Link Location"]),
    ("image", page_control(1).centre, ["Copy Image", "Copy Image Address"]),
    ("video", page_control(2).centre, ["Play", "Mute", "Toggle Media Controls", "Toggle Media Loop Playback",
                                       "Switch Video to Fullscreen", "Copy Video Link Location"]),
    ("plain page", (180, 300), ["Reload"]),
]


def menu_items(program, bus):
    """The items of the menu that shows, in order, separators left out."""
    trees = [tree for tree in xtools.accessible_windows(program.process.pid, bus) if tree and tree[0][2] == MENU]
    return [name for tree in trees for _, role, name in tree if role.endswith("menu item")]


@pytest.fixture
def menu_page(site, tmp_path):
    clip = tmp_path / "clip.mp4"
    subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=25", "-t", "2",
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                    str(clip)], check=True)
    site.routes["/clip.mp4"] = clip
    site.routes["/picture.png"] = ASSETS / "icon-48.png"
    return PAGES / "context-menu.html"


@pytest.mark.parametrize("where", ["main", "schedule"])
def test_the_menu_offers_what_works_and_hands_links_to_the_browser(program, site, desktop, accessibility_bus,
                                                                   menu_page, artifacts, where):
    site.routes["/uploads/zhibo.html" if where == "main" else "/uploads/jiemubiao.html"] = menu_page
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    place = Place(program, where)
    site.wait_for("/clip.mp4")
    xtools.wait_until(lambda: xtools.page_painted(place.window), 30, "the page to paint")
    for target, point, expected in TARGETS:
        place.click_page(*point, button=3)
        items = xtools.wait_until(lambda: menu_items(program, accessibility_bus), 20, f"the menu of the {target}")
        if target == "link":
            xtools.save_screenshot(artifacts / f"page-menu-{where}-link.png")
        assert [item for item in items if item != "Stop" or target != "plain page"] == expected, target
        xtools.key(None, "Escape")
        xtools.wait_until(lambda: not menu_items(program, accessibility_bus), 10, "the menu to close")

    place.click_page(*page_control(0).centre, button=3)
    item = xtools.wait_until(lambda: xtools.accessible_point(program.process.pid, accessibility_bus, MENU,
                                                             "menu item", OPEN_LINK), 20, "the link's menu")
    xtools.click(*item)
    address = f"http://127.0.0.1:{site.server_address[1]}/popup-target?by=menu"
    xtools.wait_until(lambda: desktop.opened() == [address], 20, "the link handed to the browser")
    xtools.holds_for(lambda: desktop.opened() == [address], 1, "no further launch of the browser")
    assert site.requests_for("/popup-target") == []  # the view stayed on its page
