"""A raw X client for either byte order. Layouts are struct formats without the order mark; constants are in Xlib.X."""

import socket
import struct
from types import SimpleNamespace

import numpy as np
from Xlib import X

from .opcodes import Op
from .waiting import TIMEOUT, read_to_end, receive


def padded(data):
    return data + bytes(-len(data) % 4)


class XError(Exception):
    def __init__(self, packet):
        self.packet = packet
        self.code, self.sequence, self.value, self.minor, self.major = packet.unpack("xBHIHB")
        super().__init__(f"X error {self.code}, value {self.value:#x}, in request {self.major}.{self.minor}")


class Refused(Exception):
    """The server turned the connection down; the argument is its reason."""


class Packet:
    """A whole reply, event or error."""

    def __init__(self, data, order):
        self.data, self.order = data, order
        self.type, self.sent, self.detail = data[0] & 0x7F, bool(data[0] & 0x80), data[1]
        self.tail = data[32:]

    def unpack(self, layout, offset=0):
        return struct.unpack_from(self.order + layout, self.data, offset)

    def __repr__(self):
        return f"<packet {self.data[:32].hex(' ', 4)}>"


class Client:
    def __init__(self, port, order="<", auth=(b"", b""), source="127.0.0.1", set_up=True):
        self.order = order
        self.socket = socket.create_connection(("127.0.0.1", port), TIMEOUT, (source, 0))
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sequence = 0
        self._ids = 0
        self._events, self._errors = [], []
        if set_up:
            self.socket.sendall(self.greeting(auth))
            self.read_setup()

    def close(self):
        self.socket.close()

    def read_to_end(self):
        return read_to_end(self.socket)

    def leave(self):
        """Closes, and waits until the server has run every request and closed this client too."""
        self.socket.shutdown(socket.SHUT_WR)
        self.read_to_end()
        self.close()

    def pack(self, layout, *fields):
        return struct.pack(self.order + layout, *fields)

    def greeting(self, auth=(b"", b""), version=(11, 0)):
        prefix = self.pack("cxHHHH2x", b"l" if self.order == "<" else b"B", *version, *map(len, auth))
        return prefix + b"".join(map(padded, auth))

    def read_setup(self):
        prefix = Packet(receive(self.socket, 8), self.order)
        body = Packet(receive(self.socket, 4 * prefix.unpack("H", 6)[0]), self.order)
        if prefix.type != 1:
            raise Refused(body.data[: prefix.detail].decode())
        self.setup = SimpleNamespace(prefix=prefix, body=body)
        self.id_base, vendor_length, formats = body.unpack("4xI8xH3xB")
        screen = 32 + vendor_length + -vendor_length % 4 + 8 * formats
        fields = body.unpack("IIII4xHH8xIxxB", screen)
        self.root, self.colormap, self.white, self.black, self.width, self.height, self.visual, self.depth = fields

    def new_id(self):
        self._ids += 1
        return self.id_base + self._ids

    def encode(self, opcode, layout="", *fields, data=0, tail=b""):
        """A request's bytes: `data` is its second byte, and `layout` starts after its length."""
        body = padded(self.pack(layout, *fields) + tail)
        return self.pack("BBH", opcode, data, 1 + len(body) // 4) + body

    def send_bytes(self, data, requests=1):
        self.sequence += requests
        self.socket.sendall(data)

    def send(self, *request, **options):
        self.send_bytes(self.encode(*request, **options))

    def read_packet(self):
        data = receive(self.socket, 32)
        if data[0] == 1:
            data += receive(self.socket, 4 * struct.unpack_from(self.order + "I", data, 4)[0])
        return Packet(data, self.order)

    def _next_reply(self):
        """The reply to the last request, or None when that drew an error. Events and errors are set aside."""
        while (packet := self.read_packet()).data[0] != 1:
            if packet.data[0] != 0:
                self._events.append(packet)
                continue
            self._errors.append(XError(packet))
            if self._errors[-1].sequence == self.sequence & 0xFFFF:
                return None
        return packet

    def reply(self):
        """Waits for a reply, and raises the first error that came before it."""
        packet = self._next_reply()
        errors, self._errors = self._errors, []
        if errors:
            raise errors[0]
        return packet

    def call(self, *request, **options):
        self.send(*request, **options)
        return self.reply()

    def sync(self):
        """Waits until everything sent has run, and raises the first error."""
        self.call(Op.GetInputFocus)

    def errors(self):
        """Every error that the requests so far have drawn. Their replies are dropped."""
        self.send(Op.GetInputFocus)
        while self._next_reply().unpack("H", 2)[0] != self.sequence & 0xFFFF:
            pass
        errors, self._errors = self._errors, []
        return errors

    def events(self):
        """Every event so far."""
        self.sync()
        events, self._events = self._events, []
        return events

    def wait_event(self, *types):
        """The next event of one of the types; others stay for `events`."""
        while True:
            for event in self._events:
                if event.type in types:
                    self._events.remove(event)
                    return event
            if (packet := self.read_packet()).data[0] == 0:
                raise XError(packet)
            self._events.append(packet)

    def values(self, values):
        """The mask and list of a {mask bit: value} dictionary."""
        return sum(values), b"".join(self.pack("I", values[bit] & 0xFFFFFFFF) for bit in sorted(values))

    def intern(self, name):
        return self.call(Op.InternAtom, "H2x", len(name), tail=name.encode()).unpack("I", 8)[0]

    def create_window(self, x, y, width, height, values=None, parent=None, border=0, kind=X.InputOutput, mapped=True):
        window, (mask, tail) = self.new_id(), self.values(values or {})
        fields = window, parent or self.root, x, y, width, height, border, kind, X.CopyFromParent, mask
        self.send(Op.CreateWindow, "IIhhHHHHII", *fields, tail=tail)
        if mapped:
            self.send(Op.MapWindow, "I", window)
        return window

    def change_window(self, window, values):
        mask, tail = self.values(values)
        self.send(Op.ChangeWindowAttributes, "II", window, mask, tail=tail)

    def configure(self, window, values):
        mask, tail = self.values(values)
        self.send(Op.ConfigureWindow, "IH2x", window, mask, tail=tail)

    def create_pixmap(self, width, height, depth=None):
        pixmap = self.new_id()
        self.send(Op.CreatePixmap, "IIHH", pixmap, self.root, width, height, data=depth or self.depth)
        return pixmap

    def create_gc(self, drawable, values=None):
        gc, (mask, tail) = self.new_id(), self.values(values or {})
        self.send(Op.CreateGC, "III", gc, drawable, mask, tail=tail)
        return gc

    def create_colormap(self, allocation=X.AllocNone, colormap=None):
        colormap = colormap or self.new_id()
        self.send(Op.CreateColormap, "III", colormap, self.root, self.visual, data=allocation)
        return colormap

    def open_font(self, name):
        font = self.new_id()
        self.send(Op.OpenFont, "IH2x", font, len(name), tail=name.encode())
        return font

    def change_gc(self, gc, values):
        mask, tail = self.values(values)
        self.send(Op.ChangeGC, "II", gc, mask, tail=tail)

    def fill(self, drawable, gc, *rectangles):
        self.send(Op.PolyFillRectangle, "II", drawable, gc, tail=b"".join(self.pack("hhHH", *r) for r in rectangles))

    def copy_area(self, source, destination, gc, from_, to, size):
        self.send(Op.CopyArea, "IIIhhhhHH", source, destination, gc, *from_, *to, *size)

    def get_pixels(self, drawable, x, y, width, height):
        """Pixel values as an array indexed [y, x]."""
        reply = self.call(Op.GetImage, "IhhHHI", drawable, x, y, width, height, 0xFFFFFFFF, data=X.ZPixmap)
        rows = np.frombuffer(reply.tail, ">u4" if reply.detail > 8 else np.uint8).reshape(height, -1)
        return (np.unpackbits(rows, axis=1) if reply.detail == 1 else rows)[:, :width].astype(np.uint32)

    def put_pixels(self, drawable, gc, x, y, pixels, depth=None):
        depth = depth or self.depth
        pixels = np.asarray(pixels).astype(">u4" if depth > 8 else np.uint8)
        rows = [padded((np.packbits(row) if depth == 1 else row).tobytes()) for row in pixels]
        step = 32000 // len(rows[0])
        for top in range(0, len(rows), step):
            band = rows[top : top + step]
            fields = drawable, gc, pixels.shape[1], len(band), x, y + top, 0, depth
            self.send(Op.PutImage, "IIHHhhBB2x", *fields, data=X.ZPixmap, tail=b"".join(band))

    def set_property(self, window, name, kind, value, width=8, mode=X.PropModeReplace):
        """`value` is bytes for format 8, else a list of numbers."""
        tail = value if width == 8 else self.pack(f"{len(value)}{'H' if width == 16 else 'I'}", *value)
        self.send(Op.ChangeProperty, "IIIB3xI", window, name, kind, width, len(value), data=mode, tail=tail)

    def get_property(self, window, name):
        """The value as `set_property` takes it, or None."""
        reply = self.call(Op.GetProperty, "IIIII", window, name, X.AnyPropertyType, 0, 1 << 20)
        kind, _, units = reply.unpack("III", 8)
        if kind == X.NONE:
            return None
        if reply.detail == 8:
            return reply.tail[:units]
        return list(reply.unpack(f"{units}{'H' if reply.detail == 16 else 'I'}", 32))

    def buttons_down(self):
        """One bit for each button, the first lowest."""
        return self.call(Op.QueryPointer, "I", self.root).unpack("H", 24)[0] >> 8

    def geometry(self, drawable):
        """x, y, width, height and border width."""
        return self.call(Op.GetGeometry, "I", drawable).unpack("hhHHH", 12)

    def tree(self, window):
        """The parent, and the children from the bottom up."""
        reply = self.call(Op.QueryTree, "I", window)
        parent, count = reply.unpack("IH", 12)
        return parent, list(reply.unpack(f"{count}I", 32))
