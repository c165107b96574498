"""What viewers are shown."""

import contextlib
import random

import numpy as np
import pytest
from Xlib import X

from harness import Op, wait_for
from harness.desktop import Command, Dialog, User
from harness.viewer import RAW
from monitor.picky_viewer import HEXTILE, RGB, Format, PickyViewer

WIDTH, HEIGHT = 331, 250

FORMATS = [
    RGB,
    Format(32, True, (255, 255, 255), (16, 8, 0)),
    Format(32, False, (1023, 1023, 1023), (20, 10, 0)),
    Format(16, False, (31, 63, 31), (11, 5, 0)),
    Format(16, True, (31, 31, 31), (0, 5, 10)),
    Format(8, False, (7, 7, 3), (0, 3, 6)),
]


def test_every_format_and_encoding_shows_the_same_screen(new_server):
    server = new_server(screen="651x490x24").start()
    user, client = User(server), server.client()
    noise = np.random.default_rng(1).integers(0, 1 << 24, (50, 70))
    client.put_pixels(client.root, client.create_gc(client.root), 5, 7, noise)
    client.sync()
    user.choose(Command.Starter)
    user.await_dialog(Dialog.Starter)
    client.sync()
    screen = user.viewer.screen()
    assert (screen[7:57, 5:75] == noise).all()
    for pixel_format in FORMATS:
        for encoding in RAW, HEXTILE:
            with contextlib.closing(PickyViewer(server, encoding, pixel_format)) as viewer:
                assert (viewer.screen() == pixel_format.pixels_for(screen)).all(), (pixel_format, encoding)


class Scribbler:
    """Changes the screen in one random way at a time, and never its last rows, where it counts the changes."""

    def __init__(self, client):
        self.client, self.random = client, random.Random(client.depth)
        self.window = client.create_window(10, 10, 280, 190, {X.CWBackPixel: client.white}, border=2)
        self.child = client.create_window(40, 40, 60, 50, {X.CWBackPixel: client.black}, self.window, border=3)
        self.popup = client.create_window(200, 100, 50, 40, {X.CWBackPixel: 3})
        self.counter = client.create_window(0, HEIGHT - 1, WIDTH, 1, {X.CWBackPixel: client.black})
        self.gc, self.white = (client.create_gc(self.window, {X.GCForeground: client.white}) for _ in range(2))
        self.tile = client.create_pixmap(7, 5)
        client.put_pixels(self.tile, self.gc, 0, 0, self.noise(7, 5))
        client.change_gc(self.gc, {X.GCTile: self.tile, X.GCGraphicsExposures: 0})

    def noise(self, width, height):
        return [[self.random.getrandbits(self.client.depth) for _ in range(width)] for _ in range(height)]

    def change(self, step):
        client, window, gc, pick = self.client, self.window, self.gc, self.random.choice
        x, y, x2, y2, x3, y3 = (self.random.randrange(-20, limit) for limit in (280, 170) * 3)
        size = self.random.randrange(1, 90), self.random.randrange(1, 40)
        pen = {
            X.GCForeground: self.random.getrandbits(client.depth),
            X.GCBackground: self.random.getrandbits(client.depth),
            X.GCFunction: pick([X.GXcopy, X.GXxor]),
            X.GCLineWidth: pick([0, 0, 7]),
            X.GCLineStyle: pick([X.LineSolid, X.LineDoubleDash]),
            X.GCFillStyle: pick([X.FillSolid, X.FillSolid, X.FillTiled]),
        }
        client.change_gc(gc, pen)
        ways = [
            lambda: client.fill(window, gc, (x, y, *size), (x2, y2, 3, 3)),
            lambda: client.send(Op.PolyPoint, "II4h", window, gc, x, y, x2, y2),
            lambda: client.send(Op.PolyLine, "II6h", window, gc, x, y, x2, y2, x3, y3),
            lambda: client.send(Op.PolySegment, "II8h", window, gc, x, y, x2, y, x3, y2, x3, y3),
            lambda: client.send(Op.PolyRectangle, "IIhhHH", window, gc, x, y, *size),
            lambda: client.send(Op.FillPoly, "II4x6h", window, gc, x, y, x2, y2, x3, y3),
            lambda: client.send(Op.PolyArc, "IIhhHHhh", window, gc, x, y, *size, 100 * x2, pick([9000, 23040])),
            lambda: client.send(Op.PolyFillArc, "IIhhHHhh", window, gc, x, y, *size, 100 * x2, pick([9000, 23040])),
            lambda: client.send(Op.ImageText8, "IIhh", window, gc, x, y, data=5, tail=b"Wg_|y"),
            lambda: client.send(Op.PolyText8, "IIhh", window, gc, x, y, tail=b"\5\0Wg_|y"),
            lambda: client.put_pixels(window, gc, x, y, self.noise(*size)),
            lambda: client.send(Op.CopyArea, "III4hHH", pick([window, self.tile]), window, gc, 2, 1, x, y, *size),
            lambda: client.send(Op.CopyPlane, "III4hHHI", window, window, gc, x2, y2, x, y, *size, 1),
            lambda: client.send(Op.ClearArea, "IhhHH", window, x, y, *size),
            lambda: client.configure(pick([self.child, self.popup]), {X.CWX: x, X.CWY: y}),
            lambda: client.configure(pick([self.child, self.popup]), {X.CWWidth: size[0], X.CWHeight: size[1]}),
        ]
        ways[step % len(ways)]()
        client.fill(self.counter, self.white, (step, 0, 1, 1))
        client.sync()


def follow(viewer, step):
    """Takes nothing but incremental updates, until they have brought the step's mark."""
    while (screen := viewer.screen(incremental=True))[-1, step] != 0xFFFFFF:
        pass
    return screen


@pytest.mark.parametrize("depth", [24, 8, 4])
def test_incremental_updates_miss_no_change_at_any_pace(new_server, depth):
    server = new_server(screen=f"{WIDTH}x{HEIGHT}x{depth}").start()
    scribbler, witness, eager = Scribbler(server.client()), server.viewer(), server.viewer()
    with contextlib.closing(PickyViewer(server, HEXTILE)) as tardy:
        for step in range(192):
            scribbler.change(step)
            assert (follow(eager, step) == (screen := witness.screen())).all(), step
            if step % 23 == 0:
                assert (follow(tardy, step) == screen).all(), step


def test_only_what_changed_is_sent_and_a_palette_change_is_a_change(new_server):
    server = new_server(screen="640x480x8").start()
    client, viewer = server.client(), server.viewer()
    (cell,) = client.call(Op.AllocColorCells, "IHH", client.colormap, 1, 0).unpack("I", 32)
    gc = client.create_gc(client.root, {X.GCForeground: cell})
    client.sync()
    viewer.screen()
    client.fill(client.root, gc, (300, 200, 10, 10))
    viewer.request_update(incremental=True)
    assert 100 <= viewer.read_update() <= 320
    for red in 0x12, 0xEF:
        client.send(Op.StoreColors, "IIHHHBx", client.colormap, cell, 0x101 * red, 0, 0, 7)
        wait_for(lambda: viewer.screen(incremental=True)[205, 305] == red, "the new colour")


def test_the_bell_and_the_pointer_shape_reach_every_viewer(server):
    user, other = User(server), server.viewer()
    user.choose(Command.Starter)
    place = user.await_dialog(Dialog.Starter)
    user.viewer.move(*place(2, 2))
    other.wait_until(lambda _: other.cursor["hot"] == (1, 1), "the arrow")
    server.client().send(Op.Bell)
    for viewer in user.viewer, other:
        viewer.wait_until(lambda _: viewer.bells == 1, "the bell")
