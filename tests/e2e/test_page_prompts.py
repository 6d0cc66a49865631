"""A page's prompts and a server's requests for a sign-in. In the schedule
window, whose page view shows dialogs, a prompt is a box of the program's,
like its other message boxes, answered with the mouse or the keys; in the
main window's silent view it is answered as cancelled at once. A sign-in is
never asked for: the page shows the server's answer or the program's
failure page."""
import pytest

import xtools
from layout import page_control
from site_server import PAGES
from test_hostile_pages import Place
from test_page_recovery import wait_for_message

BOX = "来自网页的消息"
ASK = page_control(0).centre  # prompt.html's #ask
PATHS = {"main": "/uploads/zhibo.html", "schedule": "/uploads/jiemubiao.html"}
SIGN_IN = {"WWW-Authenticate": 'Basic realm="vantelo test"'}


def prompt_answers(site):
    return [r["query"] for r in site.requests_for("/prompt")]


def click_box_button(program, bus, label):
    button = xtools.wait_until(lambda: xtools.accessible_point(program.process.pid, bus, BOX, "push button", label),
                               20, f"the box's {label} button")
    xtools.click(*button)


def type_answer(program, bus):
    xtools.key(None, "ctrl+a")
    xtools.type_text("Alice 42")
    click_box_button(program, bus, "确定")


# How the user answers the box, and what the page's prompt() then returns
# (None: null).
ANSWERS = {
    "typed, then OK": (type_answer, "Alice 42"),
    "Enter: the default": (lambda program, bus: xtools.key(None, "Return"), "默认"),
    "Cancel": (lambda program, bus: click_box_button(program, bus, "取消"), None),
    "Esc": (lambda program, bus: xtools.key(None, "Escape"), None),
}


@pytest.mark.parametrize("answer", list(ANSWERS))
def test_a_prompt_in_the_schedule_window_is_a_box_of_the_programs(program, site, accessibility_bus, artifacts,
                                                                  answer):
    site.routes[PATHS["schedule"]] = PAGES / "prompt.html"
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    place = Place(program, "schedule")
    site.wait_for(PATHS["schedule"])
    xtools.wait_until(lambda: xtools.page_painted(place.window), 30, "the page to paint")
    place.click_page(*ASK)
    box = xtools.wait_for_window(f"^{BOX}$", timeout=20)
    labels = xtools.wait_until(lambda: xtools.accessible_labels(program.process.pid, accessibility_bus, BOX), 20,
                               "the box's text")
    assert "你的名字？" in labels
    assert xtools.above(box, place.window)
    xtools.save_screenshot(artifacts / "schedule-prompt.png")
    act, expected = ANSWERS[answer]
    act(program, accessibility_bus)
    xtools.wait_until(lambda: xtools.window_gone(box), 10, "the box to close")
    answers = site.wait_for("/prompt")
    assert [r["query"] for r in answers] == [{"null": "1"} if expected is None else {"null": "0", "value": expected}]
    assert not xtools.window_gone(place.window)


def test_a_prompt_in_the_main_window_is_cancelled_at_once(program, site):
    site.routes[PATHS["main"]] = PAGES / "prompt.html"
    program.start()
    place = Place(program, "main")
    site.wait_for(PATHS["main"])
    xtools.wait_until(lambda: xtools.page_painted(place.window), 30, "the page to paint")
    place.click_page(*ASK)
    assert [r["query"] for r in site.wait_for("/prompt")] == [{"null": "1"}]
    assert xtools.find_windows(f"^{BOX}$") == []


@pytest.mark.parametrize("asks", ["the page", "a frame"])
@pytest.mark.parametrize("where", ["main", "schedule"])
def test_a_sign_in_is_never_asked_for(program, site, accessibility_bus, where, asks):
    if asks == "the page":
        private = PATHS[where]
    else:
        site.routes[PATHS[where]] = PAGES / "signin-frame.html"
        private = "/private/answer.html"
    site.routes[private] = PAGES / "signin-answer.html"
    site.statuses[private] = 401
    site.extra_headers[private] = SIGN_IN
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    place = Place(program, where)
    site.wait_for(private)
    if asks == "the page":
        # An error status on the page itself gives the program's failure page.
        server = "直播服务器" if where == "main" else "节目表服务器"
        wait_for_message(program, accessibility_bus, place.window, f"{server}出错（HTTP 401）")
    else:
        site.wait_for("/signin-answer-shown")
    assert sorted(xtools.find_windows(".")) == sorted({program.window, place.window})
