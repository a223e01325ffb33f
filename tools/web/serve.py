#!/usr/bin/env python3
"""Serves the web game's folder as a well-configured host does.

- Each file's precompressed copy (FILE.br, FILE.gz, written by tools/web/build.sh) is sent when the
  browser accepts that encoding, with Content-Encoding and Vary: Accept-Encoding; otherwise the file
  itself.
- Files whose names carry their content's hash (pixelshot-0123456789ab.wasm) never change: they are
  cached for a year ("immutable"). Every other file (the page, the service worker, the manifest) is
  asked for again each time ("no-cache") and answered 304 while its ETag still holds.
- WebAssembly goes out as application/wasm, which streaming compilation needs.

Usage: tools/web/serve.py DIR [--port N] [--bind ADDR] [--log FILE]
  --log FILE  appends one JSON line per answered request: time, path, status, encoding and the bytes
              sent (headers and body), so a check can add up what a visit downloaded.
"""
import argparse
import email.utils
import hashlib
import http.server
import json
import os
import re
import sys
import threading
import time
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ogg': 'audio/ogg',
    '.otf': 'font/otf',
    '.ttf': 'font/ttf',
    '.txt': 'text/plain; charset=utf-8',
}
# Encodings in the order they are preferred, with the suffix of their precompressed copy.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
HASHED = re.compile(r'-[0-9a-f]{12,}\.[A-Za-z0-9]+$')


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        m = re.search(r'q\s*=\s*([0-9.]+)', params)
        if m:
            try:
                q = float(m.group(1))
            except ValueError:
                q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    log_file = None
    log_lock = threading.Lock()

    def log_message(self, fmt, *args):  # the request log below replaces the default one on stderr
        pass

    def record(self, status, encoding, body):
        if not self.log_file:
            return
        line = json.dumps({'t': time.time(), 'path': urllib.parse.urlsplit(self.path).path, 'status': status,
                           'encoding': encoding, 'bytes': body + self._header_bytes})
        with self.log_lock:
            with open(self.log_file, 'a', encoding='utf-8') as f:
                f.write(line + '\n')

    def send_header(self, keyword, value):
        self._header_bytes = getattr(self, '_header_bytes', len(self.requestline) + 20) + len(keyword) + len(str(value)) + 4
        super().send_header(keyword, value)

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        self._header_bytes = len(self.requestline) + 20
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not urllib.parse.urlsplit(self.path).path.endswith('/'):
                parts = urllib.parse.urlsplit(self.path)
                self.send_response(301)
                self.send_header('Location', urllib.parse.urlunsplit(parts._replace(path=parts.path + '/')))
                self.send_header('Content-Length', '0')
                self.end_headers()
                self.record(301, None, 0)
                return
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path) or path.endswith(tuple(s for _, s in ENCODINGS)):
            self.send_error(404, 'not here')
            self.record(404, None, 0)
            return
        encoding, send = None, path
        allowed = accepted(self.headers.get('Accept-Encoding'))
        for name, suffix in ENCODINGS:
            if name in allowed and os.path.isfile(path + suffix):
                encoding, send = name, path + suffix
                break
        st = os.stat(send)
        etag = '"%x-%x%s"' % (int(st.st_mtime_ns // 1000), st.st_size, '-' + encoding if encoding else '')
        name = os.path.basename(path)
        if etag in (self.headers.get('If-None-Match') or ''):
            self.send_response(304)
            self.send_header('ETag', etag)
            self.send_header('Cache-Control', self.cache_control(name))
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            self.record(304, encoding, 0)
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Cache-Control', self.cache_control(name))
        self.send_header('ETag', etag)
        self.send_header('Last-Modified', email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if head:
            self.record(200, encoding, 0)
            return
        with open(send, 'rb') as f:
            try:
                self.copyfile(f, self.wfile)
            except (BrokenPipeError, ConnectionResetError):
                pass
        self.record(200, encoding, st.st_size)

    @staticmethod
    def cache_control(name):
        return 'public, max-age=31536000, immutable' if HASHED.search(name) else 'no-cache'


def main():
    ap = argparse.ArgumentParser(description='Serves the web game with precompressed files and cache headers.')
    ap.add_argument('dir')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--bind', default='127.0.0.1')
    ap.add_argument('--log')
    a = ap.parse_args()
    if not os.path.isdir(a.dir):
        sys.exit(f'serve.py: no folder {a.dir}')
    Handler.log_file = a.log

    def handler(*args, **kwargs):
        return Handler(*args, directory=a.dir, **kwargs)

    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
