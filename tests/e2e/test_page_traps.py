"""Traps a page can set for the program, in the main window (whose view
shows no dialog) and in the schedule window (whose view does): files saved
without asking, print and permission requests, a full screen its script will
not leave, a dialog text of megabytes, a page that asks to stay, addresses
no view can show, and XDG folders given as relative paths."""
import re
import urllib.parse
from pathlib import Path

import pytest

import xtools
from layout import page_control
from site_server import PAGES
from test_hostile_pages import Place, press_until_the_browser_starts, show
from test_main_window import press_into_full_screen

INSTALLER = "/uploads/soft/安装Vantelo软件.rar"
DEMO_INSTALLER = Path(__file__).resolve().parents[2] / "demo" / "site" / "uploads" / "soft" / "安装Vantelo软件.rar"
CONTROL, SECOND_CONTROL = page_control(0).centre, page_control(1).centre
BOX = "来自网页的消息"
WHERE = ["main", "schedule"]


def files_under(folder):
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*") if p.is_file())


def saved_downloads(desktop):
    """Files of a page's choosing anywhere in the user's folders."""
    def the_pages(name):
        return name in ("evil.exe", "anchor-named.desktop", "burst.desktop") or name.endswith(".rar") or \
            (name.startswith("anchor-") and name.endswith(".desktop"))
    return [f for f in files_under(desktop.root) if the_pages(Path(f).name)]


@pytest.mark.parametrize("where", WHERE)
def test_no_download_is_saved_and_a_pressed_one_goes_to_the_browser_once(program, site, desktop, where):
    site.routes[INSTALLER] = DEMO_INSTALLER
    place = show(program, site, "downloads.html", where)
    site.wait_for("/downloads")
    site.wait_for("/attachment/evil.exe")
    port = site.server_address[1]
    place.click_page(*CONTROL)
    installer = f"http://127.0.0.1:{port}{urllib.parse.quote(INSTALLER)}"  # as the engine writes it
    xtools.wait_until(lambda: desktop.opened() == [installer], 20, "the installer handed to the browser")
    # One press of the page's burst button asks for three downloads: only the
    # first reaches the browser.
    # Presses within a second of the last start start nothing, so the
    # button may take a few.
    press_until_the_browser_starts(lambda: place.click_page(*SECOND_CONTROL), desktop, 2)

    def one_start_per_press():
        opened = desktop.opened()
        bursts = [re.fullmatch(rf"http://127\.0\.0\.1:{port}/attachment/burst-(\d+)-[012]", a) for a in opened[1:]]
        clicks = [int(burst.group(1)) for burst in bursts if burst]
        return opened[0] == installer and all(bursts) and clicks == sorted(set(clicks))

    xtools.holds_for(one_start_per_press, 1, f"one start of the browser per press: {desktop.opened()}")
    assert saved_downloads(desktop) == []
    assert files_under(desktop.env["HOME"]) == []
    assert program.process.poll() is None


@pytest.mark.parametrize("where", WHERE)
def test_print_requests_are_refused(program, site, where):
    place = show(program, site, "print-loop.html", where)
    site.wait_for("/printed")
    place.click_page(*CONTROL)
    site.wait_for("/printed", count=21, timeout=30)
    # No print dialog, nor any other window.
    assert sorted(xtools.find_windows(".")) == sorted({program.window, place.window})
    xtools.key(place.window, "Escape")
    if where == "schedule":
        xtools.wait_until(lambda: xtools.window_gone(place.window), 10, "the schedule window to close")
        xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0


def permission_answers(site):
    return {r["query"]["name"]: r["query"]["result"] for r in site.requests_for("/permission")}


@pytest.mark.parametrize("where", WHERE)
def test_permission_requests_are_denied(program, site, where):
    place = show(program, site, "permissions.html", where)
    on_load = {"geolocation", "notifications", "query", "camera", "devices"}
    xtools.wait_until(lambda: on_load <= set(permission_answers(site)), 20, "the answers to the page's requests")
    place.click_page(*CONTROL)
    xtools.wait_until(lambda: {"pointerlock", "clipboard"} <= set(permission_answers(site)), 20,
                      "the answers to the requests of a press")
    answers = permission_answers(site)
    assert "granted" not in answers.values(), answers
    assert answers["pointerlock"] == "denied"
    assert answers["notifications"] in ("denied", "default")
    assert answers["query"] == "denied"
    assert answers["geolocation"] == "denied-1"  # PERMISSION_DENIED


@pytest.mark.parametrize("where", WHERE)
def test_esc_leaves_a_full_screen_the_page_will_not_leave(program, site, where):
    place = show(program, site, "fullscreen-trap.html", where)
    site.wait_for(place.path)
    before = xtools.geometry(place.window)
    press_into_full_screen(place.window, site, 100, 300)
    xtools.key(None, "Escape")
    xtools.wait_until(lambda: xtools.geometry(place.window) == before, 10, "the framed layout again")
    # The engine itself left the page's full screen.
    xtools.wait_until(lambda: [r for r in site.requests_for("/fullscreen") if r["query"]["on"] == "0"], 10,
                      "the page to leave full screen")
    assert program.process.poll() is None


def box_text(pid, bus):
    """The longest label of the box, read over AT-SPI."""
    return max(xtools.accessible_labels(pid, bus, BOX) or [], key=len, default=None)


def test_a_dialog_text_of_megabytes_is_cut_for_its_box(program, site, accessibility_bus):
    site.routes["/uploads/jiemubiao.html"] = PAGES / "alert-huge.html"
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    Place(program, "schedule")
    box = xtools.wait_for_window(f"^{BOX}$", timeout=60)
    text = xtools.wait_until(lambda: box_text(program.process.pid, accessibility_bus), 30, "the box's text")
    assert text.startswith("line 0 ....")
    assert text.endswith("…")
    assert len(text) <= 3001 and text.count("\n") < 40
    xtools.key(box, "Return")
    site.wait_for("/alert-done")


def test_a_page_that_asks_to_stay_can_be_left_in_the_silent_view(program, site):
    place = show(program, site, "beforeunload.html", "main")
    site.wait_for(place.path)
    xtools.wait_until(lambda: xtools.page_painted(place.window), 30, "the page to paint")
    place.click_page(*CONTROL)
    site.wait_for("/left")


@pytest.mark.parametrize("where", WHERE)
def test_addresses_no_view_can_show_leave_the_page_in_place(program, site, desktop, where):
    show(program, site, "schemes.html", where)
    reports = lambda: [r["query"]["n"] for r in site.requests_for("/still-here")]
    xtools.wait_until(lambda: "done" in reports(), 30, f"the page to go through its addresses (so far {reports()})")
    site.wait_for("/tick", count=3)
    assert desktop.opened() == []


def test_relative_xdg_folders_are_ignored(program, site, desktop):
    program.start(extra_env={"XDG_DATA_HOME": "rel-data", "XDG_CACHE_HOME": "rel-cache",
                             "XDG_CONFIG_HOME": "rel-config"})
    site.wait_for("/uploads/zhibo.html")
    home = Path(desktop.env["HOME"])
    xtools.wait_until(lambda: (home / ".local/share/vantelo").is_dir() and (home / ".cache/vantelo").is_dir(), 20,
                      "the engine's folders under the default places")
    assert sorted(p.name for p in program.folder.iterdir() if p.name.startswith("rel-")) == []
