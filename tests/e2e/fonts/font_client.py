"""The font requests, and a check of an open font against the data that it was made from."""

import os
from types import SimpleNamespace

import numpy as np
from Xlib import X

from fonts.formats import Glyph
from harness import Op

WIDTH, HEIGHT, PEN_X, BASELINE = 200, 30, 10, 18
PAPER, INK, BACKGROUND = 1, 2, 3


def counted_strings(reply):
    rest, strings = reply.tail, []
    for _ in range(*reply.unpack("H", 8)):
        strings.append(rest[1 : 1 + rest[0]].decode("latin-1"))
        rest = rest[1 + rest[0] :]
    assert len(rest) < 4
    return strings


def font_info(reply):
    """What QueryFont and ListFontsWithInfo have in common."""
    first_column, last_column, default, count, _, first_row, last_row, every, ascent, descent = reply.unpack(
        "4H4Bhh", 40
    )
    pairs = reply.unpack("Ii" * count, 60)
    return (
        SimpleNamespace(
            bounds=(reply.unpack("6h", 8), reply.unpack("6h", 24)),
            rows=range(first_row, last_row + 1),
            columns=range(first_column, last_column + 1),
            default=default,
            all_chars_exist=every,
            ascent=ascent,
            descent=descent,
            properties=dict(zip(pairs[::2], pairs[1::2])),
        ),
        reply.data[60 + 8 * count :],
    )


class FontClient:
    def __init__(self, server, order="<"):
        self.client = server.client(order)

    def begin_open(self, name):
        return self.client.open_font(name)

    def open(self, name):
        font = self.begin_open(name)
        self.client.sync()
        return font

    def close(self, font):
        self.client.send(Op.CloseFont, "I", font)

    def error(self):
        """The code of the one error that has come, or 0."""
        (code,) = [error.code for error in self.client.errors()] or [0]
        return code

    def try_open(self, name):
        self.begin_open(name)
        return self.error()

    def set_path(self, *elements):
        tail = b"".join(bytes([len(name)]) + name for name in map(os.fsencode, elements))
        self.client.send(Op.SetFontPath, "H2x", len(elements), tail=tail)
        return self.error()

    def path(self):
        return counted_strings(self.client.call(Op.GetFontPath))

    def names(self, pattern="*", most=0xFFFF):
        return counted_strings(self.client.call(Op.ListFonts, "HH", most, len(pattern), tail=pattern.encode()))

    def infos(self, pattern="*", most=0xFFFF):
        """Pairs of name and description."""
        self.client.send(Op.ListFontsWithInfo, "HH", most, len(pattern), tail=pattern.encode())
        listed = []
        while (reply := self.client.reply()).detail:
            info, rest = font_info(reply)
            listed.append((rest[: reply.detail].decode("latin-1"), info))
        return listed

    def query(self, font):
        """The description, and the metrics of each character."""
        info, rest = font_info(self.client.call(Op.QueryFont, "I", font))
        return info, np.frombuffer(rest, self.client.order + "i2").reshape(-1, 6)

    def text_property(self, info, name):
        reply = self.client.call(Op.GetAtomName, "I", info.properties[self.client.intern(name)])
        return reply.tail[: reply.unpack("H", 8)[0]].decode()

    def name_of(self, name):
        """The full name of the font that answers to a name."""
        font = self.open(name)
        info, _ = self.query(font)
        self.close(font)
        return self.text_property(info, "FONT")

    def draw(self, font, opcode, codes):
        size = 2 if opcode in (Op.PolyText16, Op.ImageText16) else 1
        text = b"".join(code.to_bytes(size, "big") for code in codes)
        pixmap = self.client.create_pixmap(WIDTH, HEIGHT)
        self.client.fill(pixmap, self.client.create_gc(pixmap, {X.GCForeground: PAPER}), (0, 0, WIDTH, HEIGHT))
        gc = self.client.create_gc(pixmap, {X.GCForeground: INK, X.GCBackground: BACKGROUND, X.GCFont: font})
        if opcode in (Op.PolyText8, Op.PolyText16):
            self.client.send(opcode, "IIhhBb", pixmap, gc, PEN_X, BASELINE, len(codes), 0, tail=text)
        else:
            self.client.send(opcode, "IIhh", pixmap, gc, PEN_X, BASELINE, data=len(codes), tail=text)
        self.client.send(Op.FreeGC, "I", gc)
        return self.client.get_pixels(pixmap, 0, 0, WIDTH, HEIGHT)

    def check_info(self, info, source):
        assert (info.rows, info.columns, info.bounds) == (source.rows, source.columns, source.bounds())
        assert (info.default, info.ascent, info.descent) == (source.default, source.ascent, source.descent)
        assert info.all_chars_exist == all(code in source.glyphs for code in source.codes)
        for name, value in {"FONT": source.name, **source.properties}.items():
            is_text = isinstance(value, str)
            assert (self.text_property(info, name) if is_text else info.properties[self.client.intern(name)]) == value

    def check(self, font, source):
        """Its description, its extents and its pixels are those of the source."""
        info, metrics = self.query(font)
        self.check_info(info, source)
        # Only a font whose every code has the same character may leave the metrics to its bounds.
        uniform = info.all_chars_exist and len({glyph.metrics for glyph in source.glyphs.values()}) == 1
        assert np.array_equal(metrics, np.empty((0, 6)) if uniform else [source.metrics(code) for code in source.codes])

        in_a_gap, beyond_the_rows = 0x43, 0x4142
        wide = [*source.glyphs, in_a_gap, 0x42]
        if beyond_the_rows >> 8 not in source.rows:
            wide.append(beyond_the_rows)
        text = b"".join(code.to_bytes(2, "big") for code in wide)
        extents = self.client.call(Op.QueryTextExtents, "I", font, data=len(wide) % 2, tail=text)
        assert extents.unpack("4h3i", 8) == (source.ascent, source.descent, *overall_extents(source, wide))

        narrow = [code for code in wide if code < 256]
        for opcode, codes in {Op.PolyText8: narrow, Op.PolyText16: wide}.items():
            assert np.array_equal(self.draw(font, opcode, codes), picture(source, codes, PAPER)), opcode
        for opcode, codes in {Op.ImageText8: narrow, Op.ImageText16: wide}.items():
            assert np.array_equal(self.draw(font, opcode, codes), picture(source, codes, BACKGROUND)), opcode


NOTHING = Glyph(0, 0, 0, np.zeros((0, 0), bool))


def laid_out(source, codes):
    """Each glyph with the pen's distance from the start, and the whole width. A code without a character stands for
    the default one; without that it has no metrics, and none at all before the first character."""
    glyphs = [source.glyphs.get(code, source.glyphs.get(source.default, NOTHING)) for code in codes]
    while glyphs and glyphs[0] is NOTHING:
        glyphs.pop(0)
    pens = np.cumsum([0, *(glyph.advance for glyph in glyphs)])
    return list(zip(pens, glyphs)), pens[-1]


def overall_extents(source, codes):
    placed, width = laid_out(source, codes)
    left, right, _, ascent, descent, _ = np.transpose([np.add(g.metrics, (pen, pen, 0, 0, 0, 0)) for pen, g in placed])
    return max(ascent), max(descent), width, min(left), max(right)


def picture(source, codes, background):
    placed, width = laid_out(source, codes)
    pixels = np.full((HEIGHT, WIDTH), PAPER)
    pixels[BASELINE - source.ascent : BASELINE + source.descent, PEN_X : PEN_X + width] = background
    for pen, glyph in placed:
        left, right, _, ascent, descent, _ = glyph.metrics
        pixels[BASELINE - ascent : BASELINE + descent, PEN_X + pen + left : PEN_X + pen + right][glyph.bits] = INK
    return pixels
