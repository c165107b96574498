"""A VNC client: the person at the screen, keyboard and mouse."""

import ctypes
import socket
import struct
import zlib

import numpy as np
from Xlib import XK

from .waiting import TIMEOUT, receive, wait_for

RAW, CURSOR = 0, -239
UPDATE, BELL, CUT_TEXT = 0, 2, 3


def answer_challenge(password, challenge):
    """DES under the password, each of whose bytes is mirrored."""
    nettle = ctypes.CDLL("libnettle.so.8")
    key = bytes(int(f"{byte:08b}"[::-1], 2) for byte in password.encode().ljust(8, b"\0")[:8])
    context, answer = ctypes.create_string_buffer(256), ctypes.create_string_buffer(16)
    nettle.nettle_des_set_key(context, key)
    nettle.nettle_des_encrypt(context, ctypes.c_size_t(16), answer, challenge)
    return answer.raw


def keysym(key):
    """From a number, a character or a name such as "Return". Beyond Latin-1 a character goes by its Unicode number,
    except for the euro sign, which viewers send by its own keysym."""
    if isinstance(key, int):
        return key
    if len(key) > 1:
        return XK.string_to_keysym(key)
    return ord(key) if ord(key) < 0x100 or key == "€" else 0x01000000 + ord(key)


def write_png(path, pixels):
    """`pixels` is an array of RGB values with red in the low byte."""
    height, width = pixels.shape
    rgb = np.ascontiguousarray(pixels, "<u4").view(np.uint8).reshape(height, width, 4)[:, :, :3]
    chunks = [
        b"IHDR" + struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0),
        b"IDAT" + zlib.compress(b"".join(b"\0" + row.tobytes() for row in rgb)),
        b"IEND",
    ]
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.writelines(struct.pack(">I", len(c) - 4) + c + struct.pack(">I", zlib.crc32(c)) for c in chunks)


class Viewer:
    def __init__(self, port, password):
        self.socket = socket.create_connection(("127.0.0.1", port), TIMEOUT)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self._authenticate(password)
        self._send("B", 1)
        self.width, self.height, name_length = self._read("HH16xI")
        receive(self.socket, name_length)
        # The server's own true-colour layout, so that a screenshot compares directly with GetImage.
        self._send("B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 0, 8, 16)
        self._send("BxHii", 2, 2, RAW, CURSOR)
        self._screen = np.zeros((self.height, self.width), np.uint32)
        self.position, self._buttons = (0, 0), 0
        self.bells, self.clipboard, self.cursor = 0, None, None

    def close(self):
        self.socket.close()

    def _send(self, layout, *fields, tail=b""):
        self.socket.sendall(struct.pack(">" + layout, *fields) + tail)

    def _read(self, layout):
        return struct.unpack(">" + layout, receive(self.socket, struct.calcsize(">" + layout)))

    def _authenticate(self, password):
        self.socket.sendall(receive(self.socket, 12))
        receive(self.socket, *self._read("B"))
        self._send("B", 2)
        self.socket.sendall(answer_challenge(password, receive(self.socket, 16)))
        if self._read("I") != (0,):
            raise PermissionError(receive(self.socket, *self._read("I")).decode())

    def _read_pixels(self, width, height, _encoding):
        return np.frombuffer(receive(self.socket, 4 * width * height), "<u4").reshape(height, width) & 0xFFFFFF

    def _read_rectangle(self):
        x, y, width, height, encoding = self._read("HHHHi")
        pixels = self._read_pixels(width, height, encoding)
        if encoding == CURSOR:
            mask = np.frombuffer(receive(self.socket, (width + 7) // 8 * height), np.uint8)
            mask = np.unpackbits(mask).reshape(height, (width + 7) // 8 * 8)[:, :width]
            self.cursor = {"hot": (x, y), "pixels": pixels, "mask": mask}
            return 0
        self._screen[y : y + height, x : x + width] = pixels
        return width * height

    def read_update(self):
        """Reads to the end of the next update, and returns how many pixels of the screen it brought."""
        while (kind := self._read("B")[0]) != UPDATE:
            if kind == BELL:
                self.bells += 1
            else:
                assert kind == CUT_TEXT
                self.clipboard = receive(self.socket, *self._read("3xI")).decode("latin-1")
        return sum(self._read_rectangle() for _ in range(*self._read("xH")))

    def request_update(self, incremental=False):
        self._send("BBHHHH", 3, incremental, 0, 0, self.width, self.height)

    def screen(self, incremental=False):
        """What the screen shows, indexed [y, x]. This also brings `bells`, `clipboard` and `cursor` up to date.
        An incremental look waits for a change, and shows only what the server said had changed."""
        # An update that brings only the pointer's shape uses up the request as well.
        while True:
            self.request_update(incremental)
            if self.read_update():
                return self._screen.copy()

    def wait_until(self, condition, what="the screen to change"):
        """Waits until the condition holds for the screen, and returns that screen."""
        wait_for(lambda: condition(self.screen()), what)
        return self._screen.copy()

    def save(self, path):
        write_png(path, self.screen())

    def key(self, key, down):
        self._send("BB2xI", 4, down, keysym(key))

    def press(self, *keys):
        """Presses the keys in order and releases them in reverse."""
        for key in keys:
            self.key(key, True)
        for key in reversed(keys):
            self.key(key, False)

    def type(self, text):
        for character in text:
            self.press({"\n": "Return", "\t": "Tab"}.get(character, character))

    def move(self, x, y):
        self.position = x, y
        self._send("BBHH", 5, self._buttons, x, y)

    def button(self, number, down):
        bit = 1 << (number - 1)
        self._buttons = self._buttons | bit if down else self._buttons & ~bit
        self.move(*self.position)

    def click(self, x, y, number=1):
        self.drag((x, y), (x, y), number)

    def drag(self, start, end, number=1):
        self.move(*start)
        self.button(number, True)
        self.move(*end)
        self.button(number, False)

    def copy(self, text):
        """Puts text on the viewer's clipboard."""
        self._send("B3xI", 6, len(text), tail=text.encode("latin-1"))
