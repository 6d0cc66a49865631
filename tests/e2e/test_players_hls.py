"""Live HLS in the players publishers use, each in its own default set-up:
video.js starts by itself with sound and keeps playing, in the main view and
the schedule view.

video.js (its own HTTP streaming over MediaSource, as this engine cannot play
HLS itself) sets the live source's duration to where it starts playing; the
engine then ends playback at once and leaves the element paused while the
duration grows. It also adds a <track> without a source (for cues it makes
itself), which this engine never settles, holding the element at
HAVE_CURRENT_DATA. The program's live-media script plays such an element on
and gives such a track an empty source. It must not over-reach: a page that pauses on purpose stays paused, a user's
click-to-pause holds, and a finite video that ends stays ended."""
import sys
from pathlib import Path

import pytest

import xtools
from media_streams import FINITE_PATH, make_finite, serve, serve_players
from site_server import filled_page
from test_live_playback import (MAIN_PATH, MAIN_VIDEO, SCHEDULE_PATH, SCHEDULE_VIDEO, VIDEO_AT, hls_stream,  # noqa: F401
                                latest, live_page, open_schedule, reports, serve_live, sound_server, wait_playing,
                                watch)

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "demo"))
from live_streams import LiveStreams  # noqa: E402

HLS_TYPE = "application/x-mpegURL"


def videojs_page(site, streams, path, pause_at="never"):
    serve_live(site, streams)
    left, top = VIDEO_AT[path]
    site.routes[path] = filled_page("player-videojs.html", left=left, top=top, source=LiveStreams.hls_path("tv"),
                                    type=HLS_TYPE, pause_at=pause_at)


def first_frame_figures(site):
    """Page times (s since the page began) of the first frame shown and of
    the first report that found the video playing."""
    first = next((r["clock"] for r in reports(site) if float(r["time"]) > 0 and r["paused"] == "false"), "-1")
    print(f"video.js: first frame at {float(latest(site)['firstFrame']):.2f}s, playing at {float(first):.2f}s")


# The engine stops the element at its first play head, where video.js has
# put the duration: the program's script must not leave it paused there.
def test_videojs_live_is_not_left_paused_where_the_engine_ended_it(program, site, hls_stream, sound_server):
    videojs_page(site, hls_stream, MAIN_PATH)
    program.start({"PULSE_SERVER": sound_server})
    xtools.wait_until(lambda: [r for r in reports(site) if r["event"] == "ended"] or None, 60,
                      "the engine to end playback at the start")
    try:
        xtools.wait_until(lambda: (lambda r: r["paused"] == "false" and r["ended"] == "false"
                                   and float(r["duration"]) > float(r["time"]) + 1)(latest(site)), 30,
                          "the element to play on as the duration grows")
    except xtools.Timeout:
        raise AssertionError(f"left paused where the engine ended it: {latest(site)}") from None


def test_main_view_plays_videojs_live_by_itself_with_sound(program, site, hls_stream, sound_server, artifacts):
    videojs_page(site, hls_stream, MAIN_PATH)
    program.start({"PULSE_SERVER": sound_server})
    try:
        watch(site, program, program.window, MAIN_VIDEO, sound_server)
    finally:
        xtools.save_screenshot(artifacts / "videojs-main.png", program.window)
    first_frame_figures(site)


def test_schedule_view_plays_videojs_live_by_itself_with_sound(program, site, hls_stream, sound_server, artifacts):
    videojs_page(site, hls_stream, SCHEDULE_PATH)
    site.routes[MAIN_PATH] = b"<!DOCTYPE html><title>quiet</title><body style='background:#000'>"
    program.start({"PULSE_SERVER": sound_server})
    window = open_schedule(program)
    try:
        watch(site, program, window, SCHEDULE_VIDEO, sound_server)
    finally:
        xtools.save_screenshot(artifacts / "videojs-schedule.png", window)
    first_frame_figures(site)


# --- what must stay as the page or the media left it ------------------------

def paused_by_the_page(site, streams, tmp_path, program, start):
    """video.js on the live stream; the page pauses it as soon as the
    stream is known, before the engine's stop at the start."""
    videojs_page(site, streams, MAIN_PATH, pause_at="loadedmetadata")
    start()
    paused = xtools.wait_until(lambda: [r for r in reports(site) if r["event"] == "pause"], 60, "the page's pause")[0]
    # Long enough for the duration to grow past where the engine stopped.
    xtools.wait_until(lambda: float(latest(site)["duration"]) >= float(paused["duration"]) + 4, 60,
                      "the live duration to grow")
    return lambda r: r["paused"] == "true"


def paused_by_a_click(site, streams, tmp_path, program, start):
    """hls.js on the live stream; the user clicks the picture to pause it."""
    live_page(site, streams, MAIN_PATH, "hls")
    start()
    wait_playing(site)
    xtools.click_client(program.window, MAIN_VIDEO.left + 60, MAIN_VIDEO.top + 60)
    xtools.wait_until(lambda: latest(site)["paused"] == "true", 10, "the click to pause the video")
    return lambda r: r["paused"] == "true"


def finite_ended(site, streams, tmp_path, program, start):
    """hls.js on a four-second video that plays to its end."""
    make_finite(tmp_path, 4)
    left, top = VIDEO_AT[MAIN_PATH]
    serve(site, tmp_path, filled_page("live-video.html", left=left, top=top, player="hls.min.js", kind="hls",
                                      source=FINITE_PATH))
    start()
    wait_playing(site)
    end = xtools.wait_until(lambda: (lambda r: r if r["paused"] == "true" and float(r["time"]) > 3.5 else None)(
        latest(site)), 30, "the video to end")
    return lambda r: r["paused"] == "true" and r["time"] == end["time"]


@pytest.mark.parametrize("left_so", [paused_by_the_page, paused_by_a_click, finite_ended],
                         ids=["page-pause", "click-pause", "finite-end"])
def test_media_stays_as_the_page_or_its_end_left_it(program, site, hls_stream, sound_server, tmp_path, left_so):
    still = left_so(site, hls_stream, tmp_path, program, lambda: program.start({"PULSE_SERVER": sound_server}))
    seen = []
    try:
        xtools.holds_for(lambda: still(seen.append(latest(site)) or seen[-1]), 8, "the media to stay as it was left")
    except AssertionError:
        raise AssertionError(f"the media did not stay as it was left: {seen[-1]}") from None
