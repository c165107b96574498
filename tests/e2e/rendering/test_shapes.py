"""Lines, arcs and clips that the display layer hands on, drawn on a window and read back."""

import random

import numpy as np
import pytest
from Xlib import X

from harness import Op

SIDE, FULL_TURN = 200, 360 * 64
ROWS, COLUMNS = np.mgrid[:SIDE, :SIDE]
LAYOUTS = {Op.PolyLine: "hh", Op.PolySegment: "4h", Op.PolyRectangle: "hhHH", Op.PolyArc: "hhHHhh"}


class Sheet:
    def __init__(self, client):
        self.client = client
        self.id = client.create_window(50, 50, SIDE, SIDE, {X.CWBackPixel: 0, X.CWEventMask: X.ExposureMask})
        client.wait_event(X.Expose)
        tile = client.create_pixmap(3, 3)
        client.fill(tile, client.create_gc(tile, {X.GCForeground: 1}), (0, 0, 3, 3))
        self.tiled = {X.GCFillStyle: X.FillTiled, X.GCTile: tile}

    def pen(self, width, style=X.LineSolid, cap=X.CapButt, join=X.JoinMiter, function=X.GXcopy, dash=4, more=None):
        values = {X.GCLineWidth: width, X.GCLineStyle: style, X.GCCapStyle: cap, X.GCJoinStyle: join}
        values |= {X.GCFunction: function, X.GCDashList: dash, X.GCForeground: 1, X.GCBackground: 2}
        return self.client.create_gc(self.id, values | (more or {}))

    def send(self, opcode, gc, items):
        tail = b"".join(self.client.pack(LAYOUTS[opcode], *item) for item in items)
        self.client.send(opcode, "II", self.id, gc, tail=tail)

    def read(self):
        return self.client.get_pixels(self.id, 0, 0, SIDE, SIDE)

    def clear(self):
        self.client.send(Op.ClearArea, "IhhHH", self.id, 0, 0, 0, 0)

    def picture(self, opcode, gc, items):
        self.clear()
        self.send(opcode, gc, items)
        return self.read()


@pytest.fixture
def sheet(server):
    return Sheet(server.client())


def boxes(*rectangles):
    picture = np.zeros((SIDE, SIDE), int)
    for x, y, width, height in rectangles:
        picture[y : y + height, x : x + width] = 1
    return picture


def assert_shows(picture, depth, slack, what):
    """`depth` is how far inside the shape each pixel lies. Those within `slack` of its outline may go either way."""
    assert picture[depth > slack].all() and not picture[depth < -slack].any(), what


def test_lines_cover_the_pixels_that_the_protocol_names(sheet):
    level, outline = [(10, 10), (20, 10)], boxes((8, 8, 24, 4), (8, 12, 4, 16), (28, 12, 4, 16), (8, 28, 24, 4))
    thin = boxes((0, 0, 1, 1), (1, 1, 2, 1), (3, 2, 2, 1))
    for opcode, gc, items, expected in [
        (Op.PolyLine, sheet.pen(4), level, boxes((10, 8, 10, 4))),
        (Op.PolyLine, sheet.pen(4, cap=X.CapProjecting), level, boxes((8, 8, 14, 4))),
        (Op.PolySegment, sheet.pen(4), [(10, 10, 20, 10), (40, 9, 40, 3)], boxes((10, 8, 10, 4), (38, 3, 4, 6))),
        (Op.PolyRectangle, sheet.pen(4, function=X.GXxor), [(10, 10, 20, 20)], outline),
        (Op.PolyLine, sheet.pen(0, more=sheet.tiled), [(0, 0), (4, 2)], thin),
        (Op.PolyLine, sheet.pen(0, more=sheet.tiled), [(4, 2), (0, 0)], thin),
    ]:
        assert np.array_equal(sheet.picture(opcode, gc, items), expected), items


def test_xor_draws_what_copy_draws_and_a_second_drawing_erases_it(sheet):
    chance = random.Random(1)
    for style in (X.LineSolid, X.LineOnOffDash):
        for cap in (X.CapButt, X.CapRound, X.CapProjecting):
            for join in (X.JoinMiter, X.JoinRound, X.JoinBevel):
                path = [(chance.randrange(SIDE), chance.randrange(SIDE)) for _ in range(chance.choice([3, 5, 60]))]
                chain = [(20, 30, 150, 100, 0, 5760), (45, -70, 100, 100, 17280, -chance.randint(1000, 9000))]
                width = chance.choice([3, 8, 25, 40])
                copy, xor = (sheet.pen(width, style, cap, join, f, 9, sheet.tiled) for f in (X.GXcopy, X.GXxor))
                for opcode, items in [(Op.PolyLine, path), (Op.PolyArc, chain)]:
                    expected = sheet.picture(opcode, copy, items)
                    assert expected.any()
                    assert np.array_equal(sheet.picture(opcode, xor, items), expected), (opcode, style, cap, join)
                    sheet.send(opcode, xor, items)
                    assert not sheet.read().any()


@pytest.mark.parametrize("cap", [X.CapRound, X.CapProjecting])
def test_the_edge_of_a_wide_line_shows_every_dash_that_reaches_it(sheet, cap):
    chance = random.Random(cap)
    for width, dash in [(20, 2), (20, 30), (90, 25), (400, 60), (3000, 130), (60000, 255), (60000, 3)]:
        angle, length = chance.uniform(0, 6.28), chance.choice([700, 4000])
        direction, normal = np.array([np.cos(angle), np.sin(angle)]), np.array([np.sin(angle), -np.cos(angle)])
        start, end = (np.round(SIDE / 2 + normal * width / 2 + way * direction * length / 2) for way in (-1, 1))
        length = np.hypot(*(end - start))
        (dx, dy), x, y = (end - start) / length, COLUMNS - start[0], ROWS - start[1]
        along, across = x * dx + y * dy, abs(x * dy - y * dx)
        past_dash = np.maximum(abs((along + dash / 2) % (2 * dash) - dash) - dash / 2, 0)
        depth = width / 2 - (np.hypot if cap == X.CapRound else np.maximum)(past_dash, across)
        gc = sheet.pen(width, X.LineOnOffDash, cap, dash=dash)
        picture = sheet.picture(Op.PolySegment, gc, [[int(value) for value in (*start, *end)]])
        assert_shows(picture, depth, 0.05, (width, dash))


def test_a_wide_arcs_round_cap_is_half_a_disc(sheet):
    for width in (30, 41, 150, 3000, 60000):
        # The arc starts at its circle's top and runs rightward, so that the cap bulges to the left.
        x = max(width // 2, 50) + 50
        arc = x - 32000, 100, 64000, 64000, 5760, -64
        picture = sheet.picture(Op.PolyArc, sheet.pen(width, cap=X.CapRound, more=sheet.tiled), [arc])
        depth = width / 2 - np.hypot(COLUMNS - x, ROWS - 100)
        assert_shows(picture[:, :x], depth[:, :x], 0.02, width)


def test_clips_of_ten_thousand_boxes_and_of_the_largest_size_work(sheet):
    bars = [bar for at in range(0, SIDE, 2) for bar in ((at, 0, 1, SIDE), (0, at, SIDE, 1))]
    for rectangles, ordering in [(bars, X.Unsorted), ([(0, 0, 65535, 65535)], X.YXBanded)]:
        gc, tail = sheet.pen(0), b"".join(sheet.client.pack("hhHH", *rectangle) for rectangle in rectangles)
        sheet.client.send(Op.SetClipRectangles, "Ihh", gc, 0, 0, data=ordering, tail=tail)
        sheet.clear()
        sheet.client.fill(sheet.id, gc, (0, 0, SIDE, SIDE))
        assert np.array_equal(sheet.read(), boxes(*rectangles))


def test_clip_rectangles_out_of_their_declared_order_are_refused_near_the_planes_edge(sheet):
    gc = sheet.pen(0)
    for ordering in (X.YSorted, X.YXSorted, X.YXBanded):
        tail = b"".join(sheet.client.pack("hhHH", *box) for box in [(0, 30000, 10, 5000), (0, 0, 10, 10)])
        sheet.client.send(Op.SetClipRectangles, "Ihh", gc, 0, 0, data=ordering, tail=tail)
        assert [error.code for error in sheet.client.errors()] == [X.BadMatch], ordering


def test_the_largest_clip_keeps_its_size_when_its_origin_moves(sheet):
    gc = sheet.pen(0)
    whole = sheet.client.pack("hhHH", 0, 0, 65535, 65535)
    sheet.client.send(Op.SetClipRectangles, "Ihh", gc, 0, 0, data=X.YXBanded, tail=whole)
    for origin in (0, -32700):
        sheet.client.change_gc(gc, {X.GCClipXOrigin: origin, X.GCClipYOrigin: origin})
        sheet.clear()
        sheet.client.fill(sheet.id, gc, (0, 0, SIDE, SIDE))
        reach = min(SIDE, 32767 + origin)
        assert np.array_equal(sheet.read(), boxes((0, 0, reach, reach))), origin


def test_hostile_drawing_ends_and_leaves_a_bystander_served(server, sheet):
    bystander = server.client()
    huge_arcs = [(-32000, 100 + i % 50, 65535, 65535, 0, FULL_TURN) for i in range(2700)]
    grazing = [(-32000, -32400 + i % 50, 32000, -32380) for i in range(200)]
    zigzag = [(i % 2 * 65535 - 32768, i * 13 - 20000) for i in range(3000)]
    for opcode, gc, items in [
        (Op.PolyArc, sheet.pen(65535, X.LineOnOffDash, X.CapRound, dash=1), huge_arcs),
        (Op.PolyArc, sheet.pen(65535, X.LineDoubleDash, function=X.GXxor, dash=1), huge_arcs[:9]),
        (Op.PolySegment, sheet.pen(65000, X.LineOnOffDash, X.CapRound, dash=1), grazing),
        (Op.PolySegment, sheet.pen(65000, X.LineOnOffDash, X.CapProjecting, dash=1), grazing[:50]),
        (Op.PolyLine, sheet.pen(65535, X.LineOnOffDash, X.CapRound, function=X.GXxor, dash=1), zigzag),
        (Op.PolyLine, sheet.pen(3, X.LineOnOffDash, function=X.GXxor, dash=1), [(0, 0), (199, 150)] * 21),
        (Op.PolyArc, sheet.pen(5, more=sheet.tiled), [(50, 50, width, 1, 100, 20000) for width in range(1, 41)]),
        (Op.PolyArc, sheet.pen(763, more=sheet.tiled), [(50, -1000, 1, 2786, 10, 23000)]),
        (Op.PolyArc, sheet.pen(10, more=sheet.tiled), [(50, 50, 8, 9, 0, FULL_TURN)]),
    ]:
        sheet.clear()
        sheet.send(opcode, gc, items)
        bystander.sync()
        assert sheet.read().any(), items[0]

    sheet.clear()
    tail = b"".join(sheet.client.pack("hh", *point) for point in zigzag)
    sheet.client.send(Op.FillPoly, "IIBB2x", sheet.id, sheet.pen(0, more=sheet.tiled), X.Complex, 0, tail=tail)
    bystander.sync()
    assert 0.3 < sheet.read().mean() < 0.7
