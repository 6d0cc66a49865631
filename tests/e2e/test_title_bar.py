"""The title bar's minimise button and its right-click window menu, on the
main window and on the modal windows (help, schedule, update), which have
no taskbar entry of their own."""
import re

import pytest

import layout
import xtools
from monkey import Screen
from test_help_window import open_help
from test_long_use import open_update_window
from test_schedule_window import open_schedule

MODAL_WINDOWS = {"help": open_help, "schedule": open_schedule, "update": open_update_window}


def wm_state(window):
    """Normal or Iconic, as the window manager keeps the window."""
    match = re.search(r"window state: (\w+)", xtools.run("xprop", "-id", str(window), "WM_STATE", check=False))
    return match.group(1) if match else None


def click_minimise_button(window):
    """The minimise button lies left of the close button, as wide as it."""
    x, y, width, _ = xtools.geometry(window)
    close_x, close_y = layout.close_button(x, y, width)
    xtools.click(close_x - 2 * layout.CLOSE_BUTTON_INSET[0], close_y)


def choose_from_window_menu(program, window, mnemonic, screenshot=None):
    """Opens the window menu with a right click on the title bar and picks
    an item by its underlined letter."""
    x, y, width, _ = xtools.geometry(window)
    xtools.click(x + width // 3, y + layout.BORDER + layout.TITLE_BAR // 2, button=3)
    screen = Screen(program.process.pid)
    try:
        xtools.wait_until(lambda: screen.open_menus(), 10, "the window menu")
        if screenshot is not None:
            xtools.save_screenshot(screenshot)
        xtools.run("xdotool", "key", mnemonic)
        xtools.wait_until(lambda: not screen.open_menus(), 10, "the menu to close")
    finally:
        screen.close()


def activate(window):
    """What a click on the window's taskbar entry asks the window manager."""
    xtools.run("xdotool", "windowactivate", "--sync", str(window), check=False)


def test_the_main_window_minimises_and_comes_back(program, site):
    program.start()
    click_minimise_button(program.window)
    xtools.wait_until(lambda: wm_state(program.window) == "Iconic", 10, "the main window to minimise")
    activate(program.window)
    xtools.wait_until(lambda: wm_state(program.window) == "Normal", 10, "the main window back")


# A modal window goes out of sight with the main window it holds, and comes
# back in front of it when the program is activated; Esc and the run's end
# work as before.
@pytest.mark.parametrize("name,how", [("help", "button"), ("schedule", "button"), ("update", "button"),
                                      ("help", "menu")])
def test_a_minimised_modal_window_comes_back_with_the_program(program, site, name, how):
    program.start()
    window = MODAL_WINDOWS[name](program)
    if how == "button":
        click_minimise_button(window)
    else:
        choose_from_window_menu(program, window, "n")
    xtools.wait_until(lambda: wm_state(window) == "Iconic", 10, f"the {name} window to minimise")
    xtools.wait_until(lambda: wm_state(program.window) == "Iconic", 10, "the main window to go with it")
    activate(program.window)
    xtools.wait_until(lambda: wm_state(window) == wm_state(program.window) == "Normal", 10, "both windows back")
    xtools.wait_until(lambda: xtools.active_window() == window and xtools.above(window, program.window), 10,
                      f"the {name} window in front with the focus")
    xtools.close_window(window, "escape", f"the {name} window")
    xtools.click_close_button(program.window)
    assert program.wait_exit() == 0


# The window menu's Move, chosen by its mnemonic as a keyboard user does,
# moves the window with the arrow keys until Enter.
@pytest.mark.parametrize("name", ["main", "help"])
def test_move_in_the_title_bar_menu_moves_the_window(program, site, artifacts, name):
    program.start()
    window = program.window if name == "main" else open_help(program)
    x0, y0, _, _ = xtools.geometry(window)
    choose_from_window_menu(program, window, "m", artifacts / f"window-menu-{name}.png")
    xtools.run("xdotool", "key", "Right", "Right", "Down", "Return")
    xtools.wait_until(lambda: (lambda x, y: x > x0 and y > y0)(*xtools.geometry(window)[:2]), 10,
                      "the window to move right and down")
    xtools.key(window, "Escape")  # the window takes keys again
    if name == "main":
        assert program.wait_exit() == 0
    else:
        xtools.wait_until(lambda: xtools.window_gone(window), 10, "the help window to close")
