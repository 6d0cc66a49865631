"""The update check as a user meets it: the version file on the wire, the
message box, the update window, and what an out-of-date answer does to the
run (the installer handed to the browser, the main window gone, exit 0 once
the update window closes)."""
import pytest

import xtools
from layout import Main, MessageBox, Update
CURRENT = "当前是最新版本"
OUT_OF_DATE = "当前不是最新版，请下载最新版，谢谢！"
FAILED = "检查更新失败，请检查网络连接后再试。"
VERSION_PATH = "/uploads/banbenhao.txt"
NOT_FOUND_PAGE = b"<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>"


def installer_address(site):
    return f"http://127.0.0.1:{site.server_address[1]}/uploads/soft/安装Vantelo软件.rar"


def press_check_button(program):
    xtools.click_client(program.window, *Main.update_button.centre)


def wait_for_message(program, bus):
    """The message box and its text, read over AT-SPI."""
    box = xtools.wait_for_window("^信息：$")
    labels = xtools.wait_until(lambda: xtools.accessible_labels(program.process.pid, bus, "信息："), 20,
                               "the message box's text")
    return box, labels


def dismiss(box, how):
    if how == "enter":
        xtools.key(box, "Return")
    else:
        xtools.click(*MessageBox.ok_button(*xtools.geometry(box)))
    xtools.wait_until(lambda: xtools.window_gone(box), 10, "the message box to close")


def assert_version_request(request):
    assert request["request_line"] == f"GET {VERSION_PATH} HTTP/1.0"
    assert request["headers"]["User-Agent"] == "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"
    assert request["headers"]["Accept"] == "*/*"


def test_current_version_says_so_and_a_second_check_fetches_again(program, site, desktop, accessibility_bus,
                                                                   artifacts):
    site.version_body = b"1.0"
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    for check, how in enumerate(["enter", "click"], start=1):
        press_check_button(program)
        box, labels = wait_for_message(program, accessibility_bus)
        assert labels == [CURRENT]
        assert len(site.requests_for(VERSION_PATH)) == check
        assert_version_request(site.requests_for(VERSION_PATH)[-1])
        dismiss(box, how)
        window = xtools.wait_for_window("^软件更新方式$")
        assert xtools.geometry(window) == Update.centred(*xtools.screen_size())
        assert "_NET_WM_STATE_SKIP_TASKBAR" in xtools.net_wm_state(window)
        if check == 1:
            xtools.save_screenshot(artifacts / "update-window.png", window)
        xtools.close_window(window, "escape", "the update window")
        assert not xtools.window_gone(program.window)
    # The main window took the second press, so it was enabled again; it still is.
    assert desktop.opened() == []
    xtools.click_client(program.window, *Main.home_button.centre)
    xtools.wait_until(desktop.opened, 20, "the home address to be opened")
    assert desktop.opened() == [f"http://127.0.0.1:{site.server_address[1]}"]


@pytest.mark.parametrize("answer, expected", [
    ({"version_body": b"1.0\x00and more"}, CURRENT),  # the text ends at the NUL
    ({"version_body": b"1.0\r\n"}, OUT_OF_DATE),
    ({"version_body": b"1.0 "}, OUT_OF_DATE),
    ({"version_body": b"1.1"}, OUT_OF_DATE),
    ({"version_body": b""}, OUT_OF_DATE),
    # No answer is no version: the check failed, and nothing else happens.
    ({"version_body": NOT_FOUND_PAGE, "version_status": 404}, FAILED),
    ({"version_body": b"1.0", "version_status": 500}, FAILED),
    ({"hang_up": True}, FAILED),
], ids=["nul-after-1.0", "crlf", "space", "1.1", "empty", "404-page", "500-saying-1.0", "server-down"])
def test_version_file_decides_the_outcome(program, site, desktop, accessibility_bus, answer, expected):
    for name, value in answer.items():
        setattr(site, name, value)
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    press_check_button(program)
    box, labels = wait_for_message(program, accessibility_bus)
    assert labels == [expected]
    assert_version_request(site.requests_for(VERSION_PATH)[0])
    # Nothing is handed over and nothing closes while the message is up.
    assert desktop.opened() == []
    assert not xtools.window_gone(program.window)
    dismiss(box, "click")
    window = xtools.wait_for_window("^软件更新方式$")
    assert xtools.geometry(window) == Update.centred(*xtools.screen_size())
    if expected in (CURRENT, FAILED):
        xtools.close_window(window, "escape", "the update window")
        assert not xtools.window_gone(program.window)
        assert desktop.opened() == []
        xtools.key(program.window, "Escape")
    else:
        xtools.wait_until(lambda: xtools.window_gone(program.window), 20, "the main window to disappear")
        assert not xtools.window_gone(window)
        assert program.process.poll() is None
        xtools.wait_until(desktop.opened, 20, "the installer address to be opened")
        assert desktop.opened() == [installer_address(site)]
        xtools.key(window, "Escape")
    assert program.wait_exit() == 0
    assert len(site.requests_for(VERSION_PATH)) == 1


def test_a_message_box_holds_the_whole_program(program, site, desktop, accessibility_bus):
    """While "当前是最新版本" shows, the main window (not yet disabled by the
    update window, which is still being opened) takes no drag, key or click."""
    site.version_body = b"1.0"
    program.start(extra_env={"DBUS_SESSION_BUS_ADDRESS": accessibility_bus})
    before = xtools.geometry(program.window)
    press_check_button(program)
    box, labels = wait_for_message(program, accessibility_bus)
    assert labels == [CURRENT]
    # The black band would drag the window.
    xtools.drag_by(program.window, 300, Main.band.centre[1], -60, 40)
    # A button would hand the home address to the browser.
    xtools.click_client(program.window, *Main.home_button.centre)
    # Esc would close the window. The window manager hands the focus to the
    # box, so the key is sent with the focus set on the main window directly.
    xtools.run("xdotool", "windowfocus", "--sync", str(program.window))
    xtools.run("xdotool", "key", "--clearmodifiers", "Escape")
    # The box takes its own keys; once it is gone, all of the above has been handled.
    dismiss(box, "enter")
    window = xtools.wait_for_window("^软件更新方式$")
    assert not xtools.window_gone(program.window)
    assert xtools.geometry(program.window) == before
    assert desktop.opened() == []
    xtools.close_window(window, "escape", "the update window")
    xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0
