#!/usr/bin/python3
"""HTTP peer for the fetch tests: well-behaved, broken and hostile answers.

Listens on a free 127.0.0.1 port and prints "PORT <n>" once ready; with
--tls-cert/--tls-key it also serves TLS on a second port ("TLSPORT <n>").
It writes raw bytes so that every answer is exactly what the test wants.
Each route is named by the request path; "/log" returns what the server saw
on connections it could not answer with a route (TLS handshakes, say).
It runs until its standard input closes.
"""
import argparse
import socket
import socketserver
import ssl
import struct
import sys
import threading
import time

EVENTS = []
EVENTS_LOCK = threading.Lock()


def note(event):
    with EVENTS_LOCK:
        EVENTS.append(event)


def response(status, body, headers=(), length=True):
    head = ["HTTP/1.0 %s" % status]
    head.extend(headers)
    if length:
        head.append("Content-Length: %d" % len(body))
    return ("\r\n".join(head) + "\r\n\r\n").encode() + body


GZIPPED_VERSION = (b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x33\xd4\x33\x00\x00"
                   b"\x35\x6f\x36\xf7\x03\x00\x00\x00")


def pattern(n):
    unit = bytes(range(256))
    return (unit * (n // 256 + 1))[:n]


def query_value(query, key, default):
    for part in query.split("&"):
        name, _, value = part.partition("=")
        if name == key:
            return value
    return default


class Handler(socketserver.BaseRequestHandler):
    def read_head(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(65536)
            if not chunk:
                return data
            data += chunk
        return data

    def handle(self):
        try:
            self.serve()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def wait_for_close(self):
        while self.request.recv(65536):
            pass

    def serve(self):
        head = self.read_head()
        if not head:
            return
        line = head.split(b"\r\n", 1)[0].decode("latin-1")
        parts = line.split(" ")
        target = parts[1] if len(parts) > 1 else "/"
        if target.startswith("http://") or target.startswith("https://"):
            # Asked as a proxy: show the request as it came.
            self.request.sendall(response("200 OK", head))
            return
        path, _, query = target.partition("?")
        send = self.request.sendall
        if path == "/version":
            send(response("200 OK", b"1.0"))
        elif path == "/crlf":
            send(response("200 OK", b"1.0\r\n"))
        elif path == "/nul":
            send(response("200 OK", b"1.0\x00junk"))
        elif path == "/empty":
            send(response("200 OK", b""))
        elif path == "/nolength":
            send(response("200 OK", b"1.0 without length", length=False))
        elif path == "/overlong":
            # Announces more than it sends, then closes cleanly.
            send(response("200 OK", b"1.0", headers=["Content-Length: 100"], length=False))
        elif path == "/gzip":
            # "1.0" gzip-compressed, sent although no encoding was asked for.
            send(response("200 OK", GZIPPED_VERSION, headers=["Content-Encoding: gzip"]))
        elif path == "/breakoff":
            send(response("200 OK", b"partial-", headers=["Content-Length: 1000"], length=False))
            # Abort with a reset rather than a clean close.
            self.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif path == "/missing":
            send(response("404 Not Found", b"<html><body>404 Not Found</body></html>",
                          headers=["Content-Type: text/html"]))
        elif path == "/status":
            # Any status, with the body "1.0" (no Location for a 3xx).
            code = int(query_value(query, "code", "200"))
            send(response("%d Status" % code, b"1.0"))
        elif path == "/redirect":
            send(response("302 Found", b"moved", headers=["Location: /version"]))
        elif path == "/redirect-file":
            send(response("302 Found", b"moved", headers=["Location: file:///etc/passwd"]))
        elif path == "/redirect-ftp":
            send(response("302 Found", b"moved", headers=["Location: ftp://127.0.0.1:1/x"]))
        elif path == "/loop":
            send(response("302 Found", b"again", headers=["Location: /loop"]))
        elif path == "/echo" or path.startswith("/echo/"):
            send(response("200 OK", head))
        elif path == "/sized":
            n = int(query_value(query, "n", "0"))
            send(response("200 OK", pattern(n), length=query_value(query, "cl", "1") == "1"))
        elif path == "/length-header":
            # Any Content-Length value, body "1.0"; the value comes URL-safe.
            value = query_value(query, "v", "").replace("%20", " ")
            send(response("200 OK", b"1.0", headers=["Content-Length: " + value], length=False))
        elif path == "/silent":
            self.wait_for_close()
        elif path == "/endless":
            send(response("200 OK", b"", length=False))
            block = pattern(65536)
            while True:
                send(block)
        elif path == "/trickle":
            send(response("200 OK", b"", length=False))
            while True:
                send(b"x")
                time.sleep(0.05)
        elif path == "/endless-headers":
            send(b"HTTP/1.0 200 OK\r\n")
            n = 0
            while True:
                send(b"X-Filler-%d: %s\r\n" % (n, b"y" * 200))
                n += 1
        elif path == "/log":
            with EVENTS_LOCK:
                body = "\n".join(EVENTS).encode()
            send(response("200 OK", body))
        else:
            send(response("404 Not Found", b"no such route"))


class TlsHandler(Handler):
    context = None

    def handle(self):
        try:
            self.request = self.context.wrap_socket(self.request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            note("tls-handshake-failed " + type(error).__name__)
            return
        note("tls-handshake-done")
        super().handle()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()

    servers = [Server(("127.0.0.1", 0), Handler)]
    print("PORT %d" % servers[0].server_address[1])
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        TlsHandler.context = context
        servers.append(Server(("127.0.0.1", 0), TlsHandler))
        print("TLSPORT %d" % servers[1].server_address[1])
    print("READY", flush=True)
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    # The test fixture holds our standard input; when it goes, so do we.
    sys.stdin.read()


if __name__ == "__main__":
    main()
