#!/usr/bin/env python3
"""Serves the browser build (build-web/) on 127.0.0.1 only.

    python3 scripts/web_serve.py --root build-web [--port 8080]

Prints the page's URL once listening (port 0 picks a free port). Every answer asks the browser
to check with the server before using a copy it keeps (a rebuilt page is loaded fresh, an
unchanged file answers "not modified"); a client that takes gzip gets the compressible files
(the page, the script, the program, the pack list) compressed, each compressed once per change.
The cross-origin isolation headers let a build that uses threads (shared memory) run too.
"""

import argparse
import email.utils
import functools
import gzip
import http.server
import os
import sys
import threading

# Everything but lone pictures and sounds, which are compressed already: the content packs hold
# layouts, tables and texts between their pictures and sounds.
COMPRESSED_TYPES = ("text/html", "text/javascript", "application/wasm", "application/json",
                    "application/manifest+json", "application/octet-stream")


class GzipCache:
    """Compressed copies of files, keyed by path and redone when a file changes."""

    def __init__(self):
        self._lock = threading.Lock()
        self._copies = {}

    def get(self, path):
        st = os.stat(path)
        key = (st.st_size, st.st_mtime_ns)
        with self._lock:
            kept = self._copies.get(path)
            if kept and kept[0] == key:
                return kept[1]
        with open(path, "rb") as f:
            data = gzip.compress(f.read(), 9)
        with self._lock:
            self._copies[path] = (key, data)
        return data


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".pack": "application/octet-stream",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }

    def do_GET(self):
        if not self._send_compressed():
            super().do_GET()

    def _send_compressed(self):
        """Answers with the gzip copy when the client takes it and the file is worth it."""
        if "gzip" not in self.headers.get("Accept-Encoding", ""):
            return False
        path = self.translate_path(self.path)
        if not os.path.isfile(path) or self.guess_type(path) not in COMPRESSED_TYPES:
            return False
        stamp = email.utils.formatdate(os.stat(path).st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == stamp:
            self.send_response(304)
            self.send_header("Last-Modified", stamp)
            self.end_headers()
            return True
        data = self.server.gzip_cache.get(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Last-Modified", stamp)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass
        return True

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.quiet = args.quiet
    server.gzip_cache = GzipCache()
    print(f"web: serving {args.root} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
