"""The points the layout module derives, against points worked out by hand:
a slip there would not fail the window tests, it would only make them look
at fewer or other places than they mean to."""
import pytest

import layout
from layout import Main, Rect, Schedule

LONG_OVERLAY = Main.overlays[0]  # client x 208..799, y 384..407
BIG_OVERLAY = Schedule.overlays[0]  # reaches below the schedule's client area


@pytest.mark.parametrize("derived, expected", [
    (LONG_OVERLAY.corners_and_centre(), [(208, 384), (799, 384), (208, 407), (799, 407), (504, 396)]),
    (LONG_OVERLAY.just_outside(Main.page), [(207, 396), (800, 396), (504, 383), (504, 408)]),
    # Only the sides that lie in the area count.
    (Rect(0, 0, 10, 10).just_outside(Rect(0, 0, 100, 100)), [(10, 5), (5, 10)]),
    (BIG_OVERLAY.within(Schedule.client), Rect(208, 64, 736, 678)),
    (BIG_OVERLAY.within(Schedule.client).just_outside(Schedule.client), [(207, 403), (944, 403), (576, 63)]),
    (layout.spanning([Rect(1, 4, 104, 24), Rect(460, 4, 104, 24)]), Rect(1, 4, 563, 24)),
    ((Main.page.top, Main.page.bottom, Main.page.right), (56, 528, 817)),
    ((Main.band.top, Main.band.bottom), (32, 55)),
    (Main.to_page(0, Main.page.top), (115, 24)),
    (Main.to_client(*Main.to_page(300, 200)), (300, 200)),
    (Schedule.to_page(0, 0), (44, 258)),
    (Main.centred(1280, 1024), (228, 233, 824, 558)),
    (layout.client_origin(100, 50), (103, 76)),
    (layout.close_button(100, 50, 824), (910, 64)),
], ids=["corners-and-centre", "just-outside", "just-outside-in-a-corner", "within", "just-outside-clipped",
        "spanning", "page-ends", "band-rows", "page-top-left", "round-trip", "schedule-offset", "centred",
        "client-origin", "close-button"])
def test_derived_points(derived, expected):
    assert derived == expected


@pytest.mark.parametrize("y, inside", [(50, True), (75, True), (76, False)])
def test_title_bar_ends_where_the_client_area_begins(y, inside):
    assert layout.in_title_bar(50, y) == inside
