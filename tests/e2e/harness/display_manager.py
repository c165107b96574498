"""A display manager that says what a test tells it to, over XDMCP."""

import socket
import struct
from enum import IntEnum

from .waiting import TIMEOUT

Xdmcp = IntEnum(
    "Xdmcp",
    "BroadcastQuery Query IndirectQuery ForwardQuery Willing Unwilling Request Accept Decline Manage Refuse Failed "
    "KeepAlive Alive",
)
SESSION = 0x01020304
COOKIE = (b"MIT-MAGIC-COOKIE-1", bytes(range(16)))


def xdmcp_packet(opcode, *fields):
    """A number goes as a CARD32, a truth value as a CARD8, and bytes as an ARRAY8."""
    body = b""
    for field in fields:
        if isinstance(field, bytes):
            body += struct.pack(">H", len(field)) + field
        else:
            body += struct.pack(">B" if isinstance(field, bool) else ">I", field)
    return struct.pack(">HHH", 1, opcode, len(body)) + body


class DisplayManager:
    """A server started with `arguments` sends it what is meant for port 177."""

    def __init__(self):
        self.socket = socket.socket(type=socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.settimeout(TIMEOUT)
        self.arguments = ["--port", f"177={self.socket.getsockname()[1]}"]
        self.heard = []
        self._display = None

    def close(self):
        self.socket.close()

    def _receive(self):
        packet, self._display = self.socket.recvfrom(8192)
        self.heard.append(packet[3])
        return packet

    def expect(self, opcode):
        """The next packet of this kind. Those before it, which may be repeats, are only noted in `heard`."""
        while (packet := self._receive())[3] != opcode:
            pass
        return packet

    def all_heard(self):
        """The opcodes of everything that has come so far."""
        self.socket.settimeout(0)
        try:
            while True:
                self._receive()
        except BlockingIOError:
            return self.heard
        finally:
            self.socket.settimeout(TIMEOUT)

    def send_bytes(self, packet, source=None):
        """From the manager's own port, or from another port of the loopback address `source`: 127.0.0.1 plays
        another program on the manager's host, and any other address another host."""
        if source is None:
            self.socket.sendto(packet, self._display)
            return
        with socket.socket(type=socket.SOCK_DGRAM) as sender:
            sender.bind((source, 0))
            sender.sendto(packet, self._display)

    def send(self, opcode, *fields, **options):
        self.send_bytes(xdmcp_packet(opcode, *fields), **options)

    def be_willing(self, name=b"manager", status=b"ready", **options):
        self.send(Xdmcp.Willing, b"", name, status, **options)

    def accept(self, cookie=COOKIE, **options):
        self.send(Xdmcp.Accept, SESSION, b"", b"", *cookie, **options)

    def manage(self, cookie=COOKIE):
        """Plays a direct query through to the point where the manager connects."""
        self.expect(Xdmcp.Query)
        self.be_willing()
        self.expect(Xdmcp.Request)
        self.accept(cookie)
        self.expect(Xdmcp.Manage)
