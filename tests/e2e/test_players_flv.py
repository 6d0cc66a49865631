"""Live HTTP-FLV as publishers play it with flv.js and with xgplayer's FLV
plugin, each in its README's set-up: in the main view and in the schedule
view the channel starts by itself with sound, keeps up with the clock, moves
on the screen and reaches the sound server."""
import pytest

import xtools
from site_server import filled_page
from test_live_playback import (MAIN_PATH, MAIN_VIDEO, SCHEDULE_PATH, SCHEDULE_VIDEO, VIDEO_AT, LiveStreams,
                                hls_stream, latest, open_schedule, serve_live, sound_server, watch)

__all__ = ["hls_stream", "sound_server"]  # fixtures used by name

PAGES = {"flvjs": "player-flvjs.html", "xgplayer-flv": "player-xgplayer-flv.html"}


def player_page(site, streams, player, path):
    serve_live(site, streams)
    left, top = VIDEO_AT[path]
    site.routes[path] = filled_page(PAGES[player], left=left, top=top, source=LiveStreams.flv_path("tv"))


def source_buffers(site):
    """What the page's player fed the video through, as source-buffers.js
    last told it."""
    found = site.requests_for("/source-buffers")
    return found[-1]["query"] if found else {}


@pytest.mark.parametrize("view", ["main", "schedule"])
@pytest.mark.parametrize("player", list(PAGES))
def test_flv_player_plays_live_by_itself_with_sound(program, site, hls_stream, sound_server, player, view,
                                                     artifacts):
    path, rectangle = (MAIN_PATH, MAIN_VIDEO) if view == "main" else (SCHEDULE_PATH, SCHEDULE_VIDEO)
    player_page(site, hls_stream, player, path)
    if view == "schedule":
        site.routes[MAIN_PATH] = b"<!DOCTYPE html><title>quiet</title><body style='background:#000'>"
    program.start({"PULSE_SERVER": sound_server})
    window = program.window if view == "main" else open_schedule(program)
    watch(site, program, window, rectangle, sound_server)
    xtools.save_screenshot(artifacts / f"player-{player}-{view}.png", window)
    report, buffers = latest(site), source_buffers(site)
    print(f"{player} in the {view} view: first frame at {float(report['firstFrame']):.2f}s of page time; "
          f"sources {buffers.get('kinds')} ({buffers.get('types')}); "
          f"ManagedMediaSource offered: {buffers.get('managedOffered')}; "
          f"frame callbacks offered: {buffers.get('frameCallbacks')}")
