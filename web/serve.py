#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only.

    python3 serve.py --dir DIR [--port N] [--also PREFIX=DIR ...]

A file with a gzipped copy beside it (NAME.gz, written by pack.py) goes out as that copy, with
Content-Encoding: gzip, to a browser that takes gzip. A request carrying the site's version
(?v=...) names a file that never changes under that name and may be kept for good; everything
else is checked again each time, so a new build is never mixed with a cached older half.
--port 0 picks a free port; the port is printed as the first line either way.
"""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".pack": "application/octet-stream",
                      ".json": "application/json", ".webmanifest": "application/manifest+json"}
    also = {}

    def translate_path(self, path):
        rel = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        for prefix, root in self.also.items():
            if rel.startswith(prefix + "/"):
                full = os.path.realpath(os.path.join(root, rel[len(prefix) + 1:]))
                return full if full.startswith(os.path.realpath(root) + os.sep) else os.path.join(root, "-")
        return super().translate_path(path)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (takes_gzip and os.path.isfile(path + ".gz")):
            return super().send_head()
        try:
            f = open(path + ".gz", "rb")
        except OSError:
            self.send_error(404)
            return None
        st = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        return f

    def end_headers(self):
        versioned = "v" in urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--also", action="append", default=[], help="PREFIX=DIR: serve DIR's files under /PREFIX/")
    a = p.parse_args()
    Handler.also = {"/" + k.strip("/"): v for k, v in (x.split("=", 1) for x in a.also)}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), functools.partial(Handler, directory=a.dir))
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
