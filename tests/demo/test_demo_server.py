"""The demo server's --player: the live page asked for as the program asks
(no query) goes to the chosen web player; asked with a query, it is the page."""
import http.client
import os
import sys
import threading

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
import serve  # noqa: E402


@pytest.fixture
def server(request):
    player = request.param
    httpd = serve.ThreadingServer(("127.0.0.1", 0), serve.make_handler(serve.DEFAULT_ROOT, b"1.0", None, player))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    yield httpd.server_address[1]
    httpd.shutdown()
    httpd.server_close()


def get(port, path):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", path)
    answer = connection.getresponse()
    return answer.status, answer.getheader("Location"), answer.read()


@pytest.mark.parametrize("server, path, status, location", [
    ("video.js", "/uploads/zhibo.html", 302, "/uploads/zhibo.html?player=video.js"),
    ("video.js", "/uploads/zhibo.html?ch=3", 200, None),
    ("video.js", "/uploads/jiemubiao.html", 200, None),
    (None, "/uploads/zhibo.html", 200, None),
], indirect=["server"], ids=["page-to-player", "query-kept", "other-page", "no-player"])
def test_live_page_goes_to_the_chosen_player(server, path, status, location):
    got_status, got_location, body = get(server, path)
    assert (got_status, got_location) == (status, location)
    if status == 200:
        assert b"<html" in body
