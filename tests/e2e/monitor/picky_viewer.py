"""A viewer with a pixel format and an encoding of its own choice."""

from typing import NamedTuple

import numpy as np

from harness import Viewer
from harness.viewer import CURSOR
from harness.waiting import receive

HEXTILE, TILE = 5, 16
RAW_TILE, BACKGROUND, FOREGROUND, SUBRECTS, COLOURED = 1, 2, 4, 8, 16


class Format(NamedTuple):
    bits: int
    big_endian: bool
    maxima: tuple
    shifts: tuple

    def pixels_for(self, screen):
        """The nearest pixel values to a screen of RGB values with red in the low byte."""
        levels = [np.rint((screen >> 8 * n & 255) * top / 255).astype(np.uint32) for n, top in enumerate(self.maxima)]
        return sum(level << shift for level, shift in zip(levels, self.shifts))


RGB = Format(32, False, (255, 255, 255), (0, 8, 16))


class PickyViewer(Viewer):
    def __init__(self, server, encoding, pixel_format=RGB):
        super().__init__(server.monitor_port, server.password)
        bits, big_endian, maxima, shifts = pixel_format
        self._send("B3xBBBBHHHBBB3x", 0, bits, min(bits, 24), big_endian, 1, *maxima, *shifts)
        self._send("BxHii", 2, 2, encoding, CURSOR)
        self._encoding, self._pixel = encoding, np.dtype(f"{'>' if big_endian else '<'}u{bits // 8}")

    def _read_values(self, count):
        return np.frombuffer(receive(self.socket, count * self._pixel.itemsize), self._pixel)

    def _read_pixels(self, width, height, encoding):
        assert encoding in (self._encoding, CURSOR)
        if encoding != HEXTILE:
            return self._read_values(width * height).reshape(height, width)
        pixels, inherited = np.zeros((height, width), np.uint32), {}
        for top in range(0, height, TILE):
            for left in range(0, width, TILE):
                self._read_tile(pixels[top : top + TILE, left : left + TILE], inherited)
        return pixels

    def _read_tile(self, tile, inherited):
        (flags,) = self._read("B")
        if flags & RAW_TILE:
            tile.flat = self._read_values(tile.size)
            return inherited.clear()
        inherited.update({role: self._read_values(1)[0] for role in (BACKGROUND, FOREGROUND) if flags & role})
        tile[:] = inherited[BACKGROUND]
        for _ in range(self._read("B")[0] if flags & SUBRECTS else 0):
            colour = self._read_values(1)[0] if flags & COLOURED else inherited[FOREGROUND]
            (x, y), (wider, taller) = (divmod(byte, TILE) for byte in self._read("BB"))
            tile[y : y + taller + 1, x : x + wider + 1] = colour
        if flags & COLOURED:
            inherited.pop(FOREGROUND, None)
