"""Live test streams made by ffmpeg from a moving test pattern and a tone:
a sliding-window HLS playlist (H.264 + AAC) written into a folder, and an
HTTP-FLV stream, one ffmpeg per viewer, written straight to the socket."""
import shutil
import subprocess
import time
from pathlib import Path

# Small enough that two shared cores encode it in real time next to the
# program decoding it.
SIZE, RATE = "640x360", 25

_INPUTS = ["-re", "-f", "lavfi", "-i", f"testsrc2=size={SIZE}:rate={RATE}",
           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"]
_CODECS = ["-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-pix_fmt", "yuv420p",
           "-g", str(RATE), "-keyint_min", str(RATE), "-sc_threshold", "0",
           "-c:a", "aac", "-b:a", "96k", "-ac", "2"]


class LiveHls:
    """ffmpeg writing live.m3u8 and its segments into folder until stop()."""

    def __init__(self, folder: Path):
        self.folder = folder
        self.playlist = folder / "live.m3u8"
        self.process = None

    def start(self, timeout=30.0):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.log = open(self.folder.parent / "ffmpeg-hls.log", "wb")
        self.process = subprocess.Popen(
            ["ffmpeg", "-nostdin", "-loglevel", "warning", *_INPUTS, *_CODECS,
             "-f", "hls", "-hls_time", "1", "-hls_list_size", "6",
             "-hls_flags", "delete_segments+omit_endlist+temp_file",
             "-hls_segment_filename", str(self.folder / "seg%05d.ts"), str(self.playlist)],
            stdout=subprocess.DEVNULL, stderr=self.log)
        # hls.js starts a live stream a few segments behind the live edge.
        deadline = time.monotonic() + timeout
        while not (self.playlist.exists() and self.playlist.read_text().count("#EXTINF") >= 3):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("ffmpeg did not start the live playlist")
            time.sleep(0.1)
        return self

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def serve_flv(wfile):
    """Writes an endless live FLV stream to wfile until the viewer leaves."""
    process = subprocess.Popen(["ffmpeg", "-nostdin", "-loglevel", "error", *_INPUTS, *_CODECS,
                                "-f", "flv", "-flvflags", "no_duration_filesize", "pipe:1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        while True:
            chunk = process.stdout.read1(65536)
            if not chunk:
                break
            wfile.write(chunk)
            wfile.flush()
    except (BrokenPipeError, ConnectionResetError):
        pass
    finally:
        process.kill()
        process.wait()
