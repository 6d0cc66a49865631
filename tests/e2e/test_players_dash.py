"""Live DASH as a user watches it with the common DASH players, each set up
as its README says: shaka-player and dash.js start by themselves with sound,
keep up with the clock, move on the screen and reach the sound server, in
the main view and in the schedule view.

Both players feed separate video and audio SourceBuffers of a
ManagedMediaSource. Where a player keeps what it played (told to keep its
back buffer on a channel that lets viewers seek back minutes), the program
releases what lies more than about a minute behind the play head from every
one of them, also where the player gives its live source a huge finite
duration instead of an infinite one."""
import json
import sys
from pathlib import Path

import pytest

import xtools
from site_server import PAGES, filled_page
from test_live_playback import (MAIN_PATH, MAIN_VIDEO, SCHEDULE_PATH, SCHEDULE_VIDEO, VIDEO_AT, latest,
                                open_schedule, reports, serve_live, sound_server, wait_playing, watch)  # noqa: F401

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "demo"))
from live_streams import Channel, LiveStreams  # noqa: E402

KEPT_SECONDS = 60     # what the program keeps behind the play head
PLAYED_SECONDS = 95   # long enough for a release to have happened twice over
PLAYERS = ["shaka", "dashjs"]
VIEWS = {"main": (MAIN_PATH, MAIN_VIDEO), "schedule": (SCHEDULE_PATH, SCHEDULE_VIDEO)}
TIME_SHIFT = 180      # seconds the long channel's manifest lets a player keep
# Each player's settings that keep everything it appended behind the play
# head (a publisher's choice, to let viewers seek back far).
SHAKA_KEEPS_ALL = {"streaming": {"bufferBehind": 86400}}
DASHJS_KEEPS_ALL = {"bufferToKeep": 86400, "bufferPruningInterval": 86400}


@pytest.fixture(scope="module")
def dash_stream(tmp_path_factory):
    """The demo's live source with one small channel, as DASH."""
    streams = LiveStreams(tmp_path_factory.mktemp("live"),
                          channels={"tv": Channel(640, 360, video_kbps=800, label="TV"),
                                    "long": Channel(640, 360, video_kbps=800, label="TV", time_shift=TIME_SHIFT)}
                          ).start()
    streams.ensure_dash("tv")
    yield streams
    streams.stop()


def player_page(site, streams, player, path, config=None, channel="tv"):
    serve_live(site, streams)
    site.routes["/source-buffers.js"] = PAGES / "source-buffers.js"
    left, top = VIDEO_AT[path]
    site.routes[path] = filled_page(f"player-{player}.html", left=left, top=top,
                                    source=LiveStreams.dash_path(channel), config=json.dumps(config or {}))


def source_report(site):
    """The newest report of the page's media source, or None."""
    found = site.requests_for("/source-buffers")
    return found[-1]["query"] if found else None


def behind_play_head(report):
    """Seconds each SourceBuffer holds behind the play head, by its type."""
    t = float(report["t"])
    behind = {}
    for buffer in report["buffers"].split(";"):
        kind, _, ranges = buffer.partition("=")
        behind[kind] = t - float(ranges.split("-")[0]) if ranges and ranges != "removed" else 0.0
    return behind


@pytest.mark.parametrize("view", VIEWS)
@pytest.mark.parametrize("player", PLAYERS)
def test_live_dash_plays_by_itself_with_sound(program, site, dash_stream, sound_server, player, view, artifacts):
    path, rectangle = VIEWS[view]
    player_page(site, dash_stream, player, path)
    if view == "schedule":
        site.routes[MAIN_PATH] = b"<!DOCTYPE html><title>quiet</title><body style='background:#000'>"
    program.start({"PULSE_SERVER": sound_server})
    window = open_schedule(program) if view == "schedule" else program.window
    watch(site, program, window, rectangle, sound_server)
    # The engine may never call a video frame callback: then the first report
    # with a decoded frame tells when the picture came (to half a second).
    decoded = next(float(r["clock"]) for r in reports(site) if int(r["decoded"]) > 0)
    source = source_report(site)
    print(f"{player} in the {view} view: first frame at {latest(site)['firstFrame']} s (callback),"
          f" first decoded by {decoded:.1f} s; {source['kind']} with duration {source['duration']}"
          f" (set: {source['durations']}), live ranges set {source['liveRanges']}, buffers {source['buffers']}")
    xtools.save_screenshot(artifacts / f"dash-{player}-{view}.png", window)


@pytest.mark.parametrize("player, config", [
    pytest.param("shaka", SHAKA_KEEPS_ALL, id="shaka-infinite-duration"),
    # dash.js's own setting for engines that take no infinite duration: it
    # gives the source 2^32 s, which never grows.
    pytest.param("dashjs", {"streaming": {"buffer": {**DASHJS_KEEPS_ALL, "mediaSourceDurationInfinity": False}}},
                 id="dashjs-huge-finite-duration"),
])
def test_every_source_buffer_keeps_about_a_minute_behind_the_play_head(program, site, dash_stream, sound_server,
                                                                        player, config):
    player_page(site, dash_stream, player, MAIN_PATH, config, channel="long")
    program.start({"PULSE_SERVER": sound_server})
    wait_playing(site)
    start = float(xtools.wait_until(lambda: source_report(site), 10, "the page's media source")["t"])
    try:
        report = xtools.wait_until(
            lambda: (lambda r: r if float(r["t"]) >= start + PLAYED_SECONDS else None)(source_report(site)),
            PLAYED_SECONDS * 2, "the live stream to play on")
    except xtools.Timeout:
        pytest.fail(f"the live stream did not play on: {source_report(site)}; page: {latest(site)}")
    behind = behind_play_head(report)
    print(f"{player}: {report['kind']} with duration {report['duration']} (set: {report['durations']});"
          f" at play head {float(report['t']):.0f} s, behind it: "
          + ", ".join(f"{kind} {seconds:.0f} s" for kind, seconds in behind.items()))
    assert sorted(behind) == ["audio/mp4", "video/mp4"], report
    for kind, seconds in behind.items():
        assert KEPT_SECONDS - 5 <= seconds <= KEPT_SECONDS + 15, f"{kind} keeps {seconds:.0f} s behind: {report}"
    assert latest(site)["paused"] == "false", latest(site)
