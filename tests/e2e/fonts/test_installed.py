"""The fonts installed in Windows, under X names."""

import numpy as np
from Xlib import X

from fonts.font_client import BACKGROUND, BASELINE, INK, PAPER, PEN_X, FontClient
from harness import Op


def check_text_fills_its_measured_box(fonts, font):
    text = b"Hn1"
    wide = b"".join(bytes([0, code]) for code in text)
    ascent, descent, width = fonts.client.call(Op.QueryTextExtents, "I", font, data=1, tail=wide).unpack("hh4xi", 8)
    pixels = fonts.draw(font, Op.ImageText8, text)
    box = np.zeros(pixels.shape, bool)
    box[max(BASELINE - ascent, 0) : BASELINE + descent, PEN_X : PEN_X + width] = True
    assert set(pixels[box]) == {INK, BACKGROUND} and PAPER in pixels and BACKGROUND not in pixels[~box]
    assert np.array_equal(fonts.draw(font, Op.PolyText8, text) == INK, pixels == INK)


def with_sizes(name, pixels, points):
    fields = name.split("-")
    fields[7:11], fields[12] = [pixels, points, "*", "*"], "*"
    return "-".join(fields)


def test_raster_fonts_come_in_the_sizes_that_they_have(start):
    fonts = FontClient(start(GDIRaster=1))
    listed = fonts.infos()
    assert listed and [name for name, _ in listed] == fonts.names("-ms windows raster-*")
    for name, info in listed:
        assert info.ascent + info.descent == int(name.split("-")[7])
        font = fonts.open(name)
        assert fonts.query(font)[0] == info
        check_text_fills_its_measured_box(fonts, font)
    assert fonts.try_open(with_sizes(listed[0][0], "99", "*")) == X.BadName


def test_truetype_fonts_come_in_any_size(start):
    fonts = FontClient(start(TrueType=1))
    scalable = fonts.names()
    assert scalable and all(name.startswith("-ms windows truetype-") and "-0-0-0-0-" in name for name in scalable)
    assert fonts.infos() == []
    for name in scalable:
        font = fonts.open(with_sizes(name, "18", "*"))
        info, _ = fonts.query(font)
        assert abs(info.ascent + info.descent - 18) <= 1
        made = fonts.text_property(info, "FONT").lower()
        assert made.split("-")[:5] == name.split("-")[:5] and made in fonts.names()
        check_text_fills_its_measured_box(fonts, font)

    info, _ = fonts.query(fonts.open(with_sizes(scalable[0], "*", "240")))
    assert info.properties[fonts.client.intern("POINT_SIZE")] == 240
    for size in "0", "1", "32767", "99999999999":
        fonts.draw(fonts.open(with_sizes(scalable[0], size, size)), Op.ImageText8, b"W@")


def test_their_properties_outlast_a_server_reset(start):
    server = start(GDIRaster=1, hold=False)
    names = []
    for new_atoms in [], ["ONE", "TWO"]:
        fonts = FontClient(server)
        for name in new_atoms:
            fonts.client.intern(name)
        names.append(fonts.name_of("-ms windows raster-*"))
        fonts.client.leave()
    assert names[0] == names[1] and names[0].startswith("-MS Windows Raster-")
