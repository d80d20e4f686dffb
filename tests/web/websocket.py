"""A small WebSocket client (RFC 6455) on the standard library, enough for a browser's remote
protocol on 127.0.0.1: text messages of any size, pings answered, no extensions."""

import base64
import hashlib
import os
import select
import socket
import struct
import urllib.parse

_GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


class Closed(Exception):
    pass


class WebSocket:
    def __init__(self, url, timeout=30):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme != "ws" or parts.hostname not in ("127.0.0.1", "localhost"):
            raise ValueError(f"only ws:// on this machine: {url}")
        self._sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16))
        request = (f"GET {parts.path or '/'} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key.decode()}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self._sock.sendall(request.encode())
        self._buffer = b""
        while b"\r\n\r\n" not in self._buffer:
            chunk = self._sock.recv(4096)
            if not chunk:
                raise Closed("the server closed the connection during the handshake")
            self._buffer += chunk
        head, self._buffer = self._buffer.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        if " 101 " not in lines[0] + " ":
            raise Closed(f"no upgrade: {lines[0]}")
        accept = base64.b64encode(hashlib.sha1(key + _GUID).digest()).decode()
        headers = {k.strip().lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
        if headers.get("sec-websocket-accept") != accept:
            raise Closed("the server's handshake answer does not match the key")
        self._sock.setblocking(True)
        self._sock.settimeout(None)
        self._parts = []

    def send(self, text):
        self._frame(0x1, text.encode())

    def _frame(self, opcode, payload):
        mask = os.urandom(4)
        n = len(payload)
        if n < 126:
            head = struct.pack("!BB", 0x80 | opcode, 0x80 | n)
        elif n < 1 << 16:
            head = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, n)
        else:
            head = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, n)
        body = bytes(b ^ mask[i % 4] for i, b in enumerate(payload)) if n < 4096 else _masked(payload, mask)
        self._sock.sendall(head + mask + body)

    def _take(self, n, deadline_left):
        """Returns `n` bytes, or None if they did not come within `deadline_left` seconds."""
        while len(self._buffer) < n:
            ready, _, _ = select.select([self._sock], [], [], max(0.0, deadline_left))
            if not ready:
                return None
            chunk = self._sock.recv(1 << 20)
            if not chunk:
                raise Closed("the server closed the connection")
            self._buffer += chunk
        data, self._buffer = self._buffer[:n], self._buffer[n:]
        return data

    def receive(self, timeout):
        """The next text message, or None after `timeout` seconds without one. A frame that
        has begun is read to its end."""
        while True:
            head = self._take(2, timeout)
            if head is None:
                return None
            first, second = head
            n = second & 0x7F
            if n == 126:
                n = struct.unpack("!H", self._take(2, 60))[0]
            elif n == 127:
                n = struct.unpack("!Q", self._take(8, 60))[0]
            mask = self._take(4, 60) if second & 0x80 else None
            payload = self._take(n, 60) if n else b""
            if payload is None:
                raise Closed("a frame stopped half-way")
            if mask:
                payload = _masked(payload, mask)
            opcode = first & 0x0F
            if opcode == 0x9:
                self._frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise Closed("the server closed the connection")
            if opcode in (0x0, 0x1, 0x2):
                self._parts.append(payload)
                if first & 0x80:
                    message, self._parts = b"".join(self._parts), []
                    return message.decode("utf-8")

    def close(self):
        try:
            self._frame(0x8, b"")
        except OSError:
            pass
        self._sock.close()


def _masked(payload, mask):
    n = len(payload)
    repeated = (mask * (n // 4 + 1))[:n]
    return (int.from_bytes(payload, "little") ^ int.from_bytes(repeated, "little")).to_bytes(n, "little")
