"""Cursors as a viewer gets them."""

import numpy as np
from Xlib import X

from drawing.sample_font import METRICS, bitmap, open_font
from harness import Op, wait_for

SIZE = 32
BLACK_ON_WHITE = 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF
# Foreground and background, each as red, green and blue.
COLOURS = [(0xFFFF, 0, 0, 0, 0, 0x8000), (0x1234, 0x5678, 0x9ABC, 0xFEDC, 0xBA98, 0x7654), (0, 0xFFFF, 0, 0, 0xFFFF, 0)]


def square(bits, x=0, y=0):
    """At the system's cursor size."""
    return np.pad(bits, ((y, SIZE), (x, SIZE)))[:SIZE, :SIZE] != 0


def rgb(red, green, blue):
    """As a viewer gets it, red in the low byte."""
    return red >> 8 | green & 0xFF00 | (blue >> 8) << 16


def await_cursor(viewer, hot, source, mask, colours=BLACK_ON_WHITE):
    pixels = np.where(source, rgb(*colours[:3]), rgb(*colours[3:]))[mask]

    def is_shown():
        viewer.screen()
        cursor = viewer.cursor
        if not cursor or cursor["hot"] != hot or not np.array_equal(cursor["mask"], mask):
            return False
        return np.array_equal(cursor["pixels"][mask], pixels)

    wait_for(is_shown, f"the cursor with its hot spot at {hot} in {colours}")


def create_cursor(client, source, mask, hot, colours=BLACK_ON_WHITE):
    cursor, planes = client.new_id(), [client.create_pixmap(*source.shape[::-1], 1) for _ in range(2)]
    for plane, bits in zip(planes, (source, mask)):
        client.put_pixels(plane, client.create_gc(plane), 0, 0, bits, 1)
    client.send(Op.CreateCursor, "III6HHH", cursor, *planes, *colours, *hot)
    return cursor


def test_each_window_shows_its_own_cursor_which_is_never_part_of_the_picture(any_display):
    client, viewer, random = any_display.client(), any_display.viewer(), np.random.default_rng(1)
    assert client.call(Op.QueryBestSize, "IHH", client.root, 99, 5, data=X.CursorShape).unpack("HH", 8) == (SIZE, SIZE)
    cases = [(0, (3, 9), *random.integers(0, 2, (2, 11, 13))), (99, (20, 1), *random.integers(0, 2, (2, 40, 45)))]
    for x, hot, source, mask in cases:
        cursor = create_cursor(client, source, mask, hot)
        client.create_window(x, 0, 99, 99, {X.CWBackPixel: 1, X.CWCursor: cursor})
        client.send(Op.FreeCursor, "I", cursor)
    client.sync()
    for x, hot, source, mask in cases * 2:
        viewer.move(x + 50, 50)
        await_cursor(viewer, hot, square(source), square(mask))

    client.send(Op.FreeCursor, "I", create_cursor(client, source, mask, (0, 0)))
    assert np.all(client.get_pixels(client.root, 0, 0, 198, 99) == 1)
    viewer.screen()
    assert viewer.cursor["hot"] == hot, "freeing another cursor leaves this one"


def test_a_larger_cursor_shows_the_part_that_holds_its_hot_spot(server):
    client, viewer, random = server.client(), server.viewer(), np.random.default_rng(3)
    source, mask = random.integers(0, 2, (2, 64, 64))
    window = client.create_window(0, 0, 99, 99)
    viewer.move(50, 50)
    # By hot spot, the corner of the part shown.
    for hot, corner in [((3, 31), (0, 0)), ((50, 40), (19, 9)), ((63, 2), (32, 0)), ((64, 64), (32, 32))]:
        cursor = create_cursor(client, source, mask, hot)
        client.change_window(window, {X.CWCursor: cursor})
        client.send(Op.FreeCursor, "I", cursor)
        client.sync()
        (x, y), part = corner, np.s_[corner[1] : corner[1] + SIZE, corner[0] : corner[0] + SIZE]
        shown = min(hot[0] - x, SIZE - 1), min(hot[1] - y, SIZE - 1)
        await_cursor(viewer, shown, source[part] != 0, mask[part] != 0)


def test_a_glyph_cursor_has_its_hot_spot_at_the_glyphs_origin(server, tmp_path):
    client, viewer = server.client(), server.viewer()
    font, window = open_font(client, tmp_path, default=0x41), client.create_window(0, 0, 99, 99)
    viewer.move(50, 50)
    cases = (0x41, 0x42, (2, 7)), (0x43, 0x45, (0, 9)), (0x243, 0x241, (1, 6)), (0x41, 0x42, (2, 7))
    for (source, mask, hot), colours in zip(cases, [BLACK_ON_WHITE] + COLOURS):

        def plane(code):
            _, _, height, left, bottom = METRICS[code]
            return square(np.pad(bitmap(code), ((9 + hot[1] - bottom - height, 0), (hot[0] + left, 0)))[9:])

        cursor = client.new_id()
        client.send(Op.CreateGlyphCursor, "IIIHH6H", cursor, font, font, source, mask, *colours)
        client.change_window(window, {X.CWCursor: cursor})
        client.sync()
        await_cursor(viewer, hot, plane(source), plane(mask), colours)


def test_a_larger_glyph_cursor_shows_the_part_that_holds_its_origin(server, tmp_path):
    """A glyph of 64 by 64 whose origin is 50 from its left edge and 44 from its top."""
    client, viewer = server.client(), server.viewer()
    ink = np.random.default_rng(4).integers(0, 2, (64, 64)) != 0
    lines = ["STARTFONT 2.1", "FONT large", "SIZE 64 75 75", "FONTBOUNDINGBOX 64 64 -50 -20", "STARTPROPERTIES 2"]
    lines += ["FONT_ASCENT 44", "FONT_DESCENT 20", "ENDPROPERTIES", "CHARS 1", "STARTCHAR big", "ENCODING 65"]
    lines += ["SWIDTH 500 0", "DWIDTH 64 0", "BBX 64 64 -50 -20", "BITMAP"]
    lines += [np.packbits(row).tobytes().hex() for row in ink]
    (tmp_path / "large.bdf").write_text("\n".join([*lines, "ENDCHAR", "ENDFONT", ""]))
    path = bytes(tmp_path)
    client.send(Op.SetFontPath, "H2x", 1, tail=bytes([len(path)]) + path)
    font, cursor = client.open_font("large"), client.new_id()
    client.send(Op.CreateGlyphCursor, "IIIHH6H", cursor, font, font, 65, 65, *BLACK_ON_WHITE)
    client.create_window(0, 0, 99, 99, {X.CWCursor: cursor})
    client.sync()
    viewer.move(50, 50)
    part = ink[13 : 13 + SIZE, 19 : 19 + SIZE]
    await_cursor(viewer, (31, 31), part, part)


def test_a_cursor_shows_its_colours_and_new_ones_at_once(any_display):
    client, viewer, random = any_display.client(), any_display.viewer(), np.random.default_rng(2)
    source, mask = random.integers(0, 2, (2, 20, 17))
    shown, hidden = (create_cursor(client, source, mask, (5, 6), colours) for colours in COLOURS[:2])
    client.create_window(0, 0, 99, 99, {X.CWCursor: shown})
    client.create_window(99, 0, 99, 99, {X.CWCursor: hidden})
    viewer.move(50, 50)
    await_cursor(viewer, (5, 6), square(source), square(mask), COLOURS[0])
    for colours in COLOURS[1:] + [BLACK_ON_WHITE]:
        client.send(Op.RecolorCursor, "I6H", shown, *colours)
        client.send(Op.RecolorCursor, "I6H", hidden, *colours[::-1])
        await_cursor(viewer, (5, 6), square(source), square(mask), colours)
    viewer.move(150, 50)
    await_cursor(viewer, (5, 6), square(source), square(mask), BLACK_ON_WHITE[::-1])
