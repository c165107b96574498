"""Cursors as a viewer gets them."""

import numpy as np
from Xlib import X

from drawing.sample_font import METRICS, bitmap, open_font
from harness import Op, wait_for

SIZE = 32
BLACK_ON_WHITE = 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF


def square(bits, x=0, y=0):
    """At the system's cursor size."""
    return np.pad(bits, ((y, SIZE), (x, SIZE)))[:SIZE, :SIZE] != 0


def await_cursor(viewer, hot, source, mask):
    def is_shown():
        viewer.screen()
        cursor = viewer.cursor
        return cursor and cursor["hot"] == hot and np.array_equal(cursor["mask"], mask)

    wait_for(is_shown, f"the cursor with its hot spot at {hot}")
    assert np.array_equal(viewer.cursor["pixels"][mask], np.where(source, 0, 0xFFFFFF)[mask])


def create_cursor(client, source, mask, hot):
    cursor, planes = client.new_id(), [client.create_pixmap(*source.shape[::-1], 1) for _ in range(2)]
    for plane, bits in zip(planes, (source, mask)):
        client.put_pixels(plane, client.create_gc(plane), 0, 0, bits, 1)
    client.send(Op.CreateCursor, "III6HHH", cursor, *planes, *BLACK_ON_WHITE, *hot)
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


def test_a_glyph_cursor_has_its_hot_spot_at_the_glyphs_origin(server, tmp_path):
    client, viewer = server.client(), server.viewer()
    font, window = open_font(client, tmp_path, default=0x41), client.create_window(0, 0, 99, 99)
    viewer.move(50, 50)
    for source, mask, hot in ((0x41, 0x42, (2, 7)), (0x43, 0x45, (0, 9)), (0x243, 0x241, (1, 6))):

        def plane(code):
            _, _, height, left, bottom = METRICS[code]
            return square(np.pad(bitmap(code), ((9 + hot[1] - bottom - height, 0), (hot[0] + left, 0)))[9:])

        cursor = client.new_id()
        client.send(Op.CreateGlyphCursor, "IIIHH6H", cursor, font, font, source, mask, *BLACK_ON_WHITE)
        client.change_window(window, {X.CWCursor: cursor})
        client.sync()
        await_cursor(viewer, hot, plane(source), plane(mask))
