#!/usr/bin/env python3
"""Serves the web build's site folder (make serve-web): a plain static server that names the
wasm, data and manifest types browsers insist on. Any other static server works as well."""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".otf": "font/otf",
    }

    def end_headers(self):
        # The service worker keeps the offline copy; the browser's own cache must not hand out
        # a stale kelvora.js beside a new kelvora.wasm.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("KELVORA_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    p.add_argument("site")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.html")):
        sys.exit(f"serve: {a.site} has no index.html; run make web first")
    handler = functools.partial(Handler, directory=a.site)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    host, port = server.server_address[:2]
    print(f"serving {a.site} on http://{host}:{port}/", flush=True)
    if a.host in ("0.0.0.0", "::"):
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.connect(("192.0.2.1", 9))  # no packet is sent; this only picks the outgoing address
                print(f"from a phone on the same network: http://{s.getsockname()[0]}:{port}/", flush=True)
        except OSError:
            pass
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
