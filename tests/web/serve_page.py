#!/usr/bin/env python3
"""The page's files over HTTP on 127.0.0.1, served as the README's server set-ups serve them:
a file's brotli copy (NAME.br) to a browser that accepts br, else its gzip copy (NAME.gz) to
one that accepts gzip, else the file itself (a copy older than its file, as the page's
check leaves one when it changes the service worker, is not served); with the file's own Content-Type, the
Content-Encoding of the copy sent, and Vary: Accept-Encoding. Every answer is written to the
log, one line each: the time it was sent (seconds since the epoch), the path, the status,
the bytes of the body and the encoding ("-" for none), which the page's checks read.

    serve_page.py DIR PORT LOG
"""
import email.utils
import http.server
import os
import sys
import threading
import time
import urllib.parse

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".data": "application/octet-stream",
    ".tromml": "text/plain; charset=utf-8",
}


def accepted(header):
    """The encodings an Accept-Encoding header accepts (those it gives q=0 left out)."""
    names = set()
    for part in header.split(","):
        fields = [field.strip() for field in part.split(";")]
        if not fields[0]:
            continue
        quality = next((field[2:] for field in fields[1:] if field.startswith("q=")), "1")
        try:
            if float(quality) > 0:
                names.add(fields[0].lower())
        except ValueError:
            pass
    return names


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_file = None
    log_lock = threading.Lock()

    def note(self, status, size, encoding):
        with self.log_lock:
            self.log_file.write("%.3f %s %d %d %s\n" % (time.time(), self.path, status, size, encoding))
            self.log_file.flush()

    def refuse(self, status):
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()
        self.note(status, 0, "-")

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "index.html"
        if name.endswith("/") or "/" in name or name.startswith("."):
            self.refuse(404)  # the page is one folder of plain files
            return
        path = os.path.join(self.root, name)
        if not os.path.isfile(path):
            self.refuse(404)
            return
        sent, encoding = path, "-"
        wanted = accepted(self.headers.get("Accept-Encoding", ""))
        for coding, suffix in ENCODINGS:
            copy = path + suffix
            if coding in wanted and os.path.isfile(copy) and os.stat(copy).st_mtime >= os.stat(path).st_mtime:
                sent, encoding = copy, coding
                break
        stat = os.stat(path)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.note(304, 0, encoding)
            return
        with open(sent, "rb") as source:
            body = source.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        if encoding != "-":
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.end_headers()
        if with_body:
            self.wfile.write(body)
        self.note(200, len(body), encoding)

    def log_message(self, format, *args):
        pass  # the log file has every answer


def main():
    root, port, log = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    PageHandler.root = root
    PageHandler.log_file = open(log, "a", encoding="utf-8")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), PageHandler)
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
