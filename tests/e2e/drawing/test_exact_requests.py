"""Every request whose pixels the protocol fixes, against the model, and the screen against GetImage."""

import numpy as np
from Xlib import X

from drawing.exact_requests import REQUESTS
from drawing.model import HEIGHT, WIDTH, Canvas, picture, shuffled_pens
from harness import Op


def test_a_mix_of_requests_draws_what_the_protocol_says(canvases):
    for step, pen in enumerate(shuffled_pens(canvases, 1500, seed=canvases[0].depth)):
        request = pen.choose(REQUESTS)
        request(pen, canvases)
        pen.canvas.check(f"step {step}, {request.__name__} with {pen}")
    for canvas in canvases:
        canvas.check("drawing on the others")


def colour_table(client):
    """Gives every free cell a colour of its own, and answers what each pixel should look like."""
    if client.depth == 8:
        for nth in range(236):
            client.call(Op.AllocColor, "IHHH2x", client.colormap, nth << 8, 0x4000, 0xFF00 - (nth << 8))
    count = 1 << client.depth
    reply = client.call(Op.QueryColors, f"I{count}I", client.colormap, *range(count))
    return (np.reshape(reply.unpack(f"{4 * count}H", 32), (count, 4))[:, :3] >> 8) @ [1, 1 << 8, 1 << 16]


def test_the_viewer_is_sent_every_change_and_nothing_outside_the_window_changes(any_display):
    client, viewer = any_display.client(), any_display.viewer()
    table = colour_table(client) if client.depth < 24 else None
    canvas = Canvas.window(client, 30, 21)
    seen = expected = viewer.screen()
    for pen in shuffled_pens([canvas], 100, seed=1):
        pen.choose(REQUESTS)(pen, [canvas])
        expected = expected.copy()
        expected[canvas.on_screen] = canvas.read() if table is None else table[canvas.read()]
        while not np.array_equal(seen, expected):
            seen = viewer.screen(incremental=True)


def test_get_image_gives_the_planes_asked_for_in_both_formats(canvases):
    x, y, width, height = 3, 2, 37, 11
    for canvas in canvases[1::2]:
        client, pixels = canvas.client, np.random.default_rng(2).integers(0, canvas.planes + 1, (HEIGHT, WIDTH))
        client.put_pixels(canvas.id, client.create_gc(canvas.id), 0, 0, pixels, canvas.depth)
        pixels = pixels[y : y + height, x : x + width]
        for mask in (0xFFFFFFFF, 0x01800F, 0x06, 0):
            planes = [pixels >> plane & 1 for plane in reversed(range(canvas.depth)) if mask >> plane & 1]
            planar = b"".join(np.packbits(np.pad(plane, ((0, 0), (0, -width % 32)))).tobytes() for plane in planes)
            whole = {
                24: (pixels & mask).astype(">u4").tobytes(),
                1: planar or bytes(8 * height),
            }.get(canvas.depth, np.pad(pixels & mask, ((0, 0), (0, -width % 4))).astype(np.uint8).tobytes())
            for kind, expected in ((X.XYPixmap, planar), (X.ZPixmap, whole)):
                reply = client.call(Op.GetImage, "IhhHHI", canvas.id, x, y, width, height, mask, data=kind)
                assert reply.tail == expected, (canvas.depth, mask, kind)


def test_slanted_thin_lines_have_the_same_pixels_whichever_way_they_are_drawn(server):
    client = server.client()
    tile = client.create_pixmap(3, 3)
    client.fill(tile, client.create_gc(tile, {X.GCForeground: 1}), (0, 0, 3, 3))
    segments = np.random.default_rng(3).integers(-40, 100, (60, 4))
    ways = [{}, {X.GCFillStyle: X.FillTiled, X.GCTile: tile}, {X.GCLineStyle: X.LineDoubleDash}]
    pictures = []
    for way in ways:
        canvas = Canvas.pixmap(client, client.depth)
        gc = client.create_gc(canvas.id, {X.GCFunction: X.GXxor, X.GCForeground: 1, X.GCBackground: 1, **way})
        client.send(Op.SetDashes, "IHH", gc, 0, 3, tail=bytes([1, 2, 3]))
        client.send(Op.PolySegment, f"II{segments.size}h", canvas.id, gc, *segments.flat)
        pictures.append(picture(canvas.read()))
    assert "#" in pictures[0] and pictures[0] == pictures[1] == pictures[2]
