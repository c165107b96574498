"""A font server written from the X Font Service protocol, whose answers a test may hold back or spoil."""

import contextlib
import fnmatch
import socket
import struct
import threading
from enum import IntEnum

from harness.protocol import padded
from harness.waiting import receive

REPLY, ERROR, EVENT = range(3)
BAD_NAME = 7


class Fs(IntEnum):
    Noop = 0
    ListCatalogues = 3
    SetCatalogues = 4
    CreateAC = 8
    FreeAC = 9
    SetAuthorization = 10
    SetResolution = 11
    ListFonts = 13
    ListFontsWithXInfo = 14
    OpenBitmapFont = 15
    QueryXInfo = 16
    QueryXExtents8 = 17
    QueryXBitmaps8 = 19
    CloseFont = 21


def pack(layout, *fields):
    return struct.pack("<" + layout, *fields)


def packet(sequence, body=b"", kind=REPLY, data=0):
    return pack("BBHI", kind, data, sequence, 2 + len(padded(body)) // 4) + padded(body)


def error(sequence, opcode):
    return packet(sequence, pack("IB3x", 0, opcode), ERROR, BAD_NAME)


class FontServer:
    """`requests` records pairs of opcode and body. `filters` maps an opcode to a function that is given the bytes of
    the answer and returns those to send."""

    def __init__(self, *fonts, version=2, alternates=()):
        self.fonts = {font.name: font for font in fonts}
        self.version, self.alternates = version, alternates
        self.requests, self.filters = [], {}
        self.connections = 0
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.address = f"127.0.0.1:{self._listener.getsockname()[1]}"
        self.element = "tcp/" + self.address
        self._socket = None
        threading.Thread(target=self._accept, daemon=True).start()

    @property
    def opcodes(self):
        return [opcode for opcode, _ in self.requests]

    def send(self, data):
        self._socket.sendall(data)

    def drop(self):
        if self._socket:
            with contextlib.suppress(OSError):
                self._socket.shutdown(socket.SHUT_RDWR)

    def close(self):
        with contextlib.suppress(OSError):
            self._listener.shutdown(socket.SHUT_RDWR)
        self._listener.close()
        self.drop()

    def _accept(self):
        with contextlib.suppress(OSError):
            while True:
                self._socket, _ = self._listener.accept()
                self._socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                self.connections += 1
                with self._socket, contextlib.suppress(EOFError, OSError):
                    self._serve()

    def _serve(self):
        assert receive(self._socket, 8) == pack("cBHHH", b"l", 0, 2, 0, 0)
        alternates = b"".join(padded(bytes([0, len(name)]) + name.encode()) for name in self.alternates)
        self.send(pack("3H2B2H", 0, self.version, 0, len(self.alternates), 0, len(alternates) // 4, 0) + alternates)
        self.send(pack("IHHI", 5, 4096, 5, 1) + padded(b"tests"))
        self._open, self._sequence = {}, 0
        while True:
            opcode, _, length = struct.unpack("<BBH", receive(self._socket, 4))
            body = receive(self._socket, 4 * length - 4)
            self._sequence += 1
            self.requests.append((Fs(opcode), body))
            self.send(self.filters.get(opcode, bytes)(self._answer(opcode, body)))

    def _reply(self, body, data=0):
        return packet(self._sequence, body, data=data)

    def _answer(self, opcode, body):
        font_id = int.from_bytes(body[:4], "little")
        match opcode:
            case Fs.CreateAC:
                return self._reply(bytes(4))
            case Fs.ListCatalogues:
                return self._reply(bytes(8))
            case Fs.ListFonts:
                names = [name.encode() for name, _ in self._listed(body)]
                return self._reply(pack("II", 0, len(names)) + b"".join(bytes([len(name)]) + name for name in names))
            case Fs.ListFontsWithXInfo:
                return b"".join(self._listed_info(*listed) for listed in self._listed(body)) + self._reply(b"")
            case Fs.OpenBitmapFont:
                return self._open_font(font_id, body)
            case Fs.QueryXInfo:
                return self._reply(self._header(self._open[font_id]) + self._properties(self._open[font_id]))
            case Fs.QueryXExtents8:
                font = self._open[font_id]
                extents = b"".join(pack("6h", *font.metrics(code)) for code in font.codes)
                return self._reply(pack("I", len(font.codes)) + extents)
            case Fs.QueryXBitmaps8:
                return self._bitmaps(self._open[font_id])
            case Fs.CloseFont:
                self._open.pop(font_id, None)
        return b""

    def _matching(self, pattern):
        """Pairs of the name that matches and its font."""
        return [(name, font) for name, font in self.fonts.items() if fnmatch.fnmatchcase(name, pattern.decode().lower())]

    def _listed(self, body):
        most, length = struct.unpack_from("<IH", body)
        return self._matching(body[8 : 8 + length])[:most]

    def _open_font(self, font_id, body):
        assert body[4:12] == pack("II", 3, 31)
        found = [font for _, font in self._matching(body[13 : 13 + body[12]])]
        if not found:
            return error(self._sequence, Fs.OpenBitmapFont)
        other = next((other for other, font in self._open.items() if font is found[0]), 0)
        self._open[font_id] = found[0]
        return self._reply(pack("I?3x", other, True), data=other != 0)

    def _header(self, font):
        first, last, default = (
            code.to_bytes(2, "big" if self.version > 1 else "little")
            for code in (font.codes[0], font.codes[-1], font.default)
        )
        every = all(code in font.glyphs for code in font.codes)
        return pack("I2s2s2x2s14h", every, first, last, default, *sum(font.bounds(), ()), font.ascent, font.descent)

    def _properties(self, font):
        entries, data = b"", b""
        for name, value in {"FONT": font.name, **font.properties}.items():
            is_text = isinstance(value, str)
            where = (len(data) + len(name), len(value)) if is_text else (value, 0)
            entries += pack("IIiIB3x", len(data), len(name), *where, 0 if is_text else 2)
            data += (name + value if is_text else name).encode()
        return pack("II", len(entries) // 20, len(data)) + entries + data

    def _listed_info(self, name, font):
        name, properties = name.encode(), self._properties(font)
        rest = properties + name if self.version > 1 else padded(name) + properties
        return self._reply(pack("I", 1) + self._header(font) + rest, data=len(name))

    def _bitmaps(self, font):
        """The images lie in reverse order, so only their positions tell which is which."""
        offsets, data = {}, b""
        for code, glyph in reversed(font.glyphs.items()):
            image = b"".join(glyph.rows())
            offsets[code] = len(data), len(image)
            data += image
        table = b"".join(pack("II", *offsets.get(code, (0, 0))) for code in font.codes)
        return self._reply(pack("III", 0, len(font.codes), len(data)) + table + data)
