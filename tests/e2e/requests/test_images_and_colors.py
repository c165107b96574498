"""Images, graphics contexts, colormaps and cursors."""

import numpy as np
import pytest
from Xlib import X

from harness import Op
from harness.events import decode, heard

ALL = X.DoRed | X.DoGreen | X.DoBlue


def alloc_color(client, colormap, *rgb):
    return client.call(Op.AllocColor, "I3H", colormap, *rgb).unpack("I", 16)[0]


def alloc_cells(client, colormap, colors, planes):
    """The pixels, then the masks."""
    return client.call(Op.AllocColorCells, "IHH", colormap, colors, planes, data=1).unpack(f"{colors + planes}I", 32)


def store(client, colormap, pixel, *rgb):
    client.send(Op.StoreColors, "II3HBx", colormap, pixel, *rgb, ALL)


def color_of(client, colormap, pixel):
    return client.call(Op.QueryColors, "II", colormap, pixel).unpack("3H", 32)


@pytest.mark.parametrize("depth", [24, 8])
def test_an_image_reads_back_in_bands_and_by_planes(new_server, order, depth):
    client = new_server(screen=f"320x240x{depth}").start().client(order)
    picture = np.random.default_rng(depth).integers(0, 1 << depth, (150, 201))
    pixmap = client.create_pixmap(205, 160)
    client.put_pixels(pixmap, client.create_gc(pixmap), 3, 5, picture)
    assert (client.get_pixels(pixmap, 3, 5, 201, 150) == picture).all()
    reply = client.call(Op.GetImage, "IhhHHI", pixmap, 3, 5, 201, 150, 0x40000085, data=X.XYPixmap)
    planes = np.unpackbits(np.frombuffer(reply.tail, np.uint8)).reshape(3, 150, -1)[:, :, :201]
    assert (planes == [picture >> bit & 1 for bit in (7, 2, 0)]).all()
    for size in [(0, 9), (9, 0)]:
        assert client.call(Op.GetImage, "IhhHHI", pixmap, 0, 0, *size, 1, data=X.ZPixmap).tail == b""


def test_the_default_tile_has_the_first_foreground(server):
    client = server.client()
    pixmap = client.create_pixmap(20, 20)
    gc = client.create_gc(pixmap, {X.GCForeground: 7})
    client.change_gc(gc, {X.GCForeground: 8, X.GCFillStyle: X.FillTiled})
    copy = client.create_gc(pixmap)
    client.send(Op.CopyGC, "III", gc, copy, X.GCTile | X.GCFillStyle)
    client.send(Op.FreeGC, "I", gc)
    client.fill(pixmap, copy, (0, 0, 20, 20))
    assert (client.get_pixels(pixmap, 0, 0, 20, 20) == 7).all()


def test_a_copy_reports_what_it_could_not_supply(server, order):
    client = server.client(order)
    source, target = client.create_pixmap(10, 10), client.create_pixmap(30, 30)
    gc = client.create_gc(target)
    for width in (10, 14):
        client.copy_area(source, target, gc, (0, 0), (5, 6), (width, 10))
    assert list(map(decode, client.events())) == [
        (X.NoExpose, 0, target, 0, Op.CopyArea),
        (X.GraphicsExpose, 0, target, 15, 6, 4, 10, 0, 0, Op.CopyArea),
    ]


def test_a_named_color_on_a_true_color_screen(server, order):
    client = server.client(order)
    reply = client.call(Op.AllocNamedColor, "IH2x", client.colormap, 5, tail=b"S now")
    assert reply.unpack("I3H", 8) == (0xFAFAFF, 0xFFFF, 0xFAFA, 0xFAFA)
    assert color_of(client, client.colormap, 0xFAFAFF) == reply.unpack("3H", 18)
    for _ in range(2):
        client.send(Op.FreeColors, "III", client.colormap, 0, 0xFAFAFF)
    assert [error.code for error in client.errors()] == [X.BadAccess]


@pytest.mark.parametrize("depth", [24, 8, 4])
def test_full_intensity_is_all_ones_however_it_is_asked_for(new_server, order, depth):
    """An 8-bit value v stands for v x 257, so white is 0xFFFF by value and by name, and it is the screen's own white
    pixel. A value between two that the screen shows comes back as the lower one."""
    client = new_server(screen=f"320x240x{depth}").start().client(order)
    white = (0xFFFF,) * 3
    assert client.call(Op.AllocColor, "I3H2x", client.colormap, *white).unpack("3H2xI", 8) == (*white, client.white)
    assert color_of(client, client.colormap, client.white) == white
    lookup = client.call(Op.LookupColor, "IH2x", client.colormap, 5, tail=b"white")
    assert lookup.unpack("6H", 8) == white * 2
    named = client.call(Op.AllocNamedColor, "IH2x", client.colormap, 5, tail=b"White")
    assert named.unpack("I6H", 8) == (client.white, *white * 2)

    *shown, pixel = client.call(Op.AllocColor, "I3H2x", client.colormap, 0x1234, 0x56FF, 0x9A00).unpack("3H2xI", 8)
    assert color_of(client, client.colormap, pixel) == tuple(shown)
    if depth == 4:
        assert all(value % 0x101 == 0 for value in shown), shown
    else:
        assert shown == [0x1212, 0x5656, 0x9A9A]


def test_writable_cells_are_their_clients_until_it_closes(palette_server, order):
    owner, guest = palette_server.client(), palette_server.client(order)
    colormap, pixmap = owner.create_colormap(), guest.create_pixmap(1, 1)
    owner.sync()
    assert alloc_cells(guest, colormap, 4, 2) == (12, 16, 20, 24, 1, 2)
    store(guest, colormap, 17, 0x1100, 0x2200, 0x3300)
    assert color_of(guest, colormap, 17) == (0x1100, 0x2200, 0x3300)
    owner.send(Op.FreeColors, "III", colormap, 0, 17)
    store(owner, colormap, 0, 1, 2, 3)
    assert [error.code for error in owner.errors()] == [X.BadAccess, X.BadAccess]
    owner.send(Op.KillClient, "I", pixmap)
    assert alloc_cells(owner, colormap, 4, 2) == (12, 16, 20, 24, 1, 2)


def test_planes_share_the_values_of_the_other_primaries(palette_server, order):
    client = palette_server.client(order)
    reply = client.call(Op.AllocColorPlanes, "I4H", client.colormap, 1, 1, 1, 0, data=True)
    red, green, blue, base = reply.unpack("3I8xI", 12)
    assert (red, green, blue) == (1, 2, 0)
    store(client, client.colormap, base, 0x1000, 0x2000, 0x3000)
    store(client, client.colormap, base | 3, 0x4000, 0x5000, 0x6000)
    assert color_of(client, client.colormap, base | red) == (0x4000, 0x2000, 0x6000)


def test_a_full_map_shares_equal_colors_only_until_its_cells_move_out(palette_server):
    client = palette_server.client()
    first, second = client.create_colormap(), client.new_id()
    pixel = alloc_color(client, first, 0x1200, 0x3400, 0x5600)
    color = color_of(client, first, pixel)
    alloc_cells(client, first, 235, 0)
    assert alloc_color(client, first, 0x1200, 0x3400, 0x5600) == pixel
    client.send(Op.AllocColor, "I3H", first, 0x2200, 0x3400, 0x5600)
    assert [error.code for error in client.errors()] == [X.BadAlloc]
    client.send(Op.CopyColormapAndFree, "II", second, first)
    assert color_of(client, second, pixel) == color
    assert len(alloc_cells(client, first, 236, 0)) == 236


def test_windows_hear_what_becomes_of_their_colormap(palette_server):
    client = palette_server.client()
    window, colormap = client.create_window(0, 0, 9, 9, {X.CWEventMask: X.ColormapChangeMask}), client.create_colormap()
    client.change_window(window, {X.CWColormap: colormap})
    client.send(Op.InstallColormap, "I", colormap)
    assert client.call(Op.ListInstalledColormaps, "I", window).unpack("H22xI", 8) == (1, colormap)
    client.send(Op.FreeColormap, "I", colormap)
    assert heard(client, "colormap", "new") == [(X.ColormapNotify, colormap, 1), (X.ColormapNotify, X.NONE, 1)]
    assert client.call(Op.ListInstalledColormaps, "I", window).unpack("H22xI", 8) == (1, client.colormap)


def test_a_large_cursor_is_cut_around_its_hot_spot(server, order):
    client, viewer = server.client(order), server.viewer()
    source, mask = np.random.default_rng(1).integers(0, 2, (2, 40, 40))
    bitmaps, cursor = [client.create_pixmap(40, 40, 1) for _ in range(2)], client.new_id()
    for bitmap, bits in zip(bitmaps, (source, mask)):
        client.put_pixels(bitmap, client.create_gc(bitmap), 0, 0, bits, 1)
    client.send(Op.CreateCursor, "III6HHH", cursor, *bitmaps, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 36, 36)
    client.create_window(0, 0, 100, 100, {X.CWCursor: cursor})
    client.send(Op.FreeCursor, "I", cursor)
    client.sync()
    viewer.move(50, 50)
    # The part shown ends on the hot spot's column and row, so the hot spot is where the pointer is.
    viewer.wait_until(lambda _: viewer.cursor and viewer.cursor["hot"] == (31, 31), "the cursor")
    shown = mask[5:37, 5:37] == 1
    assert (viewer.cursor["mask"] == shown).all()
    assert (viewer.cursor["pixels"] == np.where(source[5:37, 5:37], 0, 0xFFFFFF))[shown].all()
