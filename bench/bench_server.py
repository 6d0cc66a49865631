"""The benchmark's own web server: the live page at /uploads/zhibo.html, the
test clip, and the reports the page sends back (painted, playback progress).

The page reports itself once it has loaded and two animation frames have run,
then parks one request at /wait-video. The runner releases that request when
the idle measurement is over, and the page starts a looping muted H.264 clip;
a parked request costs no CPU, so the page is static until then.
"""

import http.server
import os
import re
import sys
import threading
import time
import urllib.parse

PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>bench</title>
<style>
  html, body { margin: 0; background: #fff; font: 16px sans-serif; }
  /* The program frames page x 115..932, y 24..528: everything sits inside. */
  #stage { position: absolute; left: 150px; top: 60px; width: 700px; height: 420px;
           background: #dde6f0; }
  #stage p { margin: 8px 12px; }
  video { position: absolute; left: 30px; top: 40px; width: 640px; height: 360px; background: #000; }
</style></head>
<body><div id="stage"><p>Benchmark page</p></div>
<script>
function report(path) { return fetch(path, {cache: 'no-store'}); }

function startVideo() {
  const video = document.createElement('video');
  video.setAttribute('autoplay', ''); video.setAttribute('muted', ''); video.setAttribute('loop', '');
  video.muted = true; video.autoplay = true; video.loop = true;
  let played = 0, last = 0;
  video.addEventListener('timeupdate', () => {
    const now = video.currentTime;
    let step = now - last;
    if (step < 0 && video.duration) step += video.duration;  // wrapped round the loop
    if (step > 0 && step < 2) played += step;
    last = now;
  });
  video.src = '/clip.mp4';
  document.getElementById('stage').appendChild(video);
  setInterval(() => {
    let frames = -1;
    if (video.getVideoPlaybackQuality) frames = video.getVideoPlaybackQuality().totalVideoFrames;
    else if ('webkitDecodedFrameCount' in video) frames = video.webkitDecodedFrameCount;
    report('/progress?played=' + played.toFixed(2) + '&frames=' + frames +
           '&error=' + (video.error ? video.error.code : 0));
  }, 2000);
}

addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(() => {
  report('/painted')
    .then(() => report('/wait-video'))
    .then((response) => { if (response.status === 200) startVideo(); });
})));
</script></body></html>
"""


class BenchState:
    """What the page has reported for the current launch."""

    def __init__(self, clip_path):
        self.clip_path = clip_path
        self.lock = threading.Condition()
        self.reset()

    def reset(self):
        with self.lock:
            self.painted_at = None
            self.played = 0.0
            self.frames = -1
            self.video_error = 0
            self.progress_reports = 0
            self.video_go = False
            self.unknown_paths = []

    def mark_painted(self):
        with self.lock:
            if self.painted_at is None:
                self.painted_at = time.monotonic()
            self.lock.notify_all()

    def record_progress(self, played, frames, error):
        with self.lock:
            self.played, self.frames, self.video_error = played, frames, error
            self.progress_reports += 1
            self.lock.notify_all()

    def release_video(self):
        with self.lock:
            self.video_go = True
            self.lock.notify_all()

    def wait_for(self, predicate, timeout):
        """Waits until predicate(state) holds or the deadline passes."""
        with self.lock:
            return self.lock.wait_for(lambda: predicate(self), timeout)


def make_handler(state):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def send_body(self, status, body, content_type="text/plain"):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            if self.command != "HEAD":
                try:
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the program was ended while a request was parked

        def do_HEAD(self):
            self.do_GET()

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            if url.path == "/uploads/zhibo.html":
                self.send_body(200, PAGE.encode(), "text/html; charset=utf-8")
            elif url.path == "/painted":
                state.mark_painted()
                self.send_body(200, b"ok")
            elif url.path == "/wait-video":
                released = state.wait_for(lambda s: s.video_go, 120)
                self.send_body(200 if released else 204, b"go" if released else b"")
            elif url.path == "/progress":
                state.record_progress(float(query.get("played", ["0"])[0]),
                                      int(query.get("frames", ["-1"])[0]),
                                      int(query.get("error", ["0"])[0]))
                self.send_body(200, b"ok")
            elif url.path == "/clip.mp4":
                self.send_clip()
            else:
                with state.lock:
                    state.unknown_paths.append(url.path)
                self.send_body(404, b"not here")

        def send_clip(self):
            # Media stacks fetch by byte ranges; both engines need them to loop.
            size = os.path.getsize(state.clip_path)
            start, end = 0, size - 1
            ranged = re.match(r"bytes=(\d*)-(\d*)$", self.headers.get("Range", ""))
            if ranged and (ranged.group(1) or ranged.group(2)):
                if ranged.group(1):
                    start = int(ranged.group(1))
                    end = int(ranged.group(2)) if ranged.group(2) else size - 1
                else:
                    start = max(0, size - int(ranged.group(2)))
                end = min(end, size - 1)
                if start > end:
                    self.send_response(416)
                    self.send_header("Content-Range", f"bytes */{size}")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
            with open(state.clip_path, "rb") as clip:
                clip.seek(start)
                body = clip.read(end - start + 1)
            self.send_response(206 if ranged else 200)
            self.send_header("Content-Type", "video/mp4")
            self.send_header("Accept-Ranges", "bytes")
            self.send_header("Content-Length", str(len(body)))
            if ranged:
                self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
            self.end_headers()
            if self.command != "HEAD":
                try:
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass

    return Handler


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Programs are ended with requests open; a reset there is expected.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


def start_server(state, host, port):
    server = QuietServer((host, port), make_handler(state))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
