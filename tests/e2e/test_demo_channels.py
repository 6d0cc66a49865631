"""The bundled demo site shows each web player it offers playing in the
program: its live page, asked for one player, plays the demo's live stream
through that player by itself, with sound, and the picture moves."""
import sys
import urllib.parse
from pathlib import Path

import pytest

import xtools
from demo_pages import serve_demo_pages
from layout import Main, Rect
from test_live_playback import moving, sound_server  # noqa: F401  (sound_server is a fixture)

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "demo"))
from live_streams import Channel, LiveStreams  # noqa: E402

LIVE_PAGE = "/uploads/zhibo.html"
# The middle of the demo page's player box (page x 120..687, y 28..347), in
# the main window's client area, clear of the band, the station logo and
# the ticker.
PICTURE = Rect(*Main.to_client(140, 60), 480, 200)
PLAYERS = ["hls.js", "mpegts.js", "video.js", "shaka-player", "dash.js", "flv.js", "xgplayer"]


@pytest.fixture(scope="module")
def streams(tmp_path_factory):
    live = LiveStreams(tmp_path_factory.mktemp("live"),
                       channels={"tv": Channel(640, 360, video_kbps=800, label="TV")}, idle_timeout=None).start()
    # Both encoders run from the start, as on a site whose channel is on air:
    # dash.js joining a DASH encoder in its first seconds starts at its very
    # first segments, where this engine now and then fails the video with
    # MEDIA_ERR_SRC_NOT_SUPPORTED about 1.9 s in (seen 3 times in 13 runs of
    # this file); later segments play.
    live.ensure("tv")
    live.ensure_dash("tv")
    yield live
    live.stop()


def serve_demo_channel(site, streams, player):
    """The demo site, whose live page the program opens plays the channel
    through `player`: the page is asked for it by address, as the demo's own
    links do."""
    serve_demo_pages(site)
    site.handlers["/live/"] = lambda handler, path: streams.serve(handler)
    page = site.routes.pop(LIVE_PAGE)
    query = urllib.parse.urlencode({"player": player, "stream": "tv"})

    def live_page(handler, path):
        if urllib.parse.urlsplit(handler.path).query:
            return handler._send(200, page.read_bytes(), "text/html; charset=utf-8")
        return handler._send(302, b"", "text/plain", {"Location": f"{LIVE_PAGE}?{query}"})
    site.handlers[LIVE_PAGE] = live_page


def asked(site, most=40):
    """The paths the program asked the site for, newest last, repeats
    counted, for a failure to say how far the page got."""
    paths = []
    for request in site.requests:
        if paths and paths[-1][0] == request["path"]:
            paths[-1][1] += 1
        else:
            paths.append([request["path"], 1])
    return ", ".join(f"{path} ×{count}" if count > 1 else path for path, count in paths[-most:])


@pytest.mark.parametrize("player", PLAYERS)
def test_each_demo_channel_plays_by_itself_with_sound(program, site, streams, sound_server, player,  # noqa: F811
                                                      artifacts):
    serve_demo_channel(site, streams, player)
    program.start({"PULSE_SERVER": sound_server})
    first = streams.wait_for_report(lambda r: r.get("engine") == player and r.get("state") == "playing"
                                    and float(r.get("currentTime", 0)) > 0, 90)
    assert first, (f"{player} never played; last report: {(streams.reports() or [{}])[-1]};"
                   f" the page asked for: {asked(site)}")
    assert first["muted"] == "false" and first["blocked"] == "false", first
    later = streams.wait_for_report(lambda r: r.get("page") == first["page"] and r.get("state") == "playing"
                                    and float(r["currentTime"]) >= float(first["currentTime"]) + 3, 30)
    assert later, f"{player} stopped; last report: {streams.reports()[-1]}"
    moving(program.window, PICTURE)
    xtools.save_screenshot(artifacts / f"demo-{player}.png", program.window)
    print(f"{player}: first frame at {first['firstFrameMs']} ms, playing at {first['playingMs']} ms;"
          f" errors it got over: {later.get('warning') or 'none'}")
