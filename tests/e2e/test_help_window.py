"""The help window as a user meets it: placement, the help text that can be
selected and copied but not changed, Esc, and the main window waiting."""
import pytest

import xtools
from layout import Help, Main
HELP_LINES = [
    "使用Vantelo软件，您的计算机必须联网，",
    "如果您的计算机未联网，那么将使用不了本软件。",
    "Vantelo，是根据您的网速而定，您的网速快",
    "播放就越高清、越流畅。反之就越慢，越卡。",
    "如果有问题，请联系作者QQ:2851730624，",
    "E-mai：author@vantelo-publisher.example",
]
SENTINEL = "剪贴板上原来的文字"


def open_help(program):
    xtools.click_client(program.window, *Main.help_button.centre)
    return xtools.wait_for_window("^软件帮助$")


def copied(window, *keys):
    """What the box puts on the clipboard for keys (a copy), as the lines it
    holds; line ends are the desktop's own."""
    xtools.set_clipboard(SENTINEL)
    xtools.key(window, *keys)
    text = xtools.wait_until(lambda: (lambda t: t if t != SENTINEL else None)(xtools.clipboard()), 10,
                             "the copied text")
    return text.replace("\r\n", "\n").split("\n")


def movie_address(site):
    return f"http://127.0.0.1:{site.server_address[1] + 1}"


def test_opens_centred_with_the_caret_before_the_help_text(program, site, artifacts):
    program.start()
    window = open_help(program)
    assert xtools.geometry(window) == Help.centred(*xtools.screen_size())
    assert "_NET_WM_STATE_SKIP_TASKBAR" in xtools.net_wm_state(window)
    assert xtools.transient_for(window) != program.window
    xtools.save_screenshot(artifacts / "help-window.png", window)
    # The caret stands before the first character: Shift+End takes the first line.
    assert copied(window, "shift+End", "ctrl+c") == HELP_LINES[:1]
    assert copied(window, "ctrl+a", "ctrl+c") == HELP_LINES


def type_letters(window):
    xtools.key(window, "ctrl+a")
    xtools.type_text("abc")


def paste_with_keys(window):
    xtools.set_clipboard("贴上的文字")
    xtools.key(window, "ctrl+a", "ctrl+v")


def paste_with_middle_button(window):
    xtools.set_clipboard("选中的文字", "primary")
    xtools.click_client(window, *Help.text_box.centre, button=2)


EDITS = {
    "typing": type_letters,
    "enter": lambda window: xtools.key(window, "ctrl+a", "Return"),
    "ctrl+v": paste_with_keys,
    "middle-click": paste_with_middle_button,
    "ctrl+x": lambda window: xtools.key(window, "ctrl+a", "ctrl+x"),
    "delete": lambda window: xtools.key(window, "ctrl+a", "Delete"),
    "backspace": lambda window: xtools.key(window, "ctrl+End", "BackSpace", "BackSpace"),
    "ctrl+delete": lambda window: xtools.key(window, "ctrl+Home", "ctrl+Delete"),
}


def test_the_text_cannot_be_changed(program, site):
    program.start()
    window = open_help(program)
    for name, edit in EDITS.items():
        edit(window)
        assert copied(window, "ctrl+a", "ctrl+c") == HELP_LINES, name


@pytest.mark.parametrize("how", ["escape-from-the-box", "alt-f4"])
def test_main_window_waits_until_help_closes(program, site, desktop, how):
    program.start()
    window = open_help(program)
    movie = xtools.client_point(program.window, *Main.movie_button.centre)
    xtools.click(*movie)  # the main window's button row lies above the help window
    xtools.holds_for(lambda: desktop.opened() == [], 2, "the main window to ignore the click")
    assert not xtools.window_gone(window)
    # The window manager raised the clicked main window; the help window,
    # which has no taskbar entry, comes back in front of it with the focus.
    xtools.wait_until(lambda: xtools.above(window, program.window) and xtools.active_window() == window, 10,
                      "the help window back in front")
    if how == "escape-from-the-box":
        xtools.click_client(window, *Help.text_box.centre)  # the text box has the focus
        how = "escape"
    xtools.close_window(window, how, "the help window")
    xtools.click(*movie)
    xtools.wait_until(desktop.opened, 20, "the movie address to be opened")
    assert desktop.opened() == [movie_address(site)]
