#!/usr/bin/python3
"""Serves the bundled demo publisher site on 127.0.0.1.

    serve.py --port N [--root DIR] [--version-body TEXT] [--player NAME]

--port 0 picks a free port. Once listening, one line goes to stdout:
"serving http://127.0.0.1:PORT/ from DIR". Requests are not logged.

Besides the files under DIR (default: site/ next to this script), the server
answers /uploads/banbenhao.txt itself with TEXT encoded as UTF-8 (default
"1.0", no newline), so the version the program sees can be changed without
touching the files.

Live TV made by ffmpeg is served under /live/ (see live_streams.py):
/live/CHANNEL/index.m3u8 (HLS), /live/CHANNEL/index.mpd (DASH) and
/live/CHANNEL.flv (HTTP-FLV); --no-live turns it off.

--player NAME sends the live page, asked for without a query (as the program
asks for it), to that web player (hls.js, mpegts.js, video.js, shaka-player,
dash.js, flv.js or xgplayer; each channel has one of its own otherwise).
"""

import argparse
import http.server
import os
import posixpath
import re
import shutil
import socketserver
import sys
import signal
import tempfile
import urllib.parse

from live_streams import LiveStreams

VERSION_PATH = "/uploads/banbenhao.txt"
DEFAULT_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".htm": "text/html; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg",
    ".gif": "image/gif",
    ".ico": "image/x-icon",
    ".rar": "application/vnd.rar",
}


class ThreadingServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


LIVE_PAGE = "/uploads/zhibo.html"


def make_handler(root, version_body, streams=None, player=None):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def version_string(self):
            return "PexaroWeb/1.0"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, *args):
            pass

        def do_GET(self):
            self._serve(send_body=True)

        def do_HEAD(self):
            self._serve(send_body=False)

        def _serve(self, send_body):
            if streams and streams.serve(self):
                return
            address = urllib.parse.urlsplit(self.path)
            path = address.path
            if player and path == LIVE_PAGE and not address.query:
                self.send_response(302)
                self.send_header("Location", LIVE_PAGE + "?" + urllib.parse.urlencode({"player": player}))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if urllib.parse.unquote(path) == VERSION_PATH:
                self._send_bytes(version_body, CONTENT_TYPES[".txt"],
                                 send_body)
                return
            local = self.translate_path(self.path)
            if os.path.isdir(local):
                index = os.path.join(local, "index.html")
                if not path.endswith("/"):
                    self.send_response(301)
                    self.send_header("Location", path + "/")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                local = index
            # No directory listings: a publisher site would not show them.
            if not os.path.isfile(local):
                self.send_error(404, "Not Found")
                return
            try:
                with open(local, "rb") as f:
                    data = f.read()
            except OSError:
                self.send_error(404, "Not Found")
                return
            self._send_bytes(data, self.guess_type(local), send_body)

        def _send_bytes(self, data, content_type, send_body):
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            if send_body:
                self.wfile.write(data)

        def parse_request(self):
            # Some clients send the UTF-8 bytes of a name unescaped (the
            # installer's name is Chinese); escape them so that they parse
            # as one request target and unquote back to the name on disk.
            self.raw_requestline = re.sub(
                rb"[\x80-\xff]", lambda m: b"%%%02X" % m.group()[0],
                self.raw_requestline)
            return super().parse_request()

        def translate_path(self, path):
            path = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
            parts = [p for p in posixpath.normpath(path).split("/")
                     if p and p not in (".", "..")]
            return os.path.join(root, *parts)

        def guess_type(self, path):
            ext = os.path.splitext(path)[1].lower()
            return CONTENT_TYPES.get(ext, "application/octet-stream")

    return Handler


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description="Serve the demo publisher site on 127.0.0.1.")
    parser.add_argument("--port", type=int, required=True,
                        help="TCP port; 0 picks a free one")
    parser.add_argument("--root", default=DEFAULT_ROOT,
                        help="directory to serve (default: %(default)s)")
    parser.add_argument("--version-body", default="1.0",
                        help="body of %s (default: %%(default)s)"
                        % VERSION_PATH)
    parser.add_argument("--no-live", action="store_true",
                        help="do not serve the live streams under /live/")
    parser.add_argument("--player", help="the web player of the live page "
                        "when it is asked for without a query")
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_args(argv)
    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        sys.exit("serve.py: no such directory: %s" % root)
    streams = None
    if not args.no_live:
        streams = LiveStreams(tempfile.mkdtemp(prefix="vantelo-live-")).start()
    handler = make_handler(root, args.version_body.encode("utf-8"), streams, args.player)
    server = ThreadingServer(("127.0.0.1", args.port), handler)
    port = server.server_address[1]
    # Stop the encoders on a plain kill too, not only on Ctrl+C.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("serving http://127.0.0.1:%d/ from %s" % (port, root), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        if streams:
            streams.stop()
            shutil.rmtree(streams.workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
