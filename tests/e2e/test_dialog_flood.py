"""Script dialogs in the schedule window, whose page view shows them as
modal message boxes: a page that asks for one as soon as the last is
answered gets a few boxes and then none until a new page is committed, so
the window and the program can still be closed; dialogs raised at the
user's pace all show."""
import pytest

import xtools
from site_server import PAGES

SCHEDULE_PATH = "/uploads/jiemubiao.html"
SCHEDULE_BUTTON = (52, 16)  # 电视直播节目表, client point of the main window
PAGE_OFFSET = (44, 258)  # page point = client point + offset
BOX = "^来自网页的消息$"
ROW = 3  # boxes in a row that always show, however fast the page asks
TOO_MANY = 12  # boxes after which the page is plainly never stopped
PROMPT, LEAVE = (180, 350), (180, 420)  # page points of alert-loop.html's controls
NEXT = (180, 350)  # alert-steps.html's #next


def show_in_schedule(program, site, page):
    site.routes[SCHEDULE_PATH] = PAGES / page
    program.start()
    origin = xtools.client_origin(program.window)
    xtools.click(origin[0] + SCHEDULE_BUTTON[0], origin[1] + SCHEDULE_BUTTON[1])
    return xtools.wait_for_window("^电视节目表$")


def click_page(window, page_x, page_y):
    origin = xtools.client_origin(window)
    xtools.click(origin[0] + page_x - PAGE_OFFSET[0], origin[1] + page_y - PAGE_OFFSET[1])


def message_box():
    return (xtools.find_windows(BOX) or [None])[0]


def answer(box):
    """Enter: OK, in an alert's box and in a confirm's."""
    xtools.key(box, "Return")
    xtools.wait_until(lambda: xtools.window_gone(box), 10, "the message box to close")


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
    if how == "escape":
        xtools.key(window, "Escape")
    else:
        xtools.click_close_button(window)
    xtools.wait_until(lambda: xtools.window_gone(window), 10, "the schedule window to close")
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
