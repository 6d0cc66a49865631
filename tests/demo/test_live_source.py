"""The demo's live streams as a player meets them: the HLS playlist and the
DASH manifest slide and their segments hold H.264 + AAC at the channel's
size, the FLV answer is an FLV stream with both, and no encoder outlives its
client or the server."""
import json
import os
import re
import signal
import struct
import subprocess
import sys
import threading
import urllib.error
import urllib.request
from xml.etree import ElementTree

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, "..", "..", "demo")
sys.path.insert(0, DEMO)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import serve  # noqa: E402
from live_streams import Channel, LiveStreams  # noqa: E402
from process_tree import descendants  # noqa: E402
from waiting import wait_until  # noqa: E402

CHANNELS = {
    "small": Channel(320, 180, fps=25, video_kbps=300, label="small"),
    "hd": Channel(),  # the default: 1280x720
}
MPD = "{urn:mpeg:dash:schema:mpd:2011}"


def get(url, timeout=30):
    try:
        with urllib.request.urlopen(url, timeout=timeout) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, b""


def media_sequence(playlist):
    return int(re.search(rb"#EXT-X-MEDIA-SEQUENCE:(\d+)", playlist).group(1))


def segments(playlist):
    return re.findall(rb"^(seg\d+\.ts)$", playlist, re.M)


def get_with_type(url):
    with urllib.request.urlopen(url, timeout=30) as answer:
        return answer.headers["Content-Type"], answer.read()


def dash_segments(manifest, representation):
    """The media segment names the manifest lists for a representation (its
    SegmentTemplate with $Number$ and a SegmentTimeline)."""
    root = ElementTree.fromstring(manifest)
    for element in root.iter(MPD + "Representation"):
        if element.get("id") != representation:
            continue
        template = element.find(MPD + "SegmentTemplate")
        number = int(template.get("startNumber", "1"))
        names = []
        for entry in template.iter(MPD + "S"):
            for _ in range(int(entry.get("r", "0")) + 1):
                names.append(template.get("media").replace("$RepresentationID$", representation)
                             .replace("$Number$", str(number)))
                number += 1
        return template.get("initialization").replace("$RepresentationID$", representation), names
    raise AssertionError(f"no representation {representation} in {manifest!r}")


@pytest.fixture(scope="module")
def site(tmp_path_factory):
    streams = LiveStreams(str(tmp_path_factory.mktemp("live")), CHANNELS, idle_timeout=None).start()
    server = serve.ThreadingServer(("127.0.0.1", 0), serve.make_handler(serve.DEFAULT_ROOT, b"1.0", streams))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield f"http://127.0.0.1:{server.server_address[1]}", streams
    server.shutdown()
    server.server_close()
    streams.stop()
    assert streams.ffmpeg_pids() == []


def test_playlist_slides_and_old_segments_go(site):
    base, _ = site
    status, first = get(base + "/live/small/index.m3u8")
    assert status == 200 and segments(first), first
    oldest = segments(first)[0].decode()

    def slid():
        playlist = get(base + "/live/small/index.m3u8")[1]
        return playlist if media_sequence(playlist) > media_sequence(first) else None
    later = wait_until(slid, 40, "the media sequence to grow")
    assert 0 < len(segments(later)) <= 6
    assert b"#EXT-X-TARGETDURATION:2" in later
    wait_until(lambda: get(f"{base}/live/small/{oldest}")[0] == 404, 30, "the oldest segment to be deleted")


@pytest.mark.parametrize("name", sorted(CHANNELS))
def test_segments_are_h264_and_aac_at_the_channel_size(site, tmp_path, name):
    base, _ = site
    playlist = get(f"{base}/live/{name}/index.m3u8")[1]
    segment = segments(playlist)[-1].decode()
    status, data = get(f"{base}/live/{name}/{segment}")
    assert status == 200
    path = tmp_path / segment
    path.write_bytes(data)
    probe = json.loads(subprocess.run(
        ["ffprobe", "-v", "error", "-show_streams", "-of", "json", str(path)],
        check=True, capture_output=True).stdout)
    streams = {s["codec_type"]: s for s in probe["streams"]}
    assert streams["video"]["codec_name"] == "h264"
    assert (streams["video"]["width"], streams["video"]["height"]) == (CHANNELS[name].width, CHANNELS[name].height)
    assert streams["audio"]["codec_name"] == "aac"


def test_dash_manifest_is_live_and_slides_and_old_segments_go(site):
    base, _ = site
    content_type, first = get_with_type(base + "/live/small/index.mpd")
    assert content_type == "application/dash+xml"
    root = ElementTree.fromstring(first)
    assert root.get("type") == "dynamic" and root.get("availabilityStartTime"), first
    assert root.get("suggestedPresentationDelay") == "PT6S", first  # three segments behind the newest
    sets = sorted(a.get("contentType") for a in root.iter(MPD + "AdaptationSet"))
    assert sets == ["audio", "video"], first
    oldest = dash_segments(first, "0")[1][0]

    def slid():
        manifest = get(base + "/live/small/index.mpd")[1]
        return manifest if dash_segments(manifest, "0")[1][0] != oldest else None
    later = wait_until(slid, 40, "the manifest's window to move on")
    assert 0 < len(dash_segments(later, "0")[1]) <= 6
    wait_until(lambda: get(f"{base}/live/small/{oldest}")[0] == 404, 40, "the oldest segment to be deleted")


@pytest.mark.parametrize("name", sorted(CHANNELS))
@pytest.mark.parametrize("representation, codec_type, codec, init_type", [
    ("0", "video", "h264", "video/mp4"),
    ("1", "audio", "aac", "audio/mp4"),
])
def test_dash_segments_carry_the_channel(site, tmp_path, name, representation, codec_type, codec, init_type):
    base, _ = site
    init, media = dash_segments(get(f"{base}/live/{name}/index.mpd")[1], representation)
    init_content_type, init_data = get_with_type(f"{base}/live/{name}/{init}")
    media_content_type, media_data = get_with_type(f"{base}/live/{name}/{media[-1]}")
    assert (init_content_type, media_content_type) == (init_type, "video/iso.segment")
    path = tmp_path / "joined.mp4"
    path.write_bytes(init_data + media_data)
    probe = json.loads(subprocess.run(
        ["ffprobe", "-v", "error", "-show_streams", "-of", "json", str(path)],
        check=True, capture_output=True).stdout)
    (stream,) = probe["streams"]
    assert (stream["codec_type"], stream["codec_name"]) == (codec_type, codec)
    if codec_type == "video":
        assert (stream["width"], stream["height"]) == (CHANNELS[name].width, CHANNELS[name].height)


def flv_tags(data):
    """(type, first body byte) of each whole tag after the FLV header."""
    offset = struct.unpack(">I", data[5:9])[0] + 4  # header, then PreviousTagSize0
    tags = []
    while offset + 11 <= len(data):
        kind = data[offset]
        size = int.from_bytes(data[offset + 1:offset + 4], "big")
        if offset + 11 + size + 4 > len(data):
            break
        tags.append((kind, data[offset + 11] if size else None))
        offset += 11 + size + 4
    return tags


def test_flv_carries_h264_and_aac_and_its_encoder_ends_with_the_client(site):
    base, streams = site
    before = set(streams.ffmpeg_pids())
    with urllib.request.urlopen(base + "/live/small.flv", timeout=30) as answer:
        assert answer.headers["Content-Type"] == "video/x-flv"
        data = b""
        while len(data) < 64 * 1024:
            data += answer.read1(65536)
        mine = set(streams.ffmpeg_pids()) - before
        assert len(mine) == 1
    assert data[:3] == b"FLV" and data[3] == 1
    assert data[4] & 0x05 == 0x05  # announces audio and video
    tags = flv_tags(data)
    # Video tags: codec 7 (AVC) in the low nibble; audio: format 10 (AAC) in the high one.
    assert any(kind == 9 and first & 0x0F == 7 for kind, first in tags), tags[:10]
    assert any(kind == 8 and first >> 4 == 10 for kind, first in tags), tags[:10]
    wait_until(lambda: not (mine & set(streams.ffmpeg_pids())), 20, "the client's encoder to stop")
    for pid in mine:
        wait_until(lambda: not os.path.exists(f"/proc/{pid}"), 20, f"ffmpeg {pid} to be gone")


@pytest.mark.parametrize("path, status", [
    ("/live/nowhere/index.m3u8", 404),
    ("/live/nowhere.flv", 404),
    ("/live/small/seg1.ts", 404),
    ("/live/small/../../serve.py", 404),
    ("/live/small/other.txt", 404),
    ("/live/nowhere/index.mpd", 404),
    ("/live/small/chunk-0-999999.m4s", 404),
    ("/live/small/chunk-7-1.m4s", 404),
    ("/live/small/ffmpeg.log", 404),
    ("/live/", 404),
])
def test_unknown_live_paths(site, path, status):
    base, _ = site
    assert get(base + path)[0] == status


def test_player_report_reaches_the_status(site):
    base, streams = site
    assert get(base + "/live/report?state=playing&currentTime=12.5&muted=false")[0] == 204
    status = json.loads(get(base + "/live/status")[1])
    assert status["state"] == "playing" and status["currentTime"] == "12.5" and status["age"] < 60
    assert streams.wait_for_report(lambda r: r.get("currentTime") == "12.5", 1)


@pytest.mark.parametrize("start, running", [
    (LiveStreams.ensure, LiveStreams.running),
    (LiveStreams.ensure_dash, LiveStreams.running_dash),
], ids=["hls", "dash"])
def test_idle_encoder_stops(tmp_path, start, running):
    with LiveStreams(str(tmp_path), {"small": CHANNELS["small"]}, idle_timeout=1) as streams:
        start(streams, "small")
        pid = streams.ffmpeg_pids()[0]
        wait_until(lambda: running(streams) == [], 20, "the idle encoder to stop")
        wait_until(lambda: not os.path.exists(f"/proc/{pid}"), 20, "ffmpeg to be gone")


def test_no_encoder_outlives_a_killed_server():
    server = subprocess.Popen([sys.executable, os.path.join(DEMO, "serve.py"), "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    try:
        base = re.match(r"serving (http://\S+?)/ ", server.stdout.readline()).group(1)
        assert get(base + "/live/px1/index.m3u8")[0] == 200
        flv = urllib.request.urlopen(base + "/live/px2.flv", timeout=30)
        flv.read(1024)
        encoders = wait_until(lambda: len(descendants(server.pid)) >= 3 and descendants(server.pid)[1:],
                              20, "two encoders")
        server.send_signal(signal.SIGKILL)
        server.wait()
        for pid in encoders:
            wait_until(lambda: not os.path.exists(f"/proc/{pid}") or
                       open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()[0] == "Z",
                       20, f"ffmpeg {pid} to die with the server")
        flv.close()
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
