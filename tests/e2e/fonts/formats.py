"""Fonts as plain data, and BDF and PCF files written from them by the published formats."""

import struct
from dataclasses import dataclass, field
from typing import NamedTuple

import numpy as np

from harness.protocol import padded

ABSENT = (0,) * 6


class Glyph(NamedTuple):
    advance: int
    left: int
    bottom: int
    bits: np.ndarray

    @property
    def metrics(self):
        """As the protocol's CHARINFO."""
        height, width = self.bits.shape
        return self.left, self.left + width, self.advance, self.bottom + height, -self.bottom, 0

    def rows(self, pad=1, bit_order="big"):
        return [np.packbits(np.pad(row, (0, -len(row) % (8 * pad))), bitorder=bit_order).tobytes() for row in self.bits]


# By code: the advance, the ink's lower left corner, and its width and height.
SHAPES = {
    0x20: (4, 0, 0, 0, 0),
    0x41: (6, 0, 0, 5, 7),
    0x42: (5, -2, -2, 9, 9),
    0x44: (13, 3, 2, 8, 3),
    0x47: (21, 1, -3, 19, 12),
    0x2141: (9, -1, 0, 9, 6),
    0x21FF: (7, 2, -1, 4, 8),
    0xFFFF: (8, 0, 1, 7, 7),
}


def noisy_glyphs(seed, codes=SHAPES):
    random = np.random.default_rng(seed)
    return {
        code: Glyph(advance, left, bottom, random.integers(0, 2, (height, width)) != 0)
        for code, (advance, left, bottom, width, height) in SHAPES.items()
        if code in codes
    }


def full_name(family, charset="iso8859-1", slant="r"):
    return f"-test-{family}-medium-{slant}-normal--10-100-75-75-p-60-{charset}"


@dataclass
class Font:
    name: str
    glyphs: dict = field(default_factory=lambda: noisy_glyphs(0))
    ascent: int = 8
    descent: int = 2
    default: int = 0x44

    @classmethod
    def small(cls, name, seed=0):
        """A font of one row."""
        return cls(name, noisy_glyphs(seed, range(256)))

    @classmethod
    def squares(cls, name, size):
        """A whole row of solid squares."""
        return cls(name, dict.fromkeys(range(256), Glyph(size, 0, 0, np.ones((size, size), bool))), size, 0, 0x41)

    @property
    def properties(self):
        fields = self.name.split("-") if self.name.count("-") == 14 else ["", "test", self.name, *"mr", *"0" * 10]
        texts = {"FOUNDRY": 1, "FAMILY_NAME": 2, "SLANT": 4, "CHARSET_REGISTRY": 13, "CHARSET_ENCODING": 14}
        return {**{key: fields[at] for key, at in texts.items()}, "POINT_SIZE": 100, "WIDE": -70000, "LAST": 'a "b"'}

    @property
    def rows(self):
        return range(min(self.glyphs) >> 8, (max(self.glyphs) >> 8) + 1)

    @property
    def columns(self):
        columns = [code & 0xFF for code in self.glyphs]
        return range(min(columns), max(columns) + 1)

    @property
    def codes(self):
        """Every code within the rows and columns, with or without a glyph."""
        return [row << 8 | column for row in self.rows for column in self.columns]

    def metrics(self, code):
        return self.glyphs[code].metrics if code in self.glyphs else ABSENT

    def bounds(self):
        """The least and the greatest of each measure."""
        measures = list(zip(*(glyph.metrics for glyph in self.glyphs.values())))
        return tuple(map(min, measures)), tuple(map(max, measures))


def bdf(font):
    """The declared box is far larger than the glyphs."""
    properties = {"FONT_ASCENT": font.ascent, "FONT_DESCENT": font.descent, "DEFAULT_CHAR": font.default}
    for key, value in font.properties.items():
        properties[key] = '"' + value.replace('"', '""') + '"' if isinstance(value, str) else value
    lines = ["STARTFONT 2.1", f"FONT {font.name}", "SIZE 10 75 75", "FONTBOUNDINGBOX 30 25 -4 -6"]
    lines += [f"STARTPROPERTIES {len(properties)}", *(f"{key} {value}" for key, value in properties.items())]
    lines += ["ENDPROPERTIES", f"CHARS {len(font.glyphs)}"]
    for code, glyph in font.glyphs.items():
        height, width = glyph.bits.shape
        lines += [f"STARTCHAR c{code}", f"ENCODING {code}", "SWIDTH 500 0", f"DWIDTH {glyph.advance} 0"]
        lines += [f"BBX {width} {height} {glyph.left} {glyph.bottom}", "BITMAP", *(row.hex() for row in glyph.rows())]
        lines += ["ENDCHAR"]
    return "\n".join([*lines, "ENDFONT", ""]).encode()


def in_cells(font):
    """Each glyph padded out to the font's box, as terminal fonts are written."""
    (left, _, _, _, _, _), (_, right, _, ascent, descent, _) = font.bounds()
    cells = {}
    for code, glyph in font.glyphs.items():
        bits = np.zeros((ascent + descent, right - left), bool)
        height, width = glyph.bits.shape
        top, start = ascent - glyph.bottom - height, glyph.left - left
        bits[top : top + height, start : start + width] = glyph.bits
        cells[code] = Glyph(glyph.advance, left, -descent, bits)
    return cells


def pcf(font, order=">", bit_order="big", pad=1, unit=1, compressed=False, ink=False):
    """With `ink`, the bitmaps fill the font's box, and a table of ink metrics tells the glyphs' own."""
    layout = pad.bit_length() - 1 | (order == ">") << 2 | (bit_order == "big") << 3 | (unit.bit_length() - 1) << 4

    def pack(fields, *values):
        return struct.pack(order + fields, *values)

    entries, strings = b"", b""
    properties = {"FONT": font.name, **font.properties}
    for key, value in properties.items():
        is_text = isinstance(value, str)
        entries += pack("IBi", len(strings), is_text, len(strings) + len(key) + 1 if is_text else value)
        strings += (f"{key}\0{value}\0" if is_text else f"{key}\0").encode()

    def metrics_of(glyphs):
        if compressed:
            return pack("H", len(glyphs)) + bytes(value + 0x80 for glyph in glyphs for value in glyph.metrics[:5])
        return pack("I", len(glyphs)) + b"".join(pack("6h", *glyph.metrics) for glyph in glyphs)

    own = list(font.glyphs.values())
    glyphs = list(in_cells(font).values()) if ink else own
    metrics = metrics_of(glyphs)

    images = [b"".join(glyph.rows(pad, bit_order)) for glyph in glyphs]
    offsets = np.cumsum([0, *map(len, images)])
    units = np.frombuffer(b"".join(images), np.uint8).reshape(-1, unit)
    data = (units if (order == ">") == (bit_order == "big") else units[:, ::-1]).tobytes()

    index = {code: at for at, code in enumerate(font.glyphs)}
    span = font.columns[0], font.columns[-1], font.rows[0], font.rows[-1], font.default
    tables = {
        1: pack("I", len(properties)) + padded(entries) + pack("I", len(strings)) + strings,
        2: pack("8x3i12h", font.ascent, font.descent, 0, *sum(font.bounds(), ())),
        4: metrics,
        8: pack(f"{len(glyphs) + 5}I", len(glyphs), *offsets[:-1], *[len(data)] * 4) + data,
        32: pack(f"{5 + len(font.codes)}H", *span, *(index.get(code, 0xFFFF) for code in font.codes)),
    }
    if ink:
        tables[16] = metrics_of(own)
    contents, body = b"\1fcp" + struct.pack("<I", len(tables)), b""
    for kind, table in tables.items():
        word = layout | (0x100 if kind in (4, 16) and compressed else 0)
        contents += struct.pack("<4I", kind, word, 4 + len(table), 8 + 16 * len(tables) + len(body))
        body += padded(struct.pack("<I", word) + table)
    return contents + body
