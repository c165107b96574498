"""Every request whose pixels the protocol fixes, against the model, and the screen against GetImage."""

import itertools

import numpy as np
import pytest
from Xlib import X

from drawing import model
from drawing.exact_requests import REQUESTS, dashed_shapes, drawn_alone
from drawing.model import COLUMNS, HEIGHT, ROWS, WIDTH, Canvas, picture, shuffled_pens
from harness import Op


def test_a_mix_of_requests_draws_what_the_protocol_says(canvases):
    for step, pen in enumerate(shuffled_pens(canvases, 1500, seed=canvases[0].depth)):
        request = pen.choose(REQUESTS)
        request(pen, canvases)
        pen.canvas.check(f"step {step}, {request.__name__} with {pen}")
    for canvas in canvases:
        canvas.check("drawing on the others")


# Arcs at most a pixel across, flat ones, and larger ones to fill with every pattern, each drawn in these ways.
SMALL_ARCS = [(0, 0), (1, 1), (0, 7), (7, 0), (1, 8), (8, 1), (2, 2), (3, 1)]
ARCS = [(4, 5, *size, 30 * 64, angle) for size in SMALL_ARCS for angle in (360 * 64, 200 * 64, -100 * 64)]
ARCS += [(3, 2, 40, 40, 10 * 64, 250 * 64), (-5, 6, 52, 31, 100 * 64, -300 * 64), (9, 9, 33, 33, 0, 360 * 64)]
# Arcs of no extent, whose pixels' centres lie on the radial of their one end or not: only caps show.
ARCS += [(6, 7, 10, 10, angle, 0) for angle in (180 * 64, 90 * 64, -90 * 64, 30 * 64)] + [(6, 7, 0, 9, 90 * 64, 0)]
WAYS = ["chord", "pie slice", "butt", "round", "projecting", "on-off", "double"]


def test_small_flat_and_patterned_arcs_draw_what_the_protocol_says(canvases):
    """Filled arcs, and wide arcs of circles, against the model. The server picks the pixels of thin and of flat
    arcs, so those are held to what they draw through a plain GC with the same line."""
    for step, pen in enumerate(shuffled_pens(canvases, len(ARCS) * len(WAYS), seed=5)):
        arc, way = ARCS[step // len(WAYS)], WAYS[step % len(WAYS)]
        x, y, width, height, start, extent = arc
        pen.set({X.GCFillStyle: step // 3 % 4})

        def draw(drawable, gc):
            opcode = Op.PolyFillArc if way in WAYS[:2] else Op.PolyArc
            pen.client.send(opcode, "IIhhHHhh", drawable, gc, *arc)

        if way in WAYS[:2]:
            pen.set({X.GCArcMode: X.ArcChord if way == "chord" else X.ArcPieSlice})
            shape = model.filled_arc(*arc, pen[X.GCArcMode])
            assert np.array_equal(drawn_alone(pen, {X.GCArcMode: pen[X.GCArcMode]}, ([4], 0), draw), shape), arc
        elif way in WAYS[2:5]:
            cap = [X.CapButt, X.CapRound, X.CapProjecting][WAYS.index(way) - 2]
            pen.set({X.GCLineWidth: 1 + step % 6, X.GCLineStyle: X.LineSolid, X.GCCapStyle: cap})
            line = {part: pen[part] for part in (X.GCLineWidth, X.GCCapStyle)}
            shape = drawn_alone(pen, line, ([4], 0), draw)
            if width == height:
                assert np.array_equal(shape, model.circle_arc(x, y, width, start, extent, *line.values())), arc
        else:
            style = X.LineOnOffDash if way == "on-off" else X.LineDoubleDash
            pen.set({X.GCLineWidth: step % 3, X.GCLineStyle: style, X.GCCapStyle: X.CapButt})
            dashes = [1 + step % 4, 2], step % 5
            pen.client.send(Op.SetDashes, "IHH", pen.id, dashes[1], 2, tail=bytes(dashes[0]))
            even, odd = dashed_shapes(pen, dashes, draw)
            if style == X.LineDoubleDash:
                pen.fill_odd_dash(odd)
            shape = even
        draw(pen.canvas.id, pen.id)
        pen.fill(shape)
        pen.canvas.check(f"{way} {arc} with {pen}")


@pytest.mark.parametrize("fill", [X.FillSolid, X.FillTiled, X.FillOpaqueStippled])
@pytest.mark.parametrize("style", [X.LineSolid, X.LineOnOffDash, X.LineDoubleDash])
def test_a_thin_arc_with_cap_not_last_leaves_out_the_pixel_at_its_end(any_display, style, fill):
    """Only the end of the whole arc, not that of each dash. A single dash is on along all of these arcs. Every pixel
    of the patterns is ink, so that each pixel drawn shows."""
    client = any_display.client()
    canvas = Canvas.pixmap(client, client.depth)
    tile = client.create_pixmap(3, 3)
    client.put_pixels(tile, client.create_gc(tile), 0, 0, np.array([[1, 2, 3], [3, 1, 2], [2, 3, 3]]))
    stipple = client.create_pixmap(3, 3, 1)
    client.put_pixels(stipple, client.create_gc(stipple), 0, 0, np.array([[1, 0, 0], [0, 1, 1], [1, 0, 1]]), 1)
    values = {X.GCFunction: X.GXxor, X.GCForeground: 1, X.GCBackground: 2, X.GCLineStyle: style, X.GCFillStyle: fill}
    gc = client.create_gc(canvas.id, {**values, X.GCTile: tile, X.GCStipple: stipple, X.GCGraphicsExposures: 0})
    dashes = [3, 2] if style == X.LineDoubleDash else [255]
    client.send(Op.SetDashes, "IHH", gc, 1, len(dashes), tail=bytes(dashes))
    # By arc, the last pixel; a whole ellipse has none. The end of the third is nearest (24, 3), past its end radial.
    cases = [((5, 5, 40, 30, 0, 90 * 64), (25, 5)), ((5, 5, 40, 30, 45 * 64, -135 * 64), (25, 35))]
    cases += [((10, 3, 31, 40, 1000, 5000), (25, 3)), ((0, 0, 50, 40, 0, -360 * 64), None)]
    cases += [((3, 2, 54, 40, 0, 360 * 64), None), ((5, 4, 37, 29, 7000, 400 * 64), None)]
    # Flat arcs end where their path does, on the far side of their box too.
    cases += [((10, 10, 40, 0, 0, 90 * 64), (30, 10)), ((10, 4, 0, 30, 0, 90 * 64), (10, 4))]
    cases += [((10, 10, 40, 0, 180 * 64, 180 * 64), (50, 10)), ((10, 4, 0, 30, 90 * 64, 180 * 64), (10, 34))]
    for arc, last in cases:
        for cap in (X.CapButt, X.CapNotLast):
            client.change_gc(gc, {X.GCCapStyle: cap})
            client.send(Op.PolyArc, "IIhhHHhh", canvas.id, gc, *arc)
        changed = np.argwhere(canvas.read() != canvas.pixels)[:, ::-1].tolist()
        assert changed == ([list(last)] if last else []), arc
        canvas.pixels = canvas.read()


# A dash list, an offset that lands on one of its dashes' ends, and the list that starts there.
ROTATED_DASHES = [([3, 1, 2, 5], 4, [2, 5, 3, 1]), ([4, 4, 1, 3], 8, [1, 3, 4, 4]), ([7], 14, [7])]


def test_thin_dashed_arcs_follow_the_dash_list_and_its_offset(server):
    """Which pixels a thin arc has is the server's choice, but its dashes are as long as the list says, measured along
    the path, from the offset on."""
    client = server.client()
    bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})

    def drawn(arc, style, dashes, offset):
        gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCBackground: 1, X.GCLineStyle: style})
        client.send(Op.SetDashes, "IHH", gc, offset, len(dashes), tail=bytes(dashes))
        client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
        client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, *arc)
        client.send(Op.FreeGC, "I", gc)
        return client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0

    for arc in [(3, 2, 40, 40, 0, 360 * 64), (5, 4, 52, 31, 1000, 15000), (20, 3, 21, 40, 5000, -20000)]:
        for dashes, offset, rotated in ROTATED_DASHES:
            for style in (X.LineOnOffDash, X.LineDoubleDash):
                assert np.array_equal(drawn(arc, style, dashes, offset), drawn(arc, style, rotated, 0)), (arc, dashes)
    # Along a whole circle, in the order of the path, the dashes come round as often as its length allows.
    arc, size = (3, 2, 40, 40, 0, 360 * 64), 40
    for dashes in ([4], [6, 2], [3, 1, 2, 5]):
        path, even = drawn(arc, X.LineDoubleDash, dashes, 0), drawn(arc, X.LineOnOffDash, dashes, 0)
        rows, columns = np.nonzero(path)
        order = np.argsort(np.arctan2(rows - 22, columns - 23) % (2 * np.pi))
        inked = even[rows[order], columns[order]]
        starts = np.count_nonzero(inked & ~np.roll(inked, 1))
        expected = np.pi * size * len(dashes) / 2 / sum(dashes)
        assert abs(starts - expected) <= expected * 0.15, (dashes, starts, expected)


# Chains of circle arcs that meet at a cusp, at a right angle and in an S, about centres on whole pixels and on
# half pixels. The last runs back over the first, so that the chain closes on itself. In the next two, one arc's edge
# or centre settles a pixel that the other arc covers.
JOINED_ARCS = [
    [(5, 10, 20, 90 * 64, -90 * 64), (25, 10, 20, 180 * 64, -150 * 64)],
    [(5, 10, 20, 90 * 64, -90 * 64), (25, 12, 16, 180 * 64, 120 * 64)],
    [(4, 4, 24, 180 * 64, -180 * 64), (20, 16, 16, 90 * 64, 200 * 64)],
    [(3, 8, 21, 30 * 64, -30 * 64), (24, 12, 13, 180 * 64, -200 * 64)],
    [(9, 7, 35, 180 * 64, -180 * 64), (9, 7, 35, 0, 180 * 64)],
    [(8, 4, 24, 10711, 6569), (-4, 16, 24, 0, 90 * 64)],
    [(10, 10, 20, -90 * 64, 90 * 64), (25, 20, 10, 90 * 64, 90 * 64)],
]


# Chains of arcs of one circle, each with the width of a line as wide as the circle: the circle's centre lies on the
# outline of every join, and the join lies to its right or to its left.
JOINED_AS_WIDE = [([(10, 5, 12, 234, 4042), (10, 5, 12, 4276, -1275)], 12),
                  ([(10, 5, 4, 5013, 1999), (10, 5, 4, 7012, 3594)], 4),
                  ([(14, 33, 2, -270 * 64, 15 * 64), (14, 33, 2, -255 * 64, 15 * 64),
                    (14, 33, 2, -240 * 64, -2382)], 2)]


def test_wide_arcs_that_meet_are_joined_by_a_disc_with_join_round(server):
    client = server.client()
    canvas = Canvas.pixmap(client, client.depth)
    gc = client.create_gc(canvas.id, {X.GCFunction: X.GXxor, X.GCForeground: 1, X.GCGraphicsExposures: 0})
    cases = [(arcs, width) for arcs in JOINED_ARCS for width in (3, 4, 7, 10, 15)] + JOINED_AS_WIDE
    for arcs, width in cases:
        for cap in (X.CapButt, X.CapRound):
            client.change_gc(gc, {X.GCLineWidth: width, X.GCCapStyle: cap, X.GCJoinStyle: X.JoinRound})
            tail = b"".join(client.pack("hhHHhh", x, y, size, size, *angles) for x, y, size, *angles in arcs)
            client.send(Op.PolyArc, "II", canvas.id, gc, tail=tail)
            drawn = canvas.read() != canvas.pixels
            expected = model.joined_circle_arcs(arcs, width, cap)
            assert np.array_equal(drawn, expected), f"{arcs} {width} {cap}\n{picture(drawn ^ expected)}"
            client.send(Op.PolyArc, "II", canvas.id, gc, tail=tail)


# Wide arcs of circles with pixels' centres on their edges, found in the wild: lines wider than the circle, which reach
# past its centre and whose edges there run along an axis, round its top or through the centre itself; caps whose faces
# lie along a diagonal, and caps at twelfths of a turn; and arcs of no extent, of which only the caps show.
WIDE_TIES = [((13, 30, 2, 2, -5760, -17280), 5, X.CapButt), ((42, 2, 2, 2, 23040, -11077), 6, X.CapButt),
             ((31, 32, 2, 2, -17280, 17280), 4, X.CapButt), ((-1, 5, 4, 4, -23040, 10781), 7, X.CapButt),
             ((41, 11, 2, 2, -19497, -923), 2, X.CapRound), ((29, 16, 2, 2, 5397, 0), 2, X.CapRound),
             ((1, 8, 20, 20, 28800, -20160), 8, X.CapRound), ((4, 19, 6, 6, 14400, 0), 6, X.CapProjecting),
             ((5, -1, 37, 37, 14400, -17280), 7, X.CapProjecting), ((16, 6, 2, 2, 11520, 5462), 9, X.CapProjecting),
             ((49, 40, 10, 10, 11520, 0), 2, X.CapButt), ((4, 28, 2, 2, 2880, -2880), 6, X.CapRound),
             ((4, 28, 2, 2, 2880, 2880), 6, X.CapRound), ((2, 11, 2, 2, 8640, 0), 6, X.CapRound),
             ((4, 28, 4, 4, 7680, -1920), 4, X.CapRound), ((4, 12, 2, 2, 7680, -6651), 2, X.CapRound),
             ((10, 3, 4, 4, 1920, 1920), 4, X.CapProjecting), ((2, 18, 10, 10, 21120, 0), 8, X.CapProjecting),
             ((20, 15, 10, 10, 2880, 0), 30, X.CapProjecting), ((10, 10, 20, 20, 2880, 0), 16, X.CapProjecting)]


def test_wide_arcs_of_circles_hold_the_pixels_on_their_edges_that_the_rule_gives_them(server):
    """The cases above, then random ones whose angles are mostly multiples of 30 or 45 degrees, a fifth of no
    extent."""
    client = server.client()
    bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(3)
    cases = list(WIDE_TIES)
    for nth in range(1500):
        size, x, y = int(rng.integers(0, 40)), int(rng.integers(-5, 50)), int(rng.integers(-5, 40))
        on_lines = rng.integers(3, size=2) != 0
        steps = rng.choice([1920, 2880], size=2) * rng.integers(-11, 12, size=2)
        angles = [int(step) if on else int(rng.integers(-30000, 30000)) for on, step in zip(on_lines, steps)]
        angles[1] *= nth % 5 != 0
        cases.append(((x, y, size, size, *angles), int(rng.integers(1, 17)), int(rng.integers(1, 4))))
    for arc, width, cap in cases:
        gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCLineWidth: width, X.GCCapStyle: cap})
        client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
        client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, *arc)
        client.send(Op.FreeGC, "I", gc)
        drawn = client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0
        expected = model.circle_arc(*arc[:3], *arc[4:], width, cap)
        assert np.array_equal(drawn, expected), (arc, width, cap, picture(drawn ^ expected))


def test_the_dashes_of_a_wide_arc_in_one_colour_draw_the_solid_arc(server):
    """Double dashes whose two colours are one draw the arc's whole path, with its caps at its ends only, and none
    where the dashes of a whole turn meet; each dash settles the pixels on its own edges without taking back those of
    the others."""
    client = server.client()
    bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(5)
    for nth in range(600):
        size, line = int(rng.integers(1, 30)), int(rng.integers(1, 16))
        x, y, start, extent = (int(v) for v in (*rng.integers(-5, 35, 2), *rng.integers(-23040, 23040, 2)))
        # Whole turns, where the dashes meet again, and flat arcs, whose paths turn back on themselves.
        extent = int(rng.choice([-1, 1])) * int(rng.integers(23040, 30000)) if nth % 5 == 0 else extent
        arc = (x, y, size * (nth % 7 != 0), size, start, extent)
        values = {X.GCForeground: 1, X.GCBackground: 1, X.GCLineWidth: line, X.GCCapStyle: int(rng.integers(1, 4))}
        drawn = []
        for style in (X.LineSolid, X.LineDoubleDash):
            gc = client.create_gc(bitmap, {**values, X.GCLineStyle: style})
            dashes = bytes(rng.integers(1, 9, 2).tolist())
            client.send(Op.SetDashes, "IHH", gc, int(rng.integers(0, 40)), 2, tail=dashes)
            client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
            client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, *arc)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0)
        assert np.array_equal(*drawn), (arc, line, values[X.GCCapStyle], picture(drawn[0] ^ drawn[1]))


# Wide dashed arcs of circles with pixels' centres a few hundredths of a pixel or less from a dash end, found in the
# wild: by arc (x, y, size, angle1, angle2), line width, cap, dash list and offset. In the first, (34, 9) lies 11.987
# along the path, inside the dash from 8 to 12. Extents of more than a turn draw a turn.
CIRCLE_DASH_ENDS = [((2, 2, 36, 0, 5760), 3, X.CapButt, [4, 4], 0),
                    ((24, -4, 31, -15836, -14999), 15, X.CapButt, [2, 1], 11),
                    ((3, -10, 56, -22023, -23511), 7, X.CapButt, [7], 4),
                    ((-1, 9, 38, 19209, -19637), 7, X.CapButt, [5], 27),
                    ((4, 3, 37, 13290, -22565), 17, X.CapButt, [2, 6], 30),
                    ((-5, -5, 35, 7088, 19603), 15, X.CapRound, [10, 5, 4], 15),
                    ((-5, 21, 35, 11478, 27699), 11, X.CapRound, [9], 9),
                    ((17, 7, 36, -21479, 25447), 18, X.CapRound, [5], 20),
                    ((7, 5, 39, -6862, 25557), 8, X.CapProjecting, [1, 10, 2], 16),
                    ((-6, 0, 53, -1094, -10793), 8, X.CapProjecting, [9, 4, 7, 12], 27),
                    ((6, 6, 49, -16172, -24729), 17, X.CapProjecting, [6, 5, 9, 4], 19)]


def dashed_circles(seed, count):
    """The cases above, then random wide dashed arcs of circles, a quarter of them of more than a turn."""
    rng = np.random.default_rng(seed)
    cases = list(CIRCLE_DASH_ENDS)
    for _ in range(count):
        size, width = int(rng.integers(10, 61)), int(rng.integers(2, 21))
        x, y = int(rng.integers(-10, WIDTH - size + 10)), int(rng.integers(-10, HEIGHT - size + 10))
        angles = int(rng.integers(-23040, 23040)), int(rng.choice([-1, 1]) * rng.integers(1, 30000))
        dashes = [int(v) for v in rng.integers(1, 13, int(rng.integers(1, 5)))]
        cases.append(((x, y, size, *angles), width, int(rng.integers(1, 4)), dashes, int(rng.integers(0, 31))))
    return cases


def drawn_arc(client, arc, values, dashes):
    """The pixels that one arc sets on a clear pixmap, through a GC of `values` with a dash list and offset."""
    if not hasattr(client, "arc_scratch"):
        pixmap = client.create_pixmap(WIDTH, HEIGHT)
        client.arc_scratch = pixmap, client.create_gc(pixmap, {X.GCForeground: 0})
    pixmap, clear = client.arc_scratch
    gc = client.create_gc(pixmap, values)
    client.send(Op.SetDashes, "IHH", gc, dashes[1], len(dashes[0]), tail=bytes(dashes[0]))
    client.fill(pixmap, clear, (0, 0, WIDTH, HEIGHT))
    client.send(Op.PolyArc, "IIhhHHhh", pixmap, gc, *arc)
    client.send(Op.FreeGC, "I", gc)
    return client.get_pixels(pixmap, 0, 0, WIDTH, HEIGHT)


def test_wide_dashes_of_a_circle_end_where_the_length_of_its_path_runs_out(server):
    """Each on dash is the wide arc from where the path's true length reaches its start to where it reaches its end,
    at angles that need be no whole 64ths of a degree, with the cap at both ends: the cases above, then random ones.
    Those with a pixel's centre within 1e-6 of the face or the cap of a dash end inside the arc are left out, as the
    model cannot judge them; the ring's edges and the arc's own ends hold the pixels on them that the rule gives them,
    as a solid arc's do."""
    client = server.client()
    for nth, ((x, y, size, start, extent), width, cap, dashes, offset) in enumerate(dashed_circles(23, 300)):
        expected = model.dashed_circle_arc(x, y, size, start, extent, width, cap, dashes, offset)
        assert expected is not None or nth >= len(CIRCLE_DASH_ENDS)
        if expected is None:
            continue
        values = {X.GCForeground: 1, X.GCLineWidth: width, X.GCCapStyle: cap, X.GCLineStyle: X.LineOnOffDash}
        drawn = drawn_arc(client, (x, y, size, size, start, extent), values, (dashes, offset)) != 0
        case = (x, y, size, start, extent), width, cap, dashes, offset
        assert np.array_equal(drawn, expected), (case, picture(drawn ^ expected))


def test_wide_double_dashes_of_a_circle_take_turns_in_two_colours(server):
    """The even dashes in the foreground and the odd ones in the background, meeting with butt ends, and the caps at
    the arc's ends only: the cases above, then random ones, but for those where a pixel could take either colour."""
    client = server.client()
    values = {X.GCForeground: 1, X.GCBackground: 2, X.GCLineStyle: X.LineDoubleDash}
    for (x, y, size, start, extent), width, cap, dashes, offset in dashed_circles(29, 300):
        expected = model.dashed_circle_arc(x, y, size, start, extent, width, cap, dashes, offset, double=True)
        if expected is None:
            continue
        line = {**values, X.GCLineWidth: width, X.GCCapStyle: cap}
        drawn = drawn_arc(client, (x, y, size, size, start, extent), line, (dashes, offset))
        expected = np.where(expected[0], 1, np.where(expected[1], 2, 0))
        case = (x, y, size, start, extent), width, cap, dashes, offset
        assert np.array_equal(drawn, expected), (case, picture(drawn != expected))


def test_wide_dashes_of_an_ellipse_end_where_the_length_of_its_path_runs_out(server):
    """With butt caps, each pixel whose centre lies well within half the line's width of the path is drawn where the
    foot of its normal lies well inside an on dash, measured along the path, and is left where all such feet lie
    well inside gaps or outside the arc; those within 0.002 of a pixel of a dash end or the ring's edges are
    not judged. Random ellipses, some of more than a turn."""
    client = server.client()
    rng = np.random.default_rng(31)
    for _ in range(100):
        width, height = int(rng.integers(10, 61)), int(rng.integers(10, 46))
        height += height == width
        x, y = int(rng.integers(-5, WIDTH - width + 5)), int(rng.integers(-5, HEIGHT - height + 5))
        angles = int(rng.integers(-23040, 23040)), int(rng.choice([-1, 1]) * rng.integers(1, 30000))
        dashes, offset = [int(v) for v in rng.integers(1, 13, int(rng.integers(1, 5)))], int(rng.integers(0, 31))
        line = int(rng.integers(2, 21))
        must, must_not = model.ellipse_dash_verdicts(x, y, width, height, *angles, line, dashes, offset)
        values = {X.GCForeground: 1, X.GCLineWidth: line, X.GCLineStyle: X.LineOnOffDash}
        drawn = drawn_arc(client, (x, y, width, height, *angles), values, (dashes, offset)) != 0
        wrong = must & ~drawn | must_not & drawn
        assert not wrong.any(), ((x, y, width, height, *angles), line, dashes, offset, picture(wrong))


def test_the_dashes_of_a_large_arc_fall_alike_however_little_of_it_is_in_sight(server):
    """Dashes out of sight are stepped over whole: chains of large dashed arcs that pass through a small bitmap draw
    there what they draw in the same corner of one that holds much more of them."""
    client = server.client()
    rng = np.random.default_rng(37)
    small, large = (client.create_pixmap(side, side, 1) for side in (WIDTH, 1200))
    clear = {bitmap: client.create_gc(bitmap, {X.GCForeground: 0}) for bitmap in (small, large)}
    for nth in range(60):
        width = int(rng.integers(100, 2000))
        height = width if nth % 2 else int(rng.integers(100, 2000))
        x, y = int(rng.integers(-width, WIDTH)), int(rng.integers(-height, HEIGHT))
        start = int(rng.integers(-23040, 23040))
        arcs = []
        for _ in range(int(rng.integers(1, 4))):
            extent = int(rng.integers(-30000, 30000))
            arcs += [x, y, width, height, start, extent]
            start = (start + int(np.clip(extent, -23040, 23040))) % 23040
        dashes, offset = [int(v) for v in rng.integers(1, 20, int(rng.integers(1, 5)))], int(rng.integers(0, 40))
        values = {X.GCForeground: 1, X.GCLineWidth: int(rng.integers(0, 30)), X.GCCapStyle: int(rng.integers(0, 4)),
                  X.GCJoinStyle: int(rng.integers(0, 3)), X.GCLineStyle: X.LineOnOffDash}
        drawn = []
        for bitmap in small, large:
            gc = client.create_gc(bitmap, values)
            client.send(Op.SetDashes, "IHH", gc, offset, len(dashes), tail=bytes(dashes))
            client.fill(bitmap, clear[bitmap], (0, 0, WIDTH, HEIGHT))
            client.send(Op.PolyArc, f"II{len(arcs)}h", bitmap, gc, *arcs)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT))
        assert np.array_equal(*drawn), (arcs, values, dashes, offset, picture(drawn[0] != drawn[1]))


# Wide lines along the slopes of whole right triangles, whose lengths are whole, so that pixels' centres lie on their
# sides, the faces of projecting caps, bevels, dash ends and the outlines of round caps centred on them; and round
# joins beside segments shorter than half the line's width. Found in the wild: path, width, cap, join, and the dash
# list, offset and style.
WHOLE_SLOPES = [(3, 4), (4, 3), (5, 12), (12, 5), (8, 15), (15, 8), (1, 0), (0, 1)]
WHOLE_SLOPE_TIES = [([(44, 38), (56, 22)], 6, X.CapProjecting, X.JoinMiter, None),
                    ([(46, 36), (55, 24)], 28, X.CapProjecting, X.JoinMiter, None),
                    ([(17, 21), (22, 33), (52, 17)], 24, X.CapButt, X.JoinBevel, None),
                    ([(41, 34), (29, 25), (29, 28)], 12, X.CapButt, X.JoinRound, None),
                    ([(54, 35), (18, 20)], 2, X.CapRound, X.JoinMiter, ([4, 2], 11, X.LineOnOffDash)),
                    ([(45, 45), (29, 33)], 22, X.CapRound, X.JoinMiter, ([4, 5], 6, X.LineOnOffDash)),
                    ([(47, 28), (59, 44)], 28, X.CapButt, X.JoinMiter, ([3, 7], 7, X.LineOnOffDash))]


def test_wide_lines_along_whole_slopes_hold_the_pixels_on_their_edges_that_the_rule_gives_them(server):
    """The cases above, then random solid paths of one to three segments and random dashed segments, on-off and
    double (whose odd dashes are drawn in 0 here), with every cap and join."""
    client = server.client()
    rng = np.random.default_rng(7)
    cases = list(WHOLE_SLOPE_TIES)
    while len(cases) < 1200:
        dashed = len(cases) % 2 == 0
        points = [tuple(int(v) for v in rng.integers(5, 55, 2))]
        for _ in range(1 if dashed else int(rng.integers(1, 4))):
            run = np.multiply(WHOLE_SLOPES[rng.integers(len(WHOLE_SLOPES))], rng.choice([-1, 1], 2))
            points.append(tuple(int(v) for v in points[-1] + run * rng.integers(1, 4)))
        if len(set(points)) < len(points):
            continue
        style = (rng.integers(1, 12, 2).tolist(), int(rng.integers(0, 20)), int(rng.integers(1, 3)))
        cases.append((points, int(rng.integers(1, 25)), int(rng.integers(1, 4)), int(rng.integers(0, 3)),
                      style if dashed else None))
    for points, width, cap, join, dashes in cases:
        if dashes is None:
            expected = model.wide_path(points, width, cap, join)
        else:
            expected = model.dashed_band(*points, width, cap, *dashes[:2], dashes[2] == X.LineDoubleDash)
        if expected is None:
            continue
        values = {X.GCForeground: 1, X.GCBackground: 0, X.GCLineWidth: width, X.GCCapStyle: cap, X.GCJoinStyle: join}
        values[X.GCLineStyle] = dashes[2] if dashes else X.LineSolid
        drawn = drawn_path(client, points, values, dashes)
        assert np.array_equal(drawn, expected), (points, width, cap, join, dashes, picture(drawn ^ expected))


def drawn_path(client, points, values, dashes=None):
    """What a polyline sets on a clear bitmap, through a GC of `values` and perhaps a dash list and offset."""
    if not hasattr(client, "scratch"):
        bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
        client.scratch = bitmap, client.create_gc(bitmap, {X.GCForeground: 0})
    bitmap, clear = client.scratch
    gc = client.create_gc(bitmap, values)
    if dashes:
        client.send(Op.SetDashes, "IHH", gc, dashes[1], len(dashes[0]), tail=bytes(dashes[0]))
    client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
    client.send(Op.PolyLine, f"II{2 * len(points)}h", bitmap, gc, *np.ravel(points), data=X.CoordModeOrigin)
    client.send(Op.FreeGC, "I", gc)
    return client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0


def test_a_wide_path_double_dashed_in_one_colour_or_tiled_draws_the_solid_path(server):
    """Paths of whole slopes, some segments shorter than half the line's width, double-dashed in one colour, or tiled,
    against the solid path."""
    client = server.client()
    tile = client.create_pixmap(2, 2, 1)
    client.fill(tile, client.create_gc(tile, {X.GCForeground: 1}), (0, 0, 2, 2))
    rng = np.random.default_rng(17)
    cases = [([(20, 10), (28, 25), (25, 25)], 30, X.CapButt, X.JoinRound, [5], 0),
             ([(44, 39), (44, 34), (56, 43)], 13, X.CapButt, X.JoinRound, [10], 20),
             ([(46, 8), (6, 12), (31, 21), (33, 27)], 19, X.CapButt, X.JoinRound, [5, 8], 28),
             ([(25, 25), (26, 25), (38, 25)], 10, X.CapButt, X.JoinRound, [50], 0),
             ([(23, 20), (25, 20), (35, -4)], 32, X.CapButt, X.JoinRound, [11], 34),
             ([(55, 3), (14, 3), (10, 5), (55, 3)], 22, X.CapRound, X.JoinRound, [12, 11, 13, 2], 19)]
    while len(cases) < 400:
        points = [tuple(int(v) for v in rng.integers(10, 50, 2))]
        for _ in range(int(rng.integers(2, 4))):
            run = np.multiply(WHOLE_SLOPES[rng.integers(len(WHOLE_SLOPES))], rng.choice([-1, 1], 2))
            points.append(tuple(int(v) for v in points[-1] + run * rng.integers(1, 4)))
        if len(set(points)) == len(points):
            cases.append((points, int(rng.integers(1, 40)), int(rng.integers(1, 4)), int(rng.integers(0, 3)),
                          rng.integers(1, 15, int(rng.integers(1, 3))).tolist(), int(rng.integers(0, 30))))
    for points, width, cap, join, dashes, offset in cases:
        line = {X.GCForeground: 1, X.GCBackground: 1, X.GCTile: tile, X.GCLineWidth: width, X.GCCapStyle: cap,
                X.GCJoinStyle: join}
        solid = drawn_path(client, points, line)
        for fill in X.FillSolid, X.FillTiled:
            values = {**line, X.GCLineStyle: X.LineDoubleDash, X.GCFillStyle: fill}
            drawn = drawn_path(client, points, values, (dashes, offset))
            assert np.array_equal(drawn, solid), (points, width, cap, join, dashes, offset, picture(drawn ^ solid))


# Wide on-off dashed paths by points, width, cap, join, dashes and offset. The pattern runs on along the whole path,
# the part of a pixel that a segment of no whole length leaves carrying into the next.
DASHES_ACROSS_VERTICES = [([(37, 42), (22, 33), (43, 38)], 30, X.CapButt, X.JoinMiter, [10, 1], 13),
                          ([(59, 16), (51, 8), (20, 47)], 8, X.CapProjecting, X.JoinMiter, [11, 9], 25),
                          ([(0, 27), (25, 7), (38, 44), (59, 11)], 28, X.CapButt, X.JoinMiter, [10, 10], 22)]
# Dashes that end or start right on a vertex have their caps there.
DASHES_ACROSS_VERTICES += [([(27, 37), (31, 34), (35, 37)], 22, cap, X.JoinMiter, [5], 0)
                           for cap in (X.CapRound, X.CapProjecting)]
DASHES_ACROSS_VERTICES += [([(27, 30), (27, 27), (27, 24), (15, 29), (27, 34)], 2, X.CapProjecting, X.JoinBevel,
                            [6, 9, 4], 9),
                           ([(6, 1), (6, 22), (2, 2)], 15, X.CapProjecting, X.JoinMiter, [8, 10, 10], 7)]
# A dash that runs through a vertex so near a round cap or join that it covers little of it.
DASHES_ACROSS_VERTICES += [([(47, 33), (49, 33), (54, 45)], 16, X.CapRound, X.JoinBevel, [200], 0),
                           ([(51, 38), (43, 17), (45, 45)], 9, X.CapButt, X.JoinRound, [2, 3, 7], 7),
                           ([(40, 11), (18, 34), (42, 0)], 12, X.CapRound, X.JoinMiter, [10], 11)]
# A round cap whose centre lies a sum of two roots along the path, which cancel: (30, 25) lies on its outline, with the
# inside to its left, and is left out.
DASHES_ACROSS_VERTICES += [([(32, 27), (29, 28), (28, 31), (29, 35)], 12, X.CapRound, X.JoinRound, [13, 11, 12, 1], 18)]


def test_wide_dashes_along_a_path_are_solid_lines_joined_where_they_run_through_a_vertex(server):
    """Each on dash is a solid wide line from its start to its end, with the caps at both and the join at each vertex
    that it runs through, measured along the whole path: the cases above, then random open paths."""
    client = server.client()
    rng = np.random.default_rng(11)
    cases = list(DASHES_ACROSS_VERTICES)
    while len(cases) < 1000:
        points = [tuple(int(v) for v in rng.integers(0, 60, 2)) for _ in range(int(rng.integers(2, 5)))]
        if len(cases) % 2:  # Along whole slopes, where dashes end on pixels' centres.
            for _ in range(int(rng.integers(1, 4))):
                run = np.multiply(WHOLE_SLOPES[rng.integers(len(WHOLE_SLOPES))], rng.choice([-1, 1], 2))
                points.append(tuple(int(v) for v in points[-1] + run * rng.integers(1, 4)))
            points = points[-4:]
        dashes = [int(v) for v in rng.integers(1, 12, int(rng.integers(1, 4)))]
        if all(a != b for a, b in zip(points, points[1:])) and points[0] != points[-1]:
            cases.append((points, *(int(v) for v in (rng.integers(1, 31), rng.integers(1, 4), rng.integers(0, 3))),
                          dashes, int(rng.integers(0, 30))))
    for points, width, cap, join, dashes, offset in cases:
        expected = model.dashed_path(points, width, cap, join, dashes, offset)
        if expected is None:
            continue
        values = {X.GCForeground: 1, X.GCLineWidth: width, X.GCCapStyle: cap, X.GCJoinStyle: join}
        drawn = drawn_path(client, points, {**values, X.GCLineStyle: X.LineOnOffDash}, (dashes, offset))
        assert np.array_equal(drawn, expected), (points, width, cap, join, dashes, offset, picture(drawn ^ expected))


def test_wide_dashes_whose_projecting_caps_overlap_draw_each_pixel_once(server):
    """Under GXxor a line draws what it draws under GXcopy on a clear bitmap, however near its dashes come."""
    client = server.client()
    bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(17)
    cases = [((21, 40, 16, 28), 39, [8], 5)]
    for _ in range(60):
        dashes = [int(v) for v in rng.integers(1, 12, int(rng.integers(1, 4)))]
        cases.append((tuple(int(v) for v in rng.integers(0, 60, 4)), int(rng.integers(2, 40)), dashes,
                      int(rng.integers(0, 20))))
    for segment, width, dashes, offset in cases:
        drawn = []
        for function in (X.GXcopy, X.GXxor):
            values = {X.GCFunction: function, X.GCForeground: 1, X.GCLineWidth: width, X.GCCapStyle: X.CapProjecting}
            gc = client.create_gc(bitmap, {**values, X.GCLineStyle: X.LineOnOffDash})
            client.send(Op.SetDashes, "IHH", gc, offset, len(dashes), tail=bytes(dashes))
            client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
            client.send(Op.PolySegment, "IIhhhh", bitmap, gc, *segment)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0)
        assert np.array_equal(*drawn), (segment, width, dashes, offset, picture(drawn[0] ^ drawn[1]))


def test_double_dashes_in_two_colours_draw_each_pixel_once(server):
    """A wide line or a chain of arcs is one shape, whose pixels are drawn once, those that both kinds of dash reach in
    the even dashes' colour: under GXxor and GXor on a clear pixmap it draws what it draws under GXcopy. Random paths,
    and arcs alone or two in a chain, with every cap and join."""
    client = server.client()
    pixmap = client.create_pixmap(WIDTH, HEIGHT)
    clear = client.create_gc(pixmap, {X.GCForeground: 0})
    rng = np.random.default_rng(41)
    for nth in range(160):
        if nth % 2:
            points = [int(v) for v in rng.integers(5, WIDTH - 5, 2 * int(rng.integers(2, 5)))]
            request = Op.PolyLine, f"II{len(points)}h", points, X.CoordModeOrigin
        else:
            size = int(rng.integers(10, 50))
            height = size if nth % 4 else int(rng.integers(10, 50))
            arc = [*(int(v) for v in rng.integers(0, WIDTH - size, 2)), size, height]
            arc += [int(v) for v in rng.integers(-23040, 23040, 2)]
            if nth % 3 == 0:  # And back along the same ellipse.
                arc += [*arc[:4], (arc[4] + int(np.clip(arc[5], -23040, 23040))) % 23040, -arc[5]]
            request = Op.PolyArc, f"II{len(arc)}h", arc, 0
        dashes, offset = [int(v) for v in rng.integers(1, 12, int(rng.integers(1, 4)))], int(rng.integers(0, 30))
        values = {X.GCForeground: 1, X.GCBackground: 2, X.GCLineWidth: int(rng.integers(2, 20)),
                  X.GCCapStyle: int(rng.integers(1, 4)), X.GCJoinStyle: int(rng.integers(0, 3)),
                  X.GCLineStyle: X.LineDoubleDash}
        drawn = []
        for function in (X.GXcopy, X.GXxor, X.GXor):
            gc = client.create_gc(pixmap, {**values, X.GCFunction: function})
            client.send(Op.SetDashes, "IHH", gc, offset, len(dashes), tail=bytes(dashes))
            client.fill(pixmap, clear, (0, 0, WIDTH, HEIGHT))
            opcode, layout, coordinates, mode = request
            client.send(opcode, layout, pixmap, gc, *coordinates, data=mode)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(pixmap, 0, 0, WIDTH, HEIGHT))
        for over in drawn[1:]:
            assert np.array_equal(drawn[0], over), (request, values, dashes, offset, picture(drawn[0] != over))


def test_separate_arcs_of_one_request_draw_what_they_draw_in_requests_of_their_own(server):
    """Where arcs that do not meet cross, each draws the pixels there: random pairs, double-dashed in two colours
    under GXcopy, and thin and tiled under GXxor."""
    client = server.client()
    pixmap, tile = client.create_pixmap(WIDTH, HEIGHT), client.create_pixmap(4, 4)
    client.fill(tile, client.create_gc(tile, {X.GCForeground: 7}), (0, 0, 4, 4))
    clear = client.create_gc(pixmap, {X.GCForeground: 0})
    rng = np.random.default_rng(43)
    for nth in range(120):
        arcs = [[*(int(v) for v in rng.integers(0, 30, 2)), *(int(v) for v in rng.integers(10, 40, 2)),
                 *(int(v) for v in rng.integers(-23040, 23040, 2))] for _ in range(2)]
        if nth % 2:
            values = {X.GCForeground: 1, X.GCLineWidth: 0, X.GCFillStyle: X.FillTiled, X.GCTile: tile,
                      X.GCCapStyle: int(rng.integers(1, 3)), X.GCFunction: X.GXxor}
        else:
            values = {X.GCForeground: 1, X.GCBackground: 2, X.GCLineWidth: int(rng.integers(1, 10)),
                      X.GCLineStyle: X.LineDoubleDash, X.GCCapStyle: int(rng.integers(1, 4))}
        drawn = []
        for requests in ([arcs[0] + arcs[1]], arcs):
            gc = client.create_gc(pixmap, values)
            client.send(Op.SetDashes, "IHH", gc, 0, 1, tail=bytes([4]))
            client.fill(pixmap, clear, (0, 0, WIDTH, HEIGHT))
            for request in requests:
                client.send(Op.PolyArc, f"II{len(request)}h", pixmap, gc, *request)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(pixmap, 0, 0, WIDTH, HEIGHT))
        assert np.array_equal(*drawn), (arcs, values, picture(drawn[0] != drawn[1]))


def test_a_bevel_beside_a_segment_of_whole_length_holds_the_pixel_on_its_corner_as_the_rule_says(server):
    """Where one segment's length is whole, a pixel's centre can lie on the corner of its face, which the bevel's side
    runs through; the other's is not, so that side's direction is rounded, finely enough for the pixels near it. A
    closed path, whose closing join is the bevel, then random joins of a whole segment and any other."""
    client = server.client()
    closed = [(47, 36), (46, 36), (54, 42), (47, 36)]
    cases = [(closed, 52, model.wide_path(closed + closed[1:2], 52, X.CapButt, X.JoinBevel))]
    rng = np.random.default_rng(19)
    while len(cases) < 500:
        start = rng.integers(10, 50, 2)
        whole = start + np.multiply(WHOLE_SLOPES[rng.integers(len(WHOLE_SLOPES))], rng.choice([-1, 1], 2))
        points = [tuple(int(v) for v in point) for point in (start, whole, rng.integers(0, 60, 2))]
        width = int(rng.integers(10, 60))
        if len(set(points)) == 3:
            cases.append((points[:: int(rng.choice([-1, 1]))], width, None))
    for points, width, expected in cases:
        if expected is None:
            expected = model.wide_path(points, width, X.CapButt, X.JoinBevel)
        if expected is None:
            continue
        values = {X.GCForeground: 1, X.GCLineWidth: width, X.GCJoinStyle: X.JoinBevel}
        drawn = drawn_path(client, points, values)
        assert np.array_equal(drawn, expected), (points, width, picture(drawn ^ expected))


def test_the_sides_of_a_huge_wide_line_are_weighed_exactly(server):
    """Half the width times the length of these lines, in doubles, is the whole number at which the centre of (30, 23)
    lies from the sides, though the true value lies beyond it, so that the pixel is inside: solid, and double-dashed
    in one colour."""
    client = server.client()
    bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    width = 13981
    for style, (x1, y1, x2, y2) in itertools.product((X.LineSolid, X.LineDoubleDash),
                                                     ((-21512, -5795, 1306, 9234), (-1246, -9188, 21572, 5841))):
        values = {X.GCForeground: 1, X.GCBackground: 1, X.GCLineWidth: width, X.GCLineStyle: style}
        gc = client.create_gc(bitmap, values)
        client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
        client.send(Op.PolySegment, "IIhhhh", bitmap, gc, x1, y1, x2, y2)
        client.send(Op.FreeGC, "I", gc)
        drawn = client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0
        dx, dy = x2 - x1, y2 - y1
        across, along = (COLUMNS - x1) * dy - (ROWS - y1) * dx, (COLUMNS - x1) * dx + (ROWS - y1) * dy
        squared = dx * dx + dy * dy
        expected = (4 * across * across < width * width * squared) & (0 < along) & (along < squared)
        assert expected[23, 30] and np.array_equal(drawn, expected), picture(drawn ^ expected)


# Ellipses whose inner edge turns back on itself at a sharp end, or comes to a cusp just where a line of this width
# reaches the centre of its curvature, at the side or at the top: by box, line width and angles.
SHARP_ENDS = [((26, 11, 42, 6), 1, (11520, 23000)), ((20, 10, 32, 16), 8, (-8640, -21730)),
              ((20, 10, 6, 9), 4, (4974, 22065)), ((20, 10, 4, 8), 2, (-8640, 15998)),
              ((10, 4, 16, 32), 8, (-14646, 22858)), ((5, 20, 56, 4), 1, (-11028, 20510))]


def test_a_wide_arc_of_an_ellipse_draws_only_pixels_of_the_whole_ellipse(server):
    """With butt caps an arc is part of the whole ring, so it holds none of the pixels that the ring leaves out: not
    beside a sharp end, nor on a cusp of the inner edge, which the whole ring settles on its own road."""
    client = server.client()
    width, height = 100, 80
    bitmap = client.create_pixmap(width, height, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(9)
    cases = list(SHARP_ENDS)
    for nth in range(800):
        size = tuple(int(v) for v in rng.integers(1, 60, 2))
        start = int(rng.integers(-23040, 23040)) if nth % 2 else int(rng.integers(-8, 9)) * 2880
        extent = int(rng.integers(1, 23040)) if nth % 3 else int(rng.integers(22000, 23040))
        cases.append(((20, 10, *size), int(rng.integers(1, 12)), (start, extent * int(rng.choice([-1, 1])))))
    for box, line, angles in cases:
        gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCLineWidth: line})
        drawn = []
        for arc in (*box, 0, 360 * 64), (*box, *angles):
            client.fill(bitmap, clear, (0, 0, width, height))
            client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, *arc)
            drawn.append(client.get_pixels(bitmap, 0, 0, width, height) != 0)
        client.send(Op.FreeGC, "I", gc)
        whole, part = drawn
        assert not (part & ~whole).any(), (box, line, angles, picture(part & ~whole))


def test_a_closed_wide_path_double_dashed_in_one_colour_draws_the_solid_path(server):
    """A closed path has no ends: where its dashes meet again at the start they are joined, with no cap, whether or not
    the pattern comes round evenly there. Rectangles and closed polylines, every cap and join."""
    client = server.client()
    size = 120
    bitmap = client.create_pixmap(size, size, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(13)
    cases = [((53, 94, 42, 6), 8, X.CapProjecting, X.JoinRound, [11], 38)]
    for _ in range(400):
        box = tuple(int(v) for v in (*rng.integers(5, 60, 2), *rng.integers(1, 55, 2)))
        dashes = [int(v) for v in rng.integers(1, 12, int(rng.integers(1, 4)))]
        cases.append((box, *(int(v) for v in (rng.integers(1, 12), rng.integers(1, 4), rng.integers(0, 3))), dashes,
                      int(rng.integers(0, 40))))
    for nth, (box, line, cap, join, dashes, offset) in enumerate(cases):
        x, y, width, height = box
        drawn = []
        for style in (X.LineSolid, X.LineDoubleDash):
            values = {X.GCLineWidth: line, X.GCCapStyle: cap, X.GCJoinStyle: join, X.GCLineStyle: style}
            gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCBackground: 1, **values})
            client.send(Op.SetDashes, "IHH", gc, offset, len(dashes), tail=bytes(dashes))
            client.fill(bitmap, clear, (0, 0, size, size))
            if nth % 2:
                client.send(Op.PolyRectangle, "IIhhHH", bitmap, gc, *box)
            else:
                corners = [x, y, x + width, y, x + width, y + height, x, y + height, x, y]
                client.send(Op.PolyLine, "II" + "hh" * 5, bitmap, gc, *corners)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(bitmap, 0, 0, size, size) != 0)
        assert np.array_equal(*drawn), (box, line, cap, join, dashes, offset, picture(drawn[0] ^ drawn[1]))


def test_a_wide_arc_of_a_low_ellipse_drawn_in_two_pieces_draws_the_same(server):
    """Round the sharp ends of an ellipse one to three pixels high, a line far wider than that sweeps nearly a half
    disc; the two halves of an arc, each with butt caps, hold together what the arc holds."""
    client = server.client()
    size = 200
    bitmap = client.create_pixmap(size, size, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(17)
    cases = [((55, 20, 80, 2, 90 * 64, 180 * 64), 115), ((3, 154, 58, 1, 15891, -10700), 197)]
    for _ in range(300):
        box = (*(int(v) for v in rng.integers((0, 40), (100, 160))), int(rng.integers(2, 100)), int(rng.integers(1, 4)))
        angles = (int(rng.integers(-23040, 23040)), int(rng.choice([-1, 1])) * int(rng.integers(2, 23000)))
        cases.append(((*box, *angles), int(rng.integers(1, 200))))
    for arc, line in cases:
        gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCLineWidth: line, X.GCFunction: X.GXor})
        start, extent = arc[4:]
        drawn = []
        for pieces in [(start, extent)], [(start, extent // 2), (start + extent // 2, extent - extent // 2)]:
            client.fill(bitmap, clear, (0, 0, size, size))
            for first, sweep in pieces:
                client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, *arc[:4], (first + 23040) % 46080 - 23040, sweep)
            drawn.append(client.get_pixels(bitmap, 0, 0, size, size) != 0)
        client.send(Op.FreeGC, "I", gc)
        assert np.array_equal(*drawn), (arc, line, picture(drawn[0] ^ drawn[1]))


def test_a_whole_wide_ellipse_far_taller_than_wide_draws_its_lying_down_twin_turned(server):
    """Rows of an ellipse from 16 to thousands of times taller than wide, anywhere from its middle to its top, against
    the columns of its twin, whose rows are worked out as for any ellipse: the two agree but for a few pixels whose
    centres lie on an edge."""
    client = server.client()
    across, along = 100, 140
    shapes = [(across, along), (along, across)]
    pixmaps = [client.create_pixmap(*shape, 1) for shape in shapes]
    rng = np.random.default_rng(19)
    # By width, height, line width and how far up the rows in sight lie, as a part of the half height.
    cases = [(60, 65535, 13, 0), (49, 59399, 4, 0.8), (49, 59399, 4, 0.998), (43, 57604, 58, 0.55),
             (30, 20000, 10, 0.55), (80, 5112, 2, 0), (92, 5879, 2, 0)]
    for width, height, line, up in zip(*(rng.integers(*bounds, 60) for bounds in ((2, 90), (200, 65535), (1, 30))),
                                       rng.random(60)):
        cases.append((int(width), int(height), int(line), float(up)))
    # Far less tall, with the rows about the middle in sight.
    for width, times, line in zip(rng.integers(2, 90, 40), rng.uniform(16, 64, 40), rng.integers(1, 30, 40)):
        cases.append((int(width), int(width * times), int(line), 0))
    for width, height, line, up in cases:
        top = int(along // 2 - height / 2 * (1 - up))
        drawn = []
        for pixmap, shape, arc in zip(pixmaps, shapes, [(5, top, width, height), (top, 5, height, width)]):
            gc = client.create_gc(pixmap, {X.GCForeground: 1, X.GCLineWidth: line})
            client.fill(pixmap, client.create_gc(pixmap, {X.GCForeground: 0}), (0, 0, *shape))
            client.send(Op.PolyArc, "IIhhHHhh", pixmap, gc, *arc, 0, 360 * 64)
            client.send(Op.FreeGC, "I", gc)
            drawn.append(client.get_pixels(pixmap, 0, 0, *shape))
        tall, lying = (image != 0 for image in drawn)
        assert np.count_nonzero(tall ^ lying.T) <= 4, (width, height, line, picture(tall ^ lying.T))


def test_a_wide_quarter_of_an_ellipse_and_its_mirror_differ_only_where_an_edge_is_level(server):
    """The arc from 0 to 90 degrees and that from 0 to -90 are mirror images, but for the pixels whose centres lie on a
    level edge: along the axis where both start, and at the top or bottom of an edge. Lines of every width, those wider
    than the ellipse too, whose sweep reaches past its centre."""
    client = server.client()
    width, height, middle = 120, 100, 50
    bitmap = client.create_pixmap(width, height, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    rng = np.random.default_rng(7)
    for _ in range(300):
        size = [int(v) for v in rng.integers(2, 50, 2)]
        size[1] += size[1] % 2  # The centre lies on a row, so that the mirror takes rows onto rows.
        line, x, y = int(rng.integers(1, 30)), 30, middle - size[1] // 2
        gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCLineWidth: line})

        def quarter(start):
            client.fill(bitmap, clear, (0, 0, width, height))
            client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, x, y, *size, start, 90 * 64)
            return client.get_pixels(bitmap, 0, 0, width, height) != 0

        upper, lower = quarter(0), quarter(-90 * 64)
        client.send(Op.FreeGC, "I", gc)
        mirrored = np.vstack([np.zeros((1, width), bool), upper[:0:-1]])
        level = np.zeros_like(upper)
        level[middle, int(np.ceil(x + size[0] - line / 2)):] = True
        for reach in (size[1] / 2 + line / 2, size[1] / 2 - line / 2):
            if size[0] % 2 == 0 and reach == int(reach) and reach != 0:
                level[[middle - int(reach), middle + int(reach)], x + size[0] // 2] = True
        assert not ((mirrored ^ lower) & ~level).any(), (size, line, picture((mirrored ^ lower) & ~level))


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


def test_thin_dashes_fall_alike_whatever_fills_them(server):
    """A thin dashed path filled with a tile of the foreground's colour or a stipple of ones draws the pixels that it
    draws solid: segments, paths and rectangles, on-off and double, with dash lists and offsets of every kind."""
    client = server.client()
    tile, stipple = client.create_pixmap(3, 3), client.create_pixmap(5, 2, 1)
    client.fill(tile, client.create_gc(tile, {X.GCForeground: 1}), (0, 0, 3, 3))
    client.fill(stipple, client.create_gc(stipple, {X.GCForeground: 1}), (0, 0, 5, 2))
    fills = [{}, {X.GCFillStyle: X.FillTiled, X.GCTile: tile}, {X.GCFillStyle: X.FillStippled, X.GCStipple: stipple},
             {X.GCFillStyle: X.FillOpaqueStippled, X.GCStipple: stipple}]
    rng = np.random.default_rng(11)
    for nth in range(40):
        style = X.LineOnOffDash if nth % 2 else X.LineDoubleDash
        dashes, offset = rng.integers(1, 6, int(rng.integers(1, 4))).tolist(), int(rng.integers(0, 12))
        segments = rng.integers(-5, 65, (3, 4))
        path = rng.integers(0, 60, (4, 2))
        box = (*rng.integers(0, 30, 2).tolist(), *rng.integers(1, 30, 2).tolist())
        pictures = []
        for fill in fills:
            canvas = Canvas.pixmap(client, client.depth)
            gc = client.create_gc(canvas.id, {X.GCForeground: 1, X.GCBackground: 1, X.GCLineStyle: style, **fill})
            client.send(Op.SetDashes, "IHH", gc, offset, len(dashes), tail=bytes(dashes))
            client.send(Op.PolySegment, f"II{segments.size}h", canvas.id, gc, *segments.flat)
            client.send(Op.PolyLine, f"II{path.size}h", canvas.id, gc, *path.flat, data=X.CoordModeOrigin)
            client.send(Op.PolyRectangle, "IIhhHH", canvas.id, gc, *box)
            client.send(Op.FreeGC, "I", gc)
            pictures.append(canvas.read() != canvas.pixels)
        for fill, drawn in zip(fills[1:], pictures[1:]):
            assert np.array_equal(drawn, pictures[0]), (style, dashes, offset, fill, picture(drawn ^ pictures[0]))


# Flat arcs of both kinds, whose ends lie off the axes.
FLAT_ARCS = [(5, 5, 40, 0, 30 * 64, 208 * 64), (5, 5, 0, 40, 200 * 64, 120 * 64), (5, 5, 40, 0, 270 * 64, -100 * 64)]
FLAT_ARCS += [(5, 5, 0, 31, -1000, 9000), (5, 5, 17, 0, 5000, -17000), (5, 5, 40, 0, 0, 180 * 64)]


def test_a_flat_thin_arc_covers_its_path_whichever_way_it_is_drawn(server):
    client = server.client()
    tile = client.create_pixmap(3, 3)
    client.fill(tile, client.create_gc(tile, {X.GCForeground: 1}), (0, 0, 3, 3))
    ways = [{}, {X.GCFillStyle: X.FillTiled, X.GCTile: tile}, {X.GCLineStyle: X.LineDoubleDash}]
    for x, y, width, height, start, extent in FLAT_ARCS:
        pictures = []
        for way in ways:
            canvas = Canvas.pixmap(client, client.depth)
            gc = client.create_gc(canvas.id, {X.GCForeground: 1, X.GCBackground: 1, **way})
            client.send(Op.PolyArc, "IIhhHHhh", canvas.id, gc, x, y, width, height, start, extent)
            pictures.append(canvas.read() != canvas.pixels)
        # Where the path goes, along the one axis that it has.
        angles = np.radians(np.linspace(start, start + extent, 1000) / 64)
        path = (x + width / 2 * (1 + np.cos(angles))) if width else (y + height / 2 * (1 - np.sin(angles)))
        drawn = np.nonzero(pictures[0].any(axis=0 if width else 1))[0]
        assert abs(drawn.min() - path.min()) <= 1 and abs(drawn.max() - path.max()) <= 1, (x, y, width, height)
        assert np.array_equal(pictures[0], pictures[1]) and np.array_equal(pictures[0], pictures[2]), (width, height)


# A stipple of ones that no brush can hold sends a fill to the machine-independent spans; a solid one goes to GDI.
FILLS = {"solid": None, "stipple no brush holds": (3, 130)}


def arc_filler(client, fill):
    """Answers the pixels that one filled arc draws on a clear bitmap, in an arc mode."""
    bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
    clear = client.create_gc(bitmap, {X.GCForeground: 0})
    values = {X.GCForeground: 1}
    if FILLS[fill]:
        stipple = client.create_pixmap(*FILLS[fill], 1)
        client.fill(stipple, client.create_gc(stipple, {X.GCForeground: 1}), (0, 0, *FILLS[fill]))
        values.update({X.GCFillStyle: X.FillStippled, X.GCStipple: stipple})
    gcs = {mode: client.create_gc(bitmap, {**values, X.GCArcMode: mode}) for mode in (X.ArcChord, X.ArcPieSlice)}

    def filled(arc, mode):
        client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
        client.send(Op.PolyFillArc, "IIhhHHhh", bitmap, gcs[mode], *arc)
        return client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0

    return filled


@pytest.mark.parametrize("fill", FILLS)
def test_slices_and_chords_hold_the_pixels_whose_centres_they_hold(server, fill):
    """Random slices of less than a turn, of even and odd sizes, both ways round; many have pixel centres all but on
    their edges. Every tenth is far larger than the bitmap, about a centre within it."""
    filled = arc_filler(server.client(), fill)
    rng = np.random.default_rng(11)
    for nth in range(600):
        bounds = [int(v) for v in (*rng.integers(-10, 30, 2), *rng.integers(1, 50, 2))]
        if nth % 10 == 9:
            width, height = (int(v) for v in rng.integers(50, 3000, 2))
            x, y = int(rng.integers(0, WIDTH)) - width // 2, int(rng.integers(0, HEIGHT)) - height // 2
            bounds = [x, y, width, height]
        start, extent = int(rng.integers(-30000, 30000)), int(rng.integers(-23039, 23040))
        # Radials at a multiple of 45 degrees and diameters, on which pixels' centres can lie exactly, and chords
        # between twelfths of a turn, where the ends' coordinates can be halves.
        if nth % 7 in (1, 2):
            start = int(rng.integers(-10, 10)) * 2880
        if nth % 7 in (2, 3):
            extent = int(rng.choice([-11520, 11520])) if nth % 3 else int(rng.integers(-7, 8)) * 2880
        if nth % 7 == 4:
            start, extent = (int(v) * 1920 for v in (rng.integers(-12, 12), rng.integers(-11, 12)))
        if extent == 0:
            continue
        mode = (X.ArcChord, X.ArcPieSlice)[nth % 2]
        drawn = filled((*bounds, start, extent), mode)
        expected = model.filled_arc(*bounds, start, extent, mode)
        assert np.array_equal(drawn, expected), (bounds, start, extent, mode, picture(drawn ^ expected))


# By arc mode, arcs with a pixel's centre less than 6e-6 of a pixel from an edge, and chords between two axes, which
# pass through pixels' centres.
NEAR_TIES = {
    X.ArcChord: [(2, -1, 49, 37, 14797, -16364), (0, 2, 37, 40, -19104, -9492), (18, 1, 29, 47, 8410, 9901),
                 (21, 17, 29, 24, -4174, 4398), (28, 11, 49, 28, 11520, -5760), (-7, 5, 25, 10, 0, 5760),
                 (24, 34, 5, 2, 11520, 11519), (38, 31, 6, 2, 1, 11521), (50, 25, 6, 1, 5759, -23038),
                 (51, 20, 4, 4, 5759, -23038), (22, 19, 36, 36, 17281, 11521),
                 (34, 2, 4, 4, 11519, 2), (0, -1, 40, 40, 17278, 11519)],
    X.ArcPieSlice: [(18, 22, 32, 16, -6216, -21745), (1, 12, 34, 47, 6240, -11853), (21, 5, 32, 48, 9096, -12424),
                    (8, 15, 14, 33, 18564, 13572), (23, 0, 25, 43, -2113, -17367), (14, -3, 22, 44, -22865, 17561),
                    (22, 18, 6, 2, 1, 23038)],
}


# By arc mode, diameters and radials at an odd multiple of 45 degrees, with pixels' centres on them: a chord keeps the
# centre of the ellipse when it lies to its right, and a radial of an ellipse runs through a corner of its box. The
# last chords run between twelfths of a turn, upright or level through pixels' centres.
EXACT_TIES = {
    X.ArcChord: [(9, 10, 40, 40, 5759, 11520), (37, 33, 16, 16, -602, -11520), (-18, -8, 52, 52, 17281, 11520),
                 (3, 4, 30, 20, 2880, 11520), (5, 2, 24, 36, -8640, -11520), (3, 2, 4, 5, 3840, -7680),
                 (10, 1, 4, 5, 7680, 7680), (3, 2, 4, 8, 13440, 7680)],
    X.ArcPieSlice: [(-35, 2, 47, 47, 2880, -17515), (-27, 40, 40, 40, 2880, 5761), (-6, 16, 39, 6, 2880, 1202),
                    (17, 34, 18, 30, 8640, 16160), (4, 3, 41, 29, 14400, -8000), (9, 1, 30, 44, 20160, 12000)],
}


@pytest.mark.parametrize("fill", FILLS)
def test_a_pixel_all_but_on_an_edge_of_a_slice_or_chord_falls_on_its_own_side(server, fill):
    filled = arc_filler(server.client(), fill)
    for mode in NEAR_TIES:
        for arc in NEAR_TIES[mode] + EXACT_TIES[mode]:
            drawn, expected = filled(arc, mode), model.filled_arc(*arc, mode)
            assert np.array_equal(drawn, expected), (arc, mode, picture(drawn ^ expected))
