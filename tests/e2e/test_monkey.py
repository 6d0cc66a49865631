"""Long random use: a seeded monkey clicks, drags and types across every
window of the program (main window, schedule, help, update window, message
boxes, a page's own pop-ups) on the demo pages. The program must stay
alive and keep handling input throughout, every window must still close,
and closing the main window must end the run with status 0.

What shows the program still working: after every action it answers a
ping from its event loop (monkey.py), and every PROBE_EVERY actions a
probe closes all other windows, then makes the main window do real work
through its buttons (see probe). Esc, which closes the main window, only
goes to a window above it that holds the focus, the main window's own
close and minimise buttons are left alone, and the site says the version is
current, so nothing ends the run before its time.

VANTELO_MONKEY_SECONDS sets the length (default 120), VANTELO_MONKEY_SEED
the seed (default below; printed either way). Every action goes to
monkey-actions.log in the artifacts folder, numbered and timed, so a
failure can be followed step by step; the same seed makes the same choices
as long as the program answers the same way."""
import os
import time

import xtools
from demo_pages import serve_demo_pages
from layout import Main
from monkey import Monkey, activate
from test_help_window import open_help
from test_long_use import open_update_window
from test_schedule_window import SCHEDULE_PATH, open_schedule

DEFAULT_SEED = 20240611
PROBE_EVERY = 40  # actions
LIVE_PAGE = "/uploads/zhibo.html"
SCREENSHOTS = 3


def bring_main_window_back(monkey, program):
    """Drags may have left the main window's button row off the screen;
    the window manager puts it back, as a user would with Alt+drag."""
    for wid in monkey.screen.hidden_windows():
        monkey.note(f"restore minimised window {wid:#x}")
        xtools.run("xdotool", "windowactivate", "--sync", str(wid), check=False)
    x, y, width, _ = xtools.geometry(program.window)
    screen_w, screen_h = xtools.screen_size()
    if x < 0 or y < 0 or x + width > screen_w or y + 80 > screen_h:
        monkey.note(f"move the main window from {x},{y} back to 0,0")
        xtools.run("xdotool", "windowmove", "--sync", str(program.window), "0", "0")
        xtools.wait_until(lambda: xtools.geometry(program.window)[:2] == (0, 0), 10, "the main window back")


def open_schedule_page(program, site):
    loads = len(site.requests_for(SCHEDULE_PATH))
    window = open_schedule(program)
    site.wait_for(SCHEDULE_PATH, count=loads + 1)
    return window


def probe(monkey, program, site, desktop, number):
    """Shows that the program still does its work, not merely that it runs:
    with every other window closed (each must close), the main window's
    movie button hands the address to the browser, and a modal window
    opens from its button (the schedule loads its page again) and closes
    with Esc."""
    monkey.note(f"-- probe {number}")
    closed = monkey.close_windows()
    monkey.note(f"-- closed {closed}")
    bring_main_window_back(monkey, program)
    monkey.settle()
    opened = len(desktop.opened())
    xtools.click_client(program.window, *Main.movie_button.centre)
    xtools.wait_until(lambda: len(desktop.opened()) > opened, 20, "the main window's movie button to work")
    name, opener = [("help", lambda: open_help(program)),
                    ("update", lambda: open_update_window(program)),
                    ("schedule", lambda: open_schedule_page(program, site))][number % 3]
    window = opener()
    monkey.note(f"-- opened the {name} window {window:#x}")
    xtools.close_window(window, "escape", f"the {name} window")
    monkey.settle()


def test_random_use_leaves_every_window_working(program, site, desktop, artifacts):
    seconds = float(os.environ.get("VANTELO_MONKEY_SECONDS", "120"))
    seed = int(os.environ.get("VANTELO_MONKEY_SEED", DEFAULT_SEED))
    print(f"\nmonkey: seed {seed}, {seconds:g} s; repeat with VANTELO_MONKEY_SEED={seed}", flush=True)
    serve_demo_pages(site)
    site.version_body = b"1.0"  # current: the update check never ends the run
    program.start()
    site.wait_for(LIVE_PAGE)
    log_path = artifacts / "monkey-actions.log"
    for old in artifacts.glob("monkey-*.png"):
        old.unlink()
    index = probes = 0
    with open(log_path, "w", encoding="utf-8") as log:
        log.write(f"seed {seed}, {seconds:g} s\n")
        monkey = Monkey(program.process.pid, program.window, seed, log, lambda: program.process.poll() is None)
        try:
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                index += 1
                monkey.act(index)
                monkey.settle()
                if index % PROBE_EVERY == 0:
                    probes += 1
                    if probes <= SCREENSHOTS:
                        xtools.save_screenshot(artifacts / f"monkey-{index}.png")
                    probe(monkey, program, site, desktop, probes)
            monkey.note("-- end: close every window")
            probes += 1
            probe(monkey, program, site, desktop, probes)
            activate(monkey.screen.windows()[-1])
            monkey.note("-- close the main window with its close button")
            xtools.click_close_button(program.window)
            assert program.wait_exit(30) == 0
        except BaseException as failure:
            monkey.note(f"!! failed after action {index}: {failure!r}")
            if program.process.poll() is None:
                xtools.save_screenshot(artifacts / "monkey-failure.png")
            raise AssertionError(f"monkey run (seed {seed}) failed after action {index}; "
                                 f"see {log_path}: {failure}") from failure
        finally:
            monkey.close()
    print(f"monkey: {index} actions, {probes} probes, seed {seed}", flush=True)
