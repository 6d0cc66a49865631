"""A page that will not load: the program's own message in the framed
region, and the page back by itself once the site answers again, on its
schedule, when the desktop reports the network back, or after a wake."""
import json
import os
import subprocess
import time

import pytest

import xtools
from coordinate_page import showing as page_showing
from fake_network_portal import FakeNetworkPortal
from fake_system_bus import FakeSystemBus
from private_bus import PrivateBus
from process_tree import web_processes
from site_server import PAGES, SiteServer
from test_schedule_window import SCHEDULE_PATH, open_schedule

LIVE_PATH = "/uploads/zhibo.html"
LONGEST_WAIT = 60  # the longest wait between tries, in seconds
WAITS = [2, 4, 8, 16, 32]  # the waits between tries before LONGEST_WAIT
CRASH_RELOADS = 3  # a page whose web process dies is reloaded at once this often a minute


def message_showing(window):
    """The framed region shows something other than one flat colour, and not
    the coordinate page: the program's own message."""
    return xtools.page_painted(window) and not page_showing(window)


_TEXTS = r"""
import json, sys
import pyatspi
def walk(node, out):
    try:
        out.append(node.queryText().getText(0, -1))
    except NotImplementedError:
        out.append(node.name or "")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)
    return out
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.get_process_id() == int(sys.argv[1]):
        print(json.dumps(walk(app, [])))
        break
else:
    print("[]")
"""


def texts(program, bus):
    """The texts of the program's windows as the accessibility tree has them,
    the pages' own documents included: names, and the text of each node."""
    out = subprocess.run(["/usr/bin/python3", "-c", _TEXTS, str(program.process.pid)], check=True,
                         env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus), capture_output=True, text=True,
                         timeout=30).stdout
    return [text for text in json.loads(out or "[]") if text]


def wait_for_message(program, bus, window, words):
    xtools.wait_until(lambda: message_showing(window), 5, "the failure message in the framed region")
    found = xtools.wait_until(lambda: [t for t in texts(program, bus) if words in t], 20, f"the text {words}")
    return found


def start_site(port):
    return SiteServer(port).start()


@pytest.fixture
def port(request):
    return request.config.getoption("--site-port")


@pytest.fixture
def servers():
    """Site servers a test starts itself, stopped at its end."""
    started = []
    yield started
    for server in started:
        try:
            server.stop()
        except OSError:
            pass


def test_site_down_at_start_shows_a_message_in_both_windows_until_it_answers(program, port, servers, artifacts,
                                                                           accessibility_bus):
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    wait_for_message(program, accessibility_bus, program.window, "无法连接到直播服务器")
    assert [t for t in texts(program, accessibility_bus) if "自动重试" in t]
    xtools.save_screenshot(artifacts / "page-failed-main.png", program.window)

    schedule = open_schedule(program)
    wait_for_message(program, accessibility_bus, schedule, "无法连接到节目表服务器")
    xtools.save_screenshot(artifacts / "page-failed-schedule.png", schedule)

    site = start_site(port)
    servers.append(site)
    xtools.wait_until(lambda: page_showing(schedule), LONGEST_WAIT + 30, "the schedule page back by itself")
    site.wait_for(SCHEDULE_PATH)
    xtools.close_window(schedule, "escape", "the schedule window")
    xtools.wait_until(lambda: page_showing(program.window), LONGEST_WAIT + 30, "the live page back by itself")
    xtools.wait_until(lambda: not [t for t in texts(program, accessibility_bus) if "自动重试" in t], 20,
                      "the message gone from the page's text")


def self_reloading_page():
    return (PAGES / "coords.html").read_bytes().replace(
        b"</body>", b"<script>setTimeout(function () { location.reload(); }, 500);</script></body>")


def test_a_page_that_reloads_while_the_site_is_down_comes_back(program, port, servers, accessibility_bus):
    site = start_site(port)
    servers.append(site)
    site.routes[LIVE_PATH] = self_reloading_page()
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    site.wait_for(LIVE_PATH, count=2)
    xtools.wait_until(lambda: page_showing(program.window), 30, "the live page")

    site.stop()
    wait_for_message(program, accessibility_bus, program.window, "无法连接到直播服务器")

    site = start_site(port)
    servers.append(site)
    site.routes[LIVE_PATH] = self_reloading_page()
    site.wait_for(LIVE_PATH, count=2, timeout=LONGEST_WAIT + 30)
    xtools.wait_until(lambda: page_showing(program.window), 30, "the live page back by itself")


def test_a_page_that_loads_is_never_loaded_again(program, site):
    program.start()
    site.wait_for(LIVE_PATH)
    xtools.wait_until(lambda: page_showing(program.window), 30, "the live page")
    xtools.holds_for(lambda: len(site.requests_for(LIVE_PATH)) == 1, LONGEST_WAIT, "one request for the live page")


@pytest.mark.parametrize("signal", ["online", "wake"])
def test_network_back_or_a_wake_brings_the_page_back_before_the_next_try(program, site, accessibility_bus, signal):
    system_bus = FakeSystemBus()
    try:
        site.statuses[LIVE_PATH] = 503
        program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus, **system_bus.env()})
        wait_for_message(program, accessibility_bus, program.window, "直播服务器出错（HTTP 503）")
        # Let a few tries fail, so the wait before the next one is long.
        site.wait_for(LIVE_PATH, count=4, timeout=LONGEST_WAIT)
        announced = xtools.wait_until(lambda: next_try(texts(program, accessibility_bus)), 20, "the next try's time")
        site.statuses.pop(LIVE_PATH)
        system_bus.tell(signal)
        xtools.wait_until(lambda: page_showing(program.window), LONGEST_WAIT, "the live page back")
        assert time.time() < announced, "the page came back only with the scheduled try"
    finally:
        system_bus.stop()


def next_try(found):
    """The time of the next try that the failure page announces, as seconds
    since the epoch; None until a page with a time far enough away shows."""
    for text in found:
        if "下次重试：" in text:
            clock = text.split("下次重试：", 1)[1][:8]
            hours, minutes, seconds = (int(part) for part in clock.split(":"))
            now = time.localtime()
            then = time.mktime((now.tm_year, now.tm_mon, now.tm_mday, hours, minutes, seconds, 0, 0, -1))
            if then < time.time() - 12 * 3600:
                then += 24 * 3600
            return then if then - time.time() > 8 else None
    return None


def scheduled_tries(seconds):
    """How many tries the schedule makes in the seconds after a first failure."""
    ends, at = 0, 0
    for wait in WAITS + [LONGEST_WAIT] * 100:
        at += wait
        if at > seconds:
            return ends
        ends += 1


def test_a_network_that_changes_while_up_leaves_the_tries_on_their_schedule(program, site, artifacts):
    """A route that comes and goes every half second (a VPN, a container,
    Wi-Fi roaming) while the network stays up is no return of the network."""
    portal = FakeNetworkPortal()
    try:
        site.statuses[LIVE_PATH] = 503
        program.start(extra_env=portal.env())
        site.wait_for(LIVE_PATH)
        first = time.monotonic()
        while time.monotonic() - first < 30:
            portal.tell("change")
            time.sleep(0.5)  # the pace of the changes, not a wait for something
        tries = len(site.requests_for(LIVE_PATH)) - 1
        xtools.save_screenshot(artifacts / "page-failed-changing-network.png", program.window)
        # One more where the monitor learns the network is up only after the
        # first failure (the portal answers late): that is a return.
        allowed = scheduled_tries(time.monotonic() - first) + 1
        print(f"{tries} tries in {time.monotonic() - first:.0f}s of changes; the schedule makes {allowed - 1}")
        assert tries <= allowed, f"{tries} tries where the schedule makes {allowed - 1}"
        # The network really gone and back still brings the page at once.
        site.statuses.pop(LIVE_PATH)
        portal.tell("offline")
        portal.tell("online")
        xtools.wait_until(lambda: page_showing(program.window), 20, "the live page back")
    finally:
        portal.stop()


def kill_web_processes(program):
    for victim in xtools.wait_until(lambda: web_processes(program.process.pid), 20, "the engine's web process"):
        xtools.run("kill", "-9", str(victim), check=False)


@pytest.fixture
def lone_accessibility_bus():
    """A bus where nothing listens, given to the program as its accessibility
    bus: the web processes the test kills would leave their accessible pages
    behind on the shared one, for the readers of later tests to trip on."""
    bus = PrivateBus()
    yield bus.address
    bus.stop()


def test_a_page_whose_web_process_keeps_dying_shows_a_message_and_comes_back(program, site, artifacts,
                                                                            lone_accessibility_bus):
    """Each time the page is back, its web process is killed: reloaded at
    once a few times, then the program's page ("网页多次崩溃") with tries on
    the schedule, and the page back by itself once it stops dying."""
    program.start(extra_env={"NO_AT_BRIDGE": "1", "AT_SPI_BUS_ADDRESS": lone_accessibility_bus})
    site.wait_for(LIVE_PATH)
    xtools.wait_until(lambda: page_showing(program.window), 30, "the live page")
    for death in range(CRASH_RELOADS + 3):
        loads = len(site.requests_for(LIVE_PATH))
        kill_web_processes(program)
        if death >= CRASH_RELOADS:
            xtools.wait_until(lambda: message_showing(program.window), 20, "the program's message")
        if death == CRASH_RELOADS + 2:
            xtools.save_screenshot(artifacts / "page-crashed-main.png", program.window)
        site.wait_for(LIVE_PATH, count=loads + 1, timeout=LONGEST_WAIT)
    xtools.wait_until(lambda: page_showing(program.window), LONGEST_WAIT, "the live page back by itself")
    xtools.holds_for(lambda: page_showing(program.window), 3, "the live page staying")
