"""Media made by ffmpeg for tests: a live HLS stream (a sliding playlist,
written in real time), a live HTTP-FLV stream (sent to each client in real
time) and a finite one (a whole playlist with its end, written at once),
served by the test site under /media/, and the page that plays them."""
import json
import subprocess
from pathlib import Path

from site_server import PAGES, filled_page

VENDOR = Path(__file__).resolve().parent.parent.parent / "demo" / "site" / "static" / "vendor"
HLS_JS = VENDOR / "hls.js-1.7.4" / "hls.min.js"
MPEGTS_JS = VENDOR / "mpegts.js-1.8.2" / "mpegts.js"
PLAYER_SCRIPTS = {"hls": HLS_JS.name, "flv": MPEGTS_JS.name}
PREFIX = "/media/"


def _encode(picture, seconds=None):
    """ffmpeg arguments for a test picture with a tone: noise in every frame
    keeps the encoder at the asked bit rate, as a busy channel does."""
    size, rate = picture
    length = ["-t", str(seconds)] if seconds else []
    return ["-f", "lavfi", "-i", f"testsrc2=size={size}:rate=25,noise=alls=40:allf=t+u", *length,
            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", *length,
            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "50", "-keyint_min", "50",
            "-sc_threshold", "0", "-b:v", rate, "-minrate", rate, "-maxrate", rate, "-bufsize", rate,
            "-c:a", "aac", "-b:a", "128k"]


class _Routes(dict):
    """The site's routes, and beside them the files of a folder under /media/."""

    def __init__(self, routes, folder):
        super().__init__(routes)
        self.folder = folder

    def get(self, path, default=None):
        if path.startswith(PREFIX):
            file = self.folder / path[len(PREFIX):]
            return file if file.is_file() else default
        return super().get(path, default)


def video_page(player, source, config=None, placement="document"):
    """memory-video.html playing source with player ("hls" or "flv") at the
    player's config, reporting the <video>'s state; placement as
    media-state.js takes it."""
    return filled_page("memory-video.html", player_script=PLAYER_SCRIPTS[player], player=player, source=source,
                       config=json.dumps(config or {}, separators=(",", ":")), placement=placement)


def serve(site, folder, page):
    """The live page shows `page` (a file or the page itself), which plays
    from /media/."""
    site.routes = _Routes(site.routes, folder)
    site.routes["/uploads/zhibo.html"] = page
    serve_players(site)


def serve_players(site):
    """The players' scripts at /vendor/, where the pages load them: hls.js
    and mpegts.js by file name, every vendored file by its folder and name
    (/vendor/video.js-8.24.2/video.min.js), and the pages' playback report
    at /playback-report.js."""
    for script in (HLS_JS, MPEGTS_JS):
        site.routes[f"/vendor/{script.name}"] = script
    for file in VENDOR.glob("*/*"):
        site.routes[f"/vendor/{file.parent.name}/{file.name}"] = file
    site.routes["/playback-report.js"] = PAGES / "playback-report.js"


def make_pool(folder, size, rate):
    """Ten seconds of the stream, encoded once, to be sent in a loop."""
    pool = Path(folder) / "pool.ts"
    pool.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", *_encode((size, rate), 10),
                    "-f", "mpegts", str(pool)], check=True)
    return pool


def _loop(pool):
    return ["ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-stream_loop", "-1", "-i", str(pool), "-c", "copy"]


class LiveStream:
    """A live stream at /media/live.m3u8 until stopped. Ten seconds are
    encoded first and then sent in a loop, in real time, with timestamps
    running on: copying costs ffmpeg almost nothing, so the stream keeps
    time on a busy machine where encoding noise in real time would not."""

    PATH = PREFIX + "live.m3u8"

    def __init__(self, folder, size="640x360", rate="8M"):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        pool = make_pool(self.folder, size, rate)
        self.process = subprocess.Popen(
            [*_loop(pool), "-f", "hls", "-hls_time", "2", "-hls_list_size", "6",
             "-hls_flags", "delete_segments+omit_endlist", str(self.folder / "live.m3u8")],
            stdin=subprocess.DEVNULL)

    def ready(self):
        return (self.folder / "live.m3u8").exists()

    def stop(self):
        _end(self.process)


class LiveFlvStream:
    """A live HTTP-FLV stream at /media/live.flv until stopped: each client
    gets its own copy of the looped ten seconds, in real time, from when it
    connects, as a live FLV server sends the channel from its present."""

    PATH = PREFIX + "live.flv"

    def __init__(self, folder, size="640x360", rate="8M"):
        self.pool = make_pool(folder, size, rate)
        self.processes = []

    def serve(self, handler, path):
        process = subprocess.Popen([*_loop(self.pool), "-f", "flv", "pipe:1"],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        self.processes.append(process)
        handler.close_connection = True
        handler.send_response(200)
        handler.send_header("Content-Type", "video/x-flv")
        handler.send_header("Cache-Control", "no-store")
        handler.end_headers()
        try:
            while chunk := process.stdout.read1(1 << 16):
                handler.wfile.write(chunk)
        except OSError:
            pass  # the client went away
        finally:
            _end(process)

    def stop(self):
        for process in self.processes:
            _end(process)


def _end(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


FINITE_PATH = PREFIX + "finite.m3u8"


def make_finite(folder, seconds, size="320x180", rate="1M"):
    """A finite stream at /media/finite.m3u8."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", *_encode((size, rate), seconds),
                    "-f", "hls", "-hls_time", "2", "-hls_playlist_type", "vod",
                    str(folder / "finite.m3u8")], check=True)

