"""The publisher site as the tests control it: a real HTTP server on
127.0.0.1 that serves chosen pages at the program's fixed paths and records
every request and every report a test page sends back."""
import http.server
import threading
import urllib.parse
from pathlib import Path

PAGES = Path(__file__).resolve().parent.parent / "pages"


def filled_page(name, **values):
    """A page of PAGES with each __KEY__ in it replaced by the value of key."""
    html = (PAGES / name).read_text()
    for key, value in values.items():
        html = html.replace(f"__{key.upper()}__", str(value))
    return html.encode()


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, host="127.0.0.1"):
        super().__init__((host, port), _Handler)
        self.routes = {
            "/uploads/zhibo.html": PAGES / "coords.html",
            "/uploads/jiemubiao.html": PAGES / "coords.html",
        }
        # Path prefix -> function(handler, path) that answers the request itself
        # (a live stream, say).
        self.handlers = {}
        self.version_body = b"1.0"
        self.version_status = 200
        self.statuses = {}  # path -> the status a page is served with (200 when absent)
        self.extra_headers = {}  # path -> {name: value} sent with the page besides the usual ones
        self.hang_up = False  # close every connection unanswered, as a dead network does
        self.requests = []
        self.changed = threading.Condition()
        self._thread = threading.Thread(target=self.serve_forever, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self.shutdown()
        self.server_close()

    def record(self, handler):
        parsed = urllib.parse.urlsplit(handler.path)
        entry = {
            "path": parsed.path,
            "query": dict(urllib.parse.parse_qsl(parsed.query)),
            "headers": dict(handler.headers.items()),
            "request_line": handler.requestline,
        }
        with self.changed:
            self.requests.append(entry)
            self.changed.notify_all()

    def requests_for(self, path):
        with self.changed:
            return [r for r in self.requests if r["path"] == path]

    def wait_for(self, path, count=1, timeout=20.0):
        with self.changed:
            ok = self.changed.wait_for(lambda: len([r for r in self.requests if r["path"] == path]) >= count,
                                       timeout=timeout)
        if not ok:
            raise AssertionError(f"the page never requested {path} ({count} times) within {timeout}s")
        return self.requests_for(path)


# Stylesheets and scripts of served pages need their own types to be used.
_KINDS = {".css": "text/css; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".rar": "application/vnd.rar",
          ".png": "image/png", ".mp4": "video/mp4"}


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.record(self)
        if self.server.hang_up:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        for prefix, answer in self.server.handlers.items():
            if path.startswith(prefix):
                return answer(self, path)
        if path == "/uploads/banbenhao.txt":
            return self._send(self.server.version_status, self.server.version_body, "text/plain")
        if path.startswith("/attachment/"):  # a body the browser is asked to save, under a name of the page's
            return self._send(200, b"MZ not a program", "text/plain", {"Content-Disposition": "attachment; filename=evil.exe"})
        target = self.server.routes.get(path)
        if target is None:
            candidate = (PAGES / path.lstrip("/")).resolve()
            if PAGES in candidate.parents and candidate.is_file():
                target = candidate
        if target is None:
            return self._send(200 if path in ("/click", "/hover", "/press", "/key", "/opened", "/alert-done",
                                              "/popup-target", "/downloads", "/printed", "/permission", "/left",
                                              "/still-here", "/tick", "/playback") else 404, b"ok", "text/plain")
        body = target.read_bytes() if isinstance(target, Path) else target
        kind = "text/html; charset=utf-8" if str(target).endswith(".html") or isinstance(target, bytes) else \
            _KINDS.get(Path(str(target)).suffix, "application/octet-stream")
        self._send(self.server.statuses.get(path, 200), body, kind, self.server.extra_headers.get(path))

    def _send(self, status, body, kind, headers=None):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)
