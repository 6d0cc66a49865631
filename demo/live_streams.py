"""Live TV for the demo site, made at run time by ffmpeg from a test pattern
and a tone (nothing is downloaded).

API (stable; the demo server, the tests and the benchmark use it):

    from live_streams import LiveStreams, Channel, DEFAULT_CHANNELS

    streams = LiveStreams(workdir)          # or LiveStreams(workdir, channels={...})
    streams.start()                         # or: with LiveStreams(workdir) as streams:
    ...
    # in an http.server handler's do_GET/do_HEAD:
    if streams.serve(self):                 # True when it answered (paths under /live/)
        return
    ...
    streams.stop()                          # kills every ffmpeg it started

URLs (CHANNEL is a key of the channels dict):
    /live/CHANNEL/index.m3u8   sliding-window live HLS (H.264 + AAC in MPEG-TS,
                               2 s segments, a few in the playlist, older ones
                               deleted); the encoder starts on the first request,
                               which waits until the first segment is ready,
                               and stops after `idle_timeout` s without requests.
    /live/CHANNEL/segN.ts      its segments.
    /live/CHANNEL/index.mpd    sliding-window live DASH (type="dynamic"; H.264
                               and AAC in separate fragmented-MP4 adaptation
                               sets, 2 s segments, a few in the manifest, older
                               ones deleted), from an encoder of its own that
                               starts on the first request for the manifest,
                               which waits until every set has a segment, and
                               stops after `idle_timeout` s without requests.
    /live/CHANNEL/init-R.m4s, /live/CHANNEL/chunk-R-N.m4s
                               its initialization and media segments (R: 0
                               video, 1 audio).
    /live/CHANNEL.flv          HTTP-FLV (H.264 + AAC): each client gets its own
                               real-time encoder writing FLV to the response until
                               the client goes away.
    /live/report?k=v&...       the demo live page's player reports its state here
                               once a second (see reports below).
    /live/status               the newest report as JSON ({} before any), plus
                               "age": seconds since it came; for a watcher in
                               another process.

Other members:
    Channel(width=1280, height=720, fps=25, video_kbps=2500, noisy=False,
            label="", audio_hz=440, time_shift=None)
        noisy=True covers the picture with fresh noise each frame, so the
        encoder really spends the bit rate (fills a player's buffer fast).
        time_shift: seconds the DASH manifest lists (its time-shift window,
        which players may seek back in and keep buffered); by default as
        many as the HLS playlist holds.
    DEFAULT_CHANNELS: "hd" 1280x720, "fhd" 1920x1080, "noisy" 1920x1080 noisy
        8 Mbit/s, and "px1".."px3" (720p, different tones and labels) for the
        demo site's channel list.
    streams.hls_path(name), streams.flv_path(name), streams.dash_path(name)
        the URL paths above.
    streams.ensure(name, timeout=20)   starts the channel's HLS encoder now and
        waits for its first playlist; returns the playlist's file path.
    streams.ensure_dash(name, timeout=20)   the same for DASH and its manifest.
    streams.running()   names of the channels whose HLS encoder runs.
    streams.running_dash()   names of the channels whose DASH encoder runs.
    streams.ffmpeg_pids()   process ids of every ffmpeg currently started.
    streams.reports()   the player reports received so far (newest last, at most
        1000), each a dict of strings plus "received" (time.monotonic()). Keys
        the demo page sends: page (a random id per page load), type (hls|flv), src, engine (hls.js|mpegts.js|
        native), state (loading|playing|paused|waiting|error), muted, blocked
        (true when autoplay with sound was refused and it started muted),
        currentTime, paused, decoded, dropped, firstFrameMs (page time in ms of
        the first video frame shown by requestVideoFrameCallback; -1 before, or
        when the engine never calls back), playingMs (page time of the first
        "playing" event, -1 before), wall (page time, s), error.
    streams.wait_for_report(predicate, timeout)   the first report (newest
        first, then as they come) for which predicate(report) holds, or None.

Every ffmpeg gets SIGKILL when the thread that started it ends (parent death
signal), so none outlives the server, even when the server is killed.
"""

import collections
import json
import os
import queue
import shutil
import signal
import subprocess
import threading
import time
import re
import urllib.parse

FFMPEG = shutil.which("ffmpeg") or "/usr/bin/ffmpeg"
SETPRIV = shutil.which("setpriv")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SEGMENT_SECONDS = 2
PLAYLIST_SEGMENTS = 5


class Channel:
    def __init__(self, width=1280, height=720, fps=25, video_kbps=2500,
                 noisy=False, label="", audio_hz=440, time_shift=None):
        self.width, self.height, self.fps = width, height, fps
        self.video_kbps, self.noisy = video_kbps, noisy
        self.label, self.audio_hz = label, audio_hz
        self.time_shift = time_shift or SEGMENT_SECONDS * PLAYLIST_SEGMENTS


DEFAULT_CHANNELS = {
    "hd": Channel(label="PX 720p"),
    "fhd": Channel(1920, 1080, video_kbps=5000, label="PX 1080p"),
    "noisy": Channel(1920, 1080, video_kbps=8000, noisy=True, label="PX noise"),
    "px1": Channel(label="PX-1", audio_hz=440),
    "px2": Channel(label="PX-2", audio_hz=523),
    "px3": Channel(label="PX-3", audio_hz=659),
}


def _escape_drawtext(text):
    return text.replace("\\", "\\\\").replace(":", "\\:").replace("'", "\\'")


def source_args(ch):
    """ffmpeg input and filter arguments: a moving pattern with a clock and a
    frame counter, and a tone that beeps once a second."""
    size = f"{ch.width}x{ch.height}"
    video = f"testsrc2=size={size}:rate={ch.fps}"
    if ch.noisy:
        # Noise made at a quarter of the size and scaled up costs a fraction of
        # full-size noise, yet leaves x264 nothing to predict.
        video = (f"testsrc2=size={ch.width // 2}x{ch.height // 2}:rate={ch.fps},"
                 f"noise=alls=60:allf=t+u,scale={size}:flags=neighbor")
    if os.path.exists(FONT):
        big = max(24, ch.height // 12)
        label = _escape_drawtext(ch.label)
        video += (f",drawtext=fontfile={FONT}:fontsize={big}:fontcolor=white"
                  f":box=1:boxcolor=black@0.6:boxborderw=8:x=(w-tw)/2:y=(h-th)/2"
                  f":text='{label} %{{localtime\\:%T}} #%{{n}}'")
    audio = f"sine=frequency={ch.audio_hz}:sample_rate=48000:beep_factor=4"
    return ["-re", "-f", "lavfi", "-i", video, "-re", "-f", "lavfi", "-i", audio]


def encode_args(ch):
    gop = str(ch.fps * SEGMENT_SECONDS)
    kbps = ch.video_kbps
    return ["-map", "0:v", "-map", "1:a",
            "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency",
            "-pix_fmt", "yuv420p", "-g", gop, "-keyint_min", gop, "-sc_threshold", "0",
            "-b:v", f"{kbps}k", "-maxrate", f"{kbps}k", "-bufsize", f"{kbps * 2}k",
            "-c:a", "aac", "-b:a", "128k", "-ar", "48000", "-ac", "2"]


def _command(args):
    base = [FFMPEG, "-hide_banner", "-nostdin", "-loglevel", "error"] + args
    if SETPRIV:
        return [SETPRIV, "--pdeathsig", "KILL", "--"] + base
    return base


def _preexec():
    # Fallback where setpriv is missing.
    try:
        import ctypes
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def _spawn(args, **kwargs):
    return subprocess.Popen(_command(args), stdin=subprocess.DEVNULL,
                            start_new_session=True,
                            preexec_fn=None if SETPRIV else _preexec, **kwargs)


def _kill(process):
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        pass


# The DASH muxer names segments by representation (0 video, 1 audio) and number.
DASH_SEGMENT = re.compile(r"(init-[01]|chunk-[01]-\d+)\.m4s")


class _Encoder:
    """A channel's HLS or DASH encoder writing into its directory."""

    def __init__(self, process, directory, index):
        self.process, self.directory = process, directory
        self.index = os.path.join(directory, index)
        self.last_request = time.monotonic()


def _hls_ready(path):
    return os.path.exists(path)


def _dash_delay(manifest):
    """The manifest with players asked to stay three segments behind its
    newest, as HLS players do by default: the muxer asks for one segment's
    time, which leaves a player nothing to bridge a late segment with."""
    return re.sub(rb'suggestedPresentationDelay="[^"]*"',
                  f'suggestedPresentationDelay="PT{3 * SEGMENT_SECONDS}S"'.encode(), manifest, count=1)


def _dash_ready(path):
    # The muxer writes its manifest whole (by renaming), but the first one may
    # list no segment yet: a player must find one in each set.
    try:
        with open(path, "rb") as f:
            return f.read().count(b"<S ") >= 2
    except OSError:
        return False


class LiveStreams:
    def __init__(self, workdir, channels=None, idle_timeout=30.0):
        self.workdir = os.path.abspath(workdir)
        self.channels = dict(DEFAULT_CHANNELS if channels is None else channels)
        self.idle_timeout = idle_timeout
        self._lock = threading.Lock()
        self._hls = {}
        self._dash = {}
        self._flv = set()
        self._requests = queue.Queue()
        self._launcher = None
        self._stopping = threading.Event()
        self._reports = collections.deque(maxlen=1000)
        self._reported = threading.Condition(self._lock)
        self._report_count = 0

    # -- life cycle --------------------------------------------------------
    def start(self):
        if self._launcher:
            return self
        os.makedirs(self.workdir, exist_ok=True)
        self._stopping.clear()
        # HLS encoders outlive the request that started them, so one
        # long-lived thread starts them: their parent death signal fires only
        # when this thread, i.e. the server, ends.
        self._launcher = threading.Thread(target=self._launch_loop, daemon=True,
                                          name="live-streams")
        self._launcher.start()
        return self

    def stop(self):
        self._stopping.set()
        if self._launcher:
            self._requests.put(None)
            self._launcher.join(timeout=10)
            self._launcher = None
        with self._lock:
            encoders = list(self._hls.values()) + list(self._dash.values())
            self._hls.clear()
            self._dash.clear()
            flv = list(self._flv)
        for enc in encoders:
            _kill(enc.process)
        for process in flv:
            _kill(process)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def _launch_loop(self):
        while True:
            try:
                job = self._requests.get(timeout=1.0)
            except queue.Empty:
                self._stop_idle()
                continue
            if job is None:
                return
            args, kwargs, reply = job
            try:
                reply.put(_spawn(args, **kwargs))
            except Exception as error:  # handed to the waiting request
                reply.put(error)

    def _stop_idle(self):
        if not self.idle_timeout:
            return
        now = time.monotonic()
        encoders = []
        # A request starting an encoder holds the lock while it waits for
        # this thread to spawn it: waiting here would stall both (and every
        # report) until the spawn times out. Busy now: sweep next second.
        if not self._lock.acquire(blocking=False):
            return
        try:
            for table in (self._hls, self._dash):
                idle = [name for name, enc in table.items()
                        if now - enc.last_request > self.idle_timeout]
                encoders += [table.pop(name) for name in idle]
        finally:
            self._lock.release()
        for enc in encoders:
            _kill(enc.process)

    # -- information -------------------------------------------------------
    @staticmethod
    def hls_path(name):
        return f"/live/{name}/index.m3u8"

    @staticmethod
    def flv_path(name):
        return f"/live/{name}.flv"

    @staticmethod
    def dash_path(name):
        return f"/live/{name}/index.mpd"

    def running(self):
        with self._lock:
            return [n for n, e in self._hls.items() if e.process.poll() is None]

    def running_dash(self):
        with self._lock:
            return [n for n, e in self._dash.items() if e.process.poll() is None]

    def ffmpeg_pids(self):
        with self._lock:
            procs = [e.process for e in (*self._hls.values(), *self._dash.values())] + list(self._flv)
        return [p.pid for p in procs if p.poll() is None]

    def reports(self):
        with self._lock:
            return list(self._reports)

    def wait_for_report(self, predicate, timeout):
        deadline = time.monotonic() + timeout
        with self._reported:
            seen = self._report_count - 1  # the newest report counts too
            while True:
                new = min(self._report_count - seen, len(self._reports))
                for report in list(self._reports)[len(self._reports) - new:]:
                    if predicate(report):
                        return report
                seen = self._report_count
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._reported.wait(left)

    # -- HLS ---------------------------------------------------------------
    def ensure(self, name, timeout=20.0):
        """Starts the channel's HLS encoder if needed and waits for its first
        playlist."""
        return self._ensure(self._hls, self._start_hls, _hls_ready, name, timeout)

    def ensure_dash(self, name, timeout=20.0):
        """Starts the channel's DASH encoder if needed and waits for a
        manifest that lists segments; returns the manifest's file path."""
        return self._ensure(self._dash, self._start_dash, _dash_ready, name, timeout)

    def _ensure(self, table, start, ready, name, timeout):
        if name not in self.channels:
            raise KeyError(name)
        if not self._launcher:
            raise RuntimeError("LiveStreams not started")
        with self._lock:
            enc = table.get(name)
            if enc and enc.process.poll() is not None:
                enc = None  # died: start afresh
            if enc is None:
                enc = start(name)
                table[name] = enc
            enc.last_request = time.monotonic()
        deadline = time.monotonic() + timeout
        while not ready(enc.index):
            enc.last_request = time.monotonic()  # a waiting client is not idle
            if enc.process.poll() is not None:
                raise RuntimeError(f"ffmpeg for {name} exited with {enc.process.returncode}"
                                   f"; see {enc.directory}/ffmpeg.log")
            if time.monotonic() > deadline:
                raise TimeoutError(f"no {os.path.basename(enc.index)} for {name} after {timeout} s")
            time.sleep(0.1)
        return enc.index

    def _fresh_directory(self, *parts):
        directory = os.path.join(self.workdir, *parts)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        return directory

    def _start_hls(self, name):
        ch = self.channels[name]
        directory = self._fresh_directory(name)
        args = source_args(ch) + encode_args(ch) + [
            "-f", "hls", "-hls_time", str(SEGMENT_SECONDS),
            "-hls_list_size", str(PLAYLIST_SEGMENTS),
            "-hls_flags", "delete_segments+independent_segments+temp_file",
            # Media sequence numbers from the clock keep growing across restarts.
            "-hls_start_number_source", "epoch",
            "-hls_segment_filename", os.path.join(directory, "seg%d.ts"),
            os.path.join(directory, "index.m3u8")]
        return self._encoder(args, directory, "index.m3u8")

    # -- DASH --------------------------------------------------------------
    # An encoder of its own, started only when DASH is asked for: a channel
    # watched in one format costs one encoder, and the HLS output stays as
    # it was. Its files live in a folder of their own under the workdir,
    # served under the channel's /live/CHANNEL/ like the HLS ones.
    def _start_dash(self, name):
        ch = self.channels[name]
        directory = self._fresh_directory(".dash", name)
        args = source_args(ch) + encode_args(ch) + [
            "-f", "dash", "-seg_duration", str(SEGMENT_SECONDS),
            "-window_size", str(max(1, int(ch.time_shift // SEGMENT_SECONDS))), "-extra_window_size", "3",
            "-use_template", "1", "-use_timeline", "1",
            "-adaptation_sets", "id=0,streams=v id=1,streams=a",
            "-init_seg_name", "init-$RepresentationID$.m4s",
            "-media_seg_name", "chunk-$RepresentationID$-$Number$.m4s",
            os.path.join(directory, "index.mpd")]
        return self._encoder(args, directory, "index.mpd")

    def _encoder(self, args, directory, manifest):
        """Starts ffmpeg with args, its output logged to the folder's ffmpeg.log."""
        log = open(os.path.join(directory, "ffmpeg.log"), "wb")
        try:
            process = self._spawn_from_launcher(args, stdout=log, stderr=log)
        finally:
            log.close()
        return _Encoder(process, directory, manifest)

    def _spawn_from_launcher(self, args, **kwargs):
        reply = queue.Queue()
        self._requests.put((args, kwargs, reply))
        result = reply.get(timeout=20)
        if isinstance(result, Exception):
            raise result
        return result

    # -- serving -----------------------------------------------------------
    def serve(self, handler):
        """Answers handler's request if its path is under /live/; returns
        True when it did. handler is an http.server.BaseHTTPRequestHandler."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(handler.path).path)
        if not path.startswith("/live/"):
            return False
        rest = path[len("/live/"):]
        head = handler.command == "HEAD"
        if rest == "status":
            with self._lock:
                report = dict(self._reports[-1]) if self._reports else {}
            if report:
                report["age"] = time.monotonic() - report.pop("received")
            body = json.dumps(report).encode()
            handler.send_response(200)
            handler.send_header("Content-Type", "application/json")
            handler.send_header("Content-Length", str(len(body)))
            handler.send_header("Cache-Control", "no-store")
            handler.end_headers()
            if not head:
                handler.wfile.write(body)
            return True
        if rest == "report":
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(handler.path).query)
            report = {k: v[-1] for k, v in query.items()}
            report["received"] = time.monotonic()
            with self._reported:
                self._reports.append(report)
                self._report_count += 1
                self._reported.notify_all()
            handler.send_response(204)
            handler.send_header("Cache-Control", "no-store")
            handler.end_headers()
            return True
        if rest.endswith(".flv") and "/" not in rest:
            name = rest[:-4]
            if name not in self.channels:
                handler.send_error(404, "Not Found")
            else:
                self._serve_flv(handler, name, head)
            return True
        parts = rest.split("/")
        if len(parts) != 2 or parts[0] not in self.channels:
            handler.send_error(404, "Not Found")
            return True
        name, file = parts
        if file == "index.m3u8":
            try:
                playlist = self.ensure(name)
            except (RuntimeError, TimeoutError) as error:
                handler.send_error(503, str(error))
                return True
            self._send_file(handler, playlist, "application/vnd.apple.mpegurl", head)
        elif file.startswith("seg") and file.endswith(".ts") and file[3:-3].isdigit():
            self._watched(self._hls, name)
            local = os.path.join(self.workdir, name, file)
            self._send_file(handler, local, "video/mp2t", head)
        elif file == "index.mpd":
            try:
                manifest = self.ensure_dash(name)
            except (RuntimeError, TimeoutError) as error:
                handler.send_error(503, str(error))
                return True
            self._send_file(handler, manifest, "application/dash+xml", head, _dash_delay)
        elif DASH_SEGMENT.fullmatch(file):
            self._watched(self._dash, name)
            # Initialization segments are plain MP4 (video/ or audio/ by their
            # set); media segments are ISO segments.
            kind = ("audio/mp4" if file.startswith("init-1") else "video/mp4") if file.startswith("init-") \
                else "video/iso.segment"
            self._send_file(handler, os.path.join(self.workdir, ".dash", name, file), kind, head)
        else:
            handler.send_error(404, "Not Found")
        return True

    def _watched(self, table, name):
        """A segment was asked for: the channel's encoder is not idle."""
        with self._lock:
            enc = table.get(name)
            if enc:
                enc.last_request = time.monotonic()

    @staticmethod
    def _send_file(handler, local, content_type, head, transform=None):
        try:
            with open(local, "rb") as f:
                data = f.read()
        except OSError:
            handler.send_error(404, "Not Found")
            return
        if transform:
            data = transform(data)
        handler.send_response(200)
        handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(data)))
        handler.send_header("Cache-Control", "no-store")
        handler.send_header("Access-Control-Allow-Origin", "*")
        handler.end_headers()
        if not head:
            handler.wfile.write(data)

    def _serve_flv(self, handler, name, head):
        handler.send_response(200)
        handler.send_header("Content-Type", "video/x-flv")
        handler.send_header("Cache-Control", "no-store")
        handler.send_header("Access-Control-Allow-Origin", "*")
        handler.send_header("Connection", "close")
        handler.end_headers()
        handler.close_connection = True
        if head or self._stopping.is_set():
            return
        ch = self.channels[name]
        args = source_args(ch) + encode_args(ch) + ["-f", "flv", "-flvflags", "no_duration_filesize", "-"]
        # Started from this request's thread: the encoder dies with it.
        process = _spawn(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        with self._lock:
            self._flv.add(process)
        try:
            while not self._stopping.is_set():
                chunk = process.stdout.read1(65536)
                if not chunk:
                    break
                handler.wfile.write(chunk)
                handler.wfile.flush()
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass
        finally:
            with self._lock:
                self._flv.discard(process)
            _kill(process)
            process.stdout.close()
