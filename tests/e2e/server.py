#!/usr/bin/env python3
"""Loopback web server for the end-to-end tests.

Serves the test pages, and the real-world pages with an optional script of
the tests' own appended (the files themselves stay unchanged). Every request
it receives is appended to a log file, so a test can prove that a captured
submission never reached the server.

Usage: server.py PAGES_DIR REAL_FORMS_DIR LOG_FILE [CERT_FILE KEY_FILE]
Listens on 127.0.0.1 only; with a certificate, also serves HTTPS on a
second port. Prints "HTTP_PORT HTTPS_PORT" (0 without HTTPS), then serves
until killed. Every POST body is kept in LOG_FILE.body.N, N counting from 1.
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

PAGES, REAL_FORMS, LOG = sys.argv[1], sys.argv[2], sys.argv[3]
# A page may wait for the tests: /flag/NAME answers 200 once the file
# FLAGS/NAME exists (the tests make it), 404 until then.
FLAGS = os.path.join(os.path.dirname(LOG), "flags")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    posts = 0
    lock = threading.Lock()

    def record(self, body=b""):
        with Handler.lock, open(LOG, "a") as log:
            if self.command == "POST":
                Handler.posts += 1
                with open(f"{LOG}.body.{Handler.posts}", "wb") as saved:
                    saved.write(body)
            log.write(f"{self.command} {self.path} {len(body)}\n")

    def reply(self, status, body=b"", content_type="text/html; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        self.record(body)
        self.reply(200, b"<p>received</p>")

    def do_GET(self):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        path = url.path
        if path == "/redirect":
            self.reply(302, headers=[("Location", query["to"][0])])
        elif path.startswith("/flag/"):
            raised = os.path.exists(os.path.join(FLAGS, os.path.basename(path)))
            self.reply(200 if raised else 404, b"")
        elif path.startswith("/held/"):
            # Holds a page's load until the flag of that name is raised.
            flag = os.path.join(FLAGS, os.path.basename(path))
            for _ in range(3000):
                if os.path.exists(flag):
                    break
                time.sleep(0.01)
            self.reply(200, b"", "image/gif")
        elif path.startswith("/status/"):
            status = int(path.split("/")[2])
            self.reply(status, f"<p>status {status}</p>".encode())
        elif path == "/download":
            self.reply(200, b"a,b\n1,2\n", "text/csv",
                       [("Content-Disposition", "attachment; filename=data.csv")])
        elif path.startswith("/real/"):
            self.serve_file(REAL_FORMS, path[len("/real/"):], query.get("script", [None])[0])
        else:
            self.serve_file(PAGES, path.lstrip("/"), query.get("script", [None])[0])

    def serve_file(self, folder, name, script):
        file = os.path.realpath(os.path.join(folder, name))
        if not file.startswith(os.path.realpath(folder) + os.sep) or not os.path.isfile(file):
            self.reply(404, b"<p>not found</p>")
            return
        with open(file, "rb") as f:
            body = f.read()
        if script:
            body += f'\n<script src="/scripts/{script}.js"></script>\n'.encode()
        if name.endswith(".js"):
            self.reply(200, body, "text/javascript")
        else:
            # No charset here: the page's own <meta charset> decides.
            self.reply(200, body, "text/html")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
https_port = 0
if len(sys.argv) > 5:
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4], sys.argv[5])
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    https_port = secure.server_address[1]
    threading.Thread(target=secure.serve_forever, daemon=True).start()
print(server.server_address[1], https_port, flush=True)
server.serve_forever()
