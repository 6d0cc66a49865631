"""Script dialogs in the schedule window, whose page view shows them as
modal message boxes: a page that asks for one as soon as the last is
answered gets a few boxes and then none until a new page is committed, so
the window and the program can still be closed; dialogs raised at the
user's pace all show."""
import pytest

import xtools
from layout import Schedule, page_control
from site_server import PAGES
from test_schedule_window import SCHEDULE_PATH, open_schedule

BOX = "^来自网页的消息$"
ROW = 3  # boxes in a row that always show, however fast the page asks
TOO_MANY = 12  # boxes after which the page is plainly never stopped
PROMPT, LEAVE = page_control(0).centre, page_control(1).centre  # alert-loop.html's controls
NEXT = page_control(0).centre  # alert-steps.html's #next


def show_in_schedule(program, site, page):
    site.routes[SCHEDULE_PATH] = PAGES / page
    program.start()
    return open_schedule(program)


def click_page(window, page_x, page_y):
    xtools.click_client(window, *Schedule.to_client(page_x, page_y))


def message_box():
    return (xtools.find_windows(BOX) or [None])[0]


def answer(box):
    """Enter: OK, in an alert's box and in a confirm's."""
    xtools.close_window(box, "enter", "the message box")


def answer_next_box():
    answer(xtools.wait_until(message_box, 20, "the page's message box"))


def dialogs_asked(site):
    """How many dialogs alert-loop.html has asked for, by its last report."""
    return max((int(r["query"]["n"]) for r in site.requests_for("/alert-loop")), default=0)


def answer_boxes_until_the_page_goes_on_without_them(site):
    """Answers the loop's boxes as they come until the page has asked for
    50 dialogs; returns how many boxes were shown."""
    shown = 0

    def page_goes_on():
        nonlocal shown
        box = message_box()
        if box is None:
            return dialogs_asked(site) >= 50
        assert shown < TOO_MANY, "the page's boxes never stopped"
        answer(box)
        shown += 1
        return False

    xtools.wait_until(page_goes_on, 60, "the page to go on without boxes")
    return shown


def no_box_while_the_page_asks_for(site, more):
    """The page asks for `more` dialogs and not one box shows (a box shown
    would also hold the page's loop)."""
    until = dialogs_asked(site) + more

    def asked_unseen():
        assert message_box() is None, "a message box after the flood was stopped"
        return dialogs_asked(site) >= until

    xtools.wait_until(asked_unseen, 30, f"{more} more dialogs of the page")


def flood_stopped(program, site):
    """The schedule window with alert-loop.html, its first boxes answered
    and its flood stopped."""
    window = show_in_schedule(program, site, "alert-loop.html")
    shown = answer_boxes_until_the_page_goes_on_without_them(site)
    assert ROW <= shown < TOO_MANY
    return window


@pytest.mark.parametrize("how", ["escape", "close-button"])
def test_a_page_that_asks_again_at_once_is_stopped_and_the_window_closes(program, site, how):
    window = flood_stopped(program, site)
    no_box_while_the_page_asks_for(site, 50)
    # The confirms the boxes showed were answered OK; unseen ones are false.
    last = max(site.requests_for("/alert-loop"), key=lambda r: int(r["query"]["n"]))
    assert last["query"]["confirmed"] == "false"
    # A prompt is cancelled unseen, and a press in the page brings no box back.
    click_page(window, *PROMPT)
    assert site.wait_for("/prompt")[0]["query"] == {"value": "null"}
    no_box_while_the_page_asks_for(site, 20)
    xtools.close_window(window, how, "the schedule window")
    assert program.process.poll() is None
    xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0


def test_a_new_page_after_a_flood_shows_its_boxes(program, site):
    window = flood_stopped(program, site)
    click_page(window, *LEAVE)
    site.wait_for("/alert.html")
    answer_next_box()  # alert.html's alert on load
    site.wait_for("/alert-done")


def test_dialogs_raised_at_the_users_pace_all_show(program, site):
    window = show_in_schedule(program, site, "alert-steps.html")
    # More dialogs than a run may hold, each one answering a click.
    for step in range(1, 6):
        if step > 1:
            click_page(window, *NEXT)
        answer_next_box()
        site.wait_for("/step", count=step)
    assert [r["query"] for r in site.requests_for("/step")] == [
        {"n": "1"}, {"n": "2", "confirmed": "true"}, {"n": "3"}, {"n": "4", "confirmed": "true"}, {"n": "5"}]
