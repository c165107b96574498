"""Text in a small font of our own, against the font's bitmaps."""

import pytest
from Xlib import X

from drawing.model import box, placed, shuffled_pens
from drawing.sample_font import ASCENT, DESCENT, METRICS, MISSING, bitmap, open_font
from harness import Op


def glyphs(codes, default, x, y):
    """All the ink of a string, and where it leaves the pen."""
    ink = box(0, 0, 0, 0)
    for code in (code if code in METRICS else default for code in codes):
        if code in METRICS:
            advance, width, height, left, bottom = METRICS[code]
            ink |= placed(bitmap(code), x + left, y - bottom - height) if width else False
            x += advance
    return ink, x


def some_text(pen, size):
    choices = [code for code in [*METRICS, *METRICS, *MISSING] if code < 256**size]
    codes = [pen.choose(choices) for _ in range(pen.number(1, 7))]
    return codes, b"".join(code.to_bytes(size, "big") for code in codes)


def poly_text(pen, size, default):
    x, y = start = pen.point()
    items = b""
    for _ in range(2):
        (codes, text), delta = some_text(pen, size), pen.number(-6, 6)
        items += pen.client.pack("Bb", len(codes), delta) + text
        ink, x = glyphs(codes, default, x + delta, y)
        pen.fill(ink)
    pen.send(Op.PolyText8 if size == 1 else Op.PolyText16, "hh", *start, tail=items)


def image_text(pen, size, default):
    (x, y), (codes, text) = pen.point(), some_text(pen, size)
    pen.send(Op.ImageText8 if size == 1 else Op.ImageText16, "hh", x, y, data=len(codes), tail=text)
    ink, end = glyphs(codes, default, x, y)
    pen.paint(box(min(x, end), y - ASCENT, abs(end - x), ASCENT + DESCENT), pen[X.GCBackground], X.GXcopy)
    pen.paint(ink, pen[X.GCForeground], X.GXcopy)
    if size == 2 and all(code >> 8 in (0, 2) for code in codes):
        extents = pen.client.call(Op.QueryTextExtents, "I", pen.id, data=len(codes) % 2, tail=text)
        assert extents.unpack("hh4xi", 8) == (ASCENT, DESCENT, end - x), codes


@pytest.mark.parametrize("default", [0x43, 0x44], ids=["default character", "no default character"])
def test_text_has_the_fonts_bitmaps_in_every_function_and_fill_style(canvases, tmp_path, default):
    (folder := tmp_path / "fonts").mkdir()
    font = open_font(canvases[0].client, folder, default)
    for step, pen in enumerate(shuffled_pens(canvases, 300, seed=default)):
        pen.set({X.GCFont: font})
        request, size = pen.choose([poly_text, image_text]), pen.number(1, 2)
        request(pen, size, default)
        pen.canvas.check(f"step {step}, {request.__name__} of {8 * size} bits with {pen}")
