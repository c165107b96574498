"""Sizes at the ends of their ranges, and the supply of GDI handles."""

import numpy as np
from Xlib import X

from drawing.exact_requests import REQUESTS
from drawing.model import HEIGHT, WIDTH, Canvas, box, shuffled_pens
from harness import Op

COORDINATES = [-32768, -32767, -1, 0, 1, 30, 32766, 32767]
LENGTHS = [0, 1, 2, 40, 32767, 32768, 65535]
HANDLES = 1 << 16


def test_shapes_of_extreme_size_neither_overflow_nor_stall(canvases):
    for pen in shuffled_pens(canvases, 250, seed=canvases[0].depth):

        def some(choices, count):
            return [pen.choose(choices) for _ in range(count)]

        line = {X.GCLineStyle: pen.number(0, 2), X.GCCapStyle: pen.number(0, 3), X.GCJoinStyle: pen.number(0, 2)}
        pen.set({**line, X.GCLineWidth: pen.choose([0, 0, *LENGTHS])})
        for opcode in (Op.PolyPoint, Op.PolyLine, Op.PolySegment):
            pen.send(opcode, "8h", *some(COORDINATES, 8), data=pen.number(0, 1))
        pen.send(Op.FillPoly, "BB2x8h", pen.number(0, 2), pen.number(0, 1), *some(COORDINATES, 8))
        for opcode in (Op.PolyRectangle, Op.PolyFillRectangle):
            pen.send(opcode, "hhHH", *some(COORDINATES, 2), *some(LENGTHS, 2))
        if pen[X.GCLineWidth] > 40:  # Each of a wider arc's thousands of dashes can reach the drawable, and is drawn.
            pen.set({X.GCLineStyle: X.LineSolid})
        for opcode in (Op.PolyArc, Op.PolyFillArc):
            pen.send(opcode, "hhHHhh", *some(COORDINATES, 2), *some(LENGTHS, 2), *some(COORDINATES, 2))
        pen.send(Op.PolyText8, "hhBb2s", *some(COORDINATES, 2), 2, -128, b"ab")
        pen.send(Op.ImageText8, "hh255s", *some(COORDINATES, 2), b"W" * 255, data=255)
        pen.client.put_pixels(pen.canvas.id, pen.id, *some(COORDINATES, 2), [[1, 0, 1]] * 3, pen.canvas.depth)
        area = pen.canvas.id, pen.canvas.id, pen.id, *some(COORDINATES, 4), *some(LENGTHS, 2)
        pen.client.send(Op.CopyArea, "IIIhhhhHH", *area)
        pen.client.send(Op.CopyPlane, "IIIhhhhHHI", *area, 1)
        pen.client.sync()


def test_a_huge_pixmap_is_refused_and_a_huge_clip_mask_works(server):
    client = server.client()
    for depth in (1, client.depth):
        client.create_pixmap(65535, 65535, depth)
    assert [error.code for error in client.errors()] == [X.BadAlloc] * 2

    squares = np.add.outer(np.arange(800) // 2, np.arange(800) // 2) % 2
    mask, pixmap = client.create_pixmap(800, 800, 1), client.create_pixmap(800, 800)
    client.put_pixels(mask, client.create_gc(mask), 0, 0, squares, 1)
    client.fill(pixmap, client.create_gc(pixmap, {X.GCForeground: 5, X.GCClipMask: mask}), (-9, -9, 65535, 65535))
    assert np.array_equal(client.get_pixels(pixmap, 0, 0, 800, 800), 5 * squares)


def take_every_handle(client):
    """Makes pixmaps until they are refused, and answers those that were not."""
    pixmaps = []
    while len(pixmaps) < HANDLES:
        batch = [client.create_pixmap(1, 1, 1) for _ in range(2000)]
        errors = client.errors()
        assert all(error.code == X.BadAlloc for error in errors)
        pixmaps += batch[: len(batch) - len(errors)]
        if errors:
            return pixmaps
    raise AssertionError("more pixmaps than handles")


def test_drawing_leaks_no_handles_and_goes_on_when_clients_have_taken_them_all(new_server):
    server = new_server(screen="640x480x8").start()
    observer = server.client()

    def draw_and_leave(seed):
        client = server.client()
        canvases = [Canvas.window(client, 0, 0), Canvas.pixmap(client, 8), Canvas.pixmap(client, 1)]
        for pen in shuffled_pens(canvases, 300, seed):
            pen.choose(REQUESTS)(pen, canvases)
            pen.send(Op.PolyText8, "hhBb2s", 9, 20, 2, 0, b"ab")
            client.create_colormap()
        client.sync()
        observer.send(Op.KillClient, "I", canvases[0].id)
        observer.sync()

    draw_and_leave(1)
    pixmaps = take_every_handle(observer)
    for pixmap in pixmaps[:2000]:
        observer.send(Op.FreePixmap, "I", pixmap)
    draw_and_leave(2)

    source, target = Canvas.pixmap(observer, 8), Canvas.pixmap(observer, 8)
    tile = observer.create_pixmap(8, 8)
    assert len(take_every_handle(observer)) == 2000 - 3

    # Each of these would like a brush of its own.
    observer.fill(tile, observer.create_gc(tile, {X.GCForeground: 9}), (0, 0, 8, 8))
    for _ in range(2000):
        gc = observer.create_gc(tile, {X.GCFillStyle: X.FillTiled, X.GCTile: tile})
        observer.fill(source.id, gc, (3, 4, 20, 10))
    observer.copy_area(source.id, target.id, gc, (0, 0), (0, 0), (WIDTH, HEIGHT))
    assert np.array_equal(target.read(), 9 * box(3, 4, 20, 10))
