"""Random requests whose pixels the protocol fixes. Each is sent with a pen, and applied to the model as well."""

import numpy as np
from Xlib import X

from drawing import model
from drawing.model import HEIGHT, WIDTH, box, pack_bits, placed
from harness import Op

COMPASS = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]


def send_points(pen, opcode, points, shape=None):
    mode = pen.choose([X.CoordModeOrigin, X.CoordModePrevious])
    tail = pen.pack("hh", np.diff([(0, 0), *points], axis=0) if mode == X.CoordModePrevious else points)
    if shape is None:
        pen.send(opcode, data=mode, tail=tail)
    else:
        pen.send(opcode, "BB2x", shape, mode, tail=tail)


def set_line(pen, width, cap, join=X.JoinMiter, style=X.LineSolid):
    pen.set({X.GCLineWidth: width, X.GCLineStyle: style, X.GCCapStyle: cap, X.GCJoinStyle: join})


def compass_path(pen, legs):
    """Corners and pixels of a path that is level, upright or diagonal, where thin lines leave a device no choice."""
    pixels = [pen.point()]
    corners = pixels[:]
    for _ in range(legs):
        (x, y), (dx, dy) = pixels[-1], pen.choose(COMPASS)
        pixels += [(x + dx * step, y + dy * step) for step in range(1, pen.number(2, 30))]
        corners.append(pixels[-1])
    return corners, pixels[:-1] if pen[X.GCCapStyle] == X.CapNotLast or pixels[0] == pixels[-1] else pixels


def rectangles(pen, _):
    boxes = [pen.rectangle(), pen.rectangle(), (*pen.point(), 65535, pen.choose([3, 65535]))][: pen.number(1, 3)]
    pen.send(Op.PolyFillRectangle, tail=pen.pack("hhHH", boxes))
    for each in boxes:
        pen.fill(box(*each))


def points(pen, _):
    places = [pen.point() for _ in range(20)]
    send_points(pen, Op.PolyPoint, places)
    for place in places:
        pen.paint(box(*place, 1, 1), pen[X.GCForeground])


def polygon(pen, _):
    corners = [pen.point() for _ in range(pen.number(3, 8))]
    pen.set({X.GCFillRule: pen.choose([X.EvenOddRule, X.WindingRule])})
    send_points(pen, Op.FillPoly, corners, X.Convex if len(corners) == 3 else X.Complex)
    pen.fill(model.polygon(corners, pen[X.GCFillRule]))


def ellipse(pen, _):
    bounds = pen.rectangle(smallest=2)
    pen.set({X.GCArcMode: pen.choose([X.ArcChord, X.ArcPieSlice])})
    angles = pen.number(-30000, 30000), pen.choose([360 * 64, -360 * 64, 32767])
    pen.send(Op.PolyFillArc, "hhHHhh", *bounds, *angles)
    pen.fill(model.ellipse(*bounds))


def thin_lines(pen, _):
    set_line(pen, 0, pen.choose([X.CapButt, X.CapNotLast]))
    corners, pixels = compass_path(pen, pen.number(1, 3))
    if len(corners) == 2:
        pen.send(Op.PolySegment, tail=pen.pack("hh", corners))
    else:
        send_points(pen, Op.PolyLine, corners)
    for pixel in pixels:
        pen.fill(box(*pixel, 1, 1))


# Lists that a dashed pen could draw with lengths of its own, and some that it could not.
DASH_LISTS = [[4], [1], [3, 3], [6, 2], [5, 2, 1, 2], [4, 2, 1, 2, 1, 2], [6, 2, 6, 2], [1, 2, 3], [9, 1, 1]]


def set_dashes(pen):
    """Answers whether each place along the path from its start, the dash offset included, lies in a dash."""
    dashes = pen.choose(DASH_LISTS + [[pen.number(1, 12) for _ in range(pen.number(1, 5))]])
    offset = pen.number(0, 80)
    pen.client.send(Op.SetDashes, "IHH", pen.id, offset, len(dashes), tail=bytes(dashes))
    cycle = [nth % 2 == 0 for nth, length in enumerate(dashes * 2) for _ in range(length)]

    def in_dash(place):
        return cycle[(place + offset) % len(cycle)]

    in_dash.dashes = dashes, offset
    return in_dash


def thin_dashes(pen, _):
    style = pen.choose([X.LineOnOffDash, X.LineDoubleDash])
    set_line(pen, 0, pen.choose([X.CapButt, X.CapNotLast]), style=style)
    pen.set({X.GCFillStyle: X.FillSolid})
    in_dash = set_dashes(pen)
    corners, pixels = compass_path(pen, pen.number(1, 3))
    if len(corners) == 2:
        pen.send(Op.PolySegment, tail=pen.pack("hh", corners))
    else:
        send_points(pen, Op.PolyLine, corners)
    for step, pixel in enumerate(pixels):
        if (on := in_dash(step)) or style == X.LineDoubleDash:
            pen.paint(box(*pixel, 1, 1), pen.two_colours(on))


def dashed_outline(pen, _):
    style = pen.choose([X.LineOnOffDash, X.LineDoubleDash])
    set_line(pen, 0, X.CapButt, style=style)
    pen.set({X.GCFillStyle: X.FillSolid})
    in_dash = set_dashes(pen)
    x, y, width, height = pen.rectangle(smallest=1)
    pen.send(Op.PolyRectangle, "hhHH", x, y, width, height)
    right, bottom = x + width, y + height
    path = [(x + step, y) for step in range(width)] + [(right, y + step) for step in range(height)]
    path += [(right - step, bottom) for step in range(width)] + [(x, bottom - step) for step in range(height)]
    for step, pixel in enumerate(path):
        if (on := in_dash(step)) or style == X.LineDoubleDash:
            pen.paint(box(*pixel, 1, 1), pen.two_colours(on))


def wide_dashes(pen, _):
    """A level or upright segment, whose dashes with butt caps are boxes."""
    style, width = pen.choose([X.LineOnOffDash, X.LineDoubleDash]), pen.number(1, 7)
    set_line(pen, width, X.CapButt, style=style)
    in_dash = set_dashes(pen)
    (x, y), length, upright = pen.point(), pen.number(-30, 30), pen.number(0, 1)
    end = (x, y + length) if upright else (x + length, y)
    pen.send(Op.PolySegment, "hhhh", x, y, *end)
    for step in range(abs(length)):
        if (on := in_dash(step)) or style == X.LineDoubleDash:
            along = step if length > 0 else -step - 1
            shape = box(x - width // 2, y + along, width, 1) if upright else box(x + along, y - width // 2, 1, width)
            (pen.fill if on else pen.fill_odd_dash)(shape)


def outline(pen, _):
    thickness, (x, y, width, height) = pen.choose([0, 0, 1, 2, 5]), pen.rectangle(smallest=6)
    set_line(pen, thickness, X.CapButt)
    pen.send(Op.PolyRectangle, "hhHH", x, y, width, height)
    side, x, y = max(thickness, 1), x - thickness // 2, y - thickness // 2
    pen.fill(box(x, y, width + side, height + side) & ~box(x + side, y + side, width - side, height - side))


def round_lines(pen, _):
    corners = [pen.point() for _ in range(pen.number(2, 4))]
    set_line(pen, pen.number(2, 9), X.CapRound, X.JoinRound)
    pen.set({X.GCFillStyle: X.FillSolid})
    send_points(pen, Op.PolyLine, corners)
    pen.fill(model.round_stroke(corners, pen[X.GCLineWidth]))


def copy(pen, source, opcode, convert, layout="", *fields):
    x, y, width, height = pen.rectangle()
    to_x, to_y = x + pen.number(-9, 9), y + pen.number(-9, 9)
    area = x, y, to_x, to_y, width, height
    pen.client.send(opcode, "IIIhhhhHH" + layout, source.id, pen.canvas.id, pen.id, *area, *fields)
    available = source.own(pen[X.GCSubwindowMode]) & box(x, y, width, height)
    pen.paint(placed(available, to_x - x, to_y - y), convert(placed(source.pixels, to_x - x, to_y - y)))


def copy_area(pen, canvases):
    source = pen.choose([pen.canvas, pen.choose([each for each in canvases if each.depth == pen.canvas.depth])])
    copy(pen, source, Op.CopyArea, lambda pixels: pixels)


def copy_plane(pen, canvases):
    source = pen.choose(canvases)
    plane = 1 << pen.number(0, source.depth - 1)
    copy(pen, source, Op.CopyPlane, lambda pixels: pen.two_colours(pixels & plane), "I", plane)


def z_image(pen, _):
    x, y, width, height = pen.rectangle(smallest=1)
    pixels = pen.noise(width, height, pen.canvas.depth)
    pen.client.put_pixels(pen.canvas.id, pen.id, x, y, pixels, pen.canvas.depth)
    pen.paint(box(x, y, width, height), placed(pixels, x, y))


def send_planes(pen, kind, depth):
    (x, y, width, height), left_pad = pen.rectangle(smallest=1), pen.number(0, 31)
    pixels = pen.noise(width, height, depth)
    planes = b"".join(pack_bits(pixels >> plane & 1, left_pad) for plane in reversed(range(depth)))
    pen.send(Op.PutImage, "HHhhBB2x", width, height, x, y, left_pad, depth, data=kind, tail=planes)
    return box(x, y, width, height), placed(pixels, x, y)


def bitmap_image(pen, _):
    shape, bits = send_planes(pen, X.XYBitmap, 1)
    pen.paint(shape, pen.two_colours(bits))


def planar_image(pen, _):
    kept = pen[X.GCPlaneMask]
    pen.set({X.GCPlaneMask: pen.number(1, pen.canvas.planes)})
    pen.paint(*send_planes(pen, X.XYPixmap, pen.canvas.depth))
    pen.set({X.GCPlaneMask: kept})


def drawn_alone(pen, values, dashes, draw):
    """What `draw(bitmap, gc)` sets on a clear bitmap of its own, through a plain GC that has `values`."""
    client = pen.client
    if not hasattr(client, "scratch"):
        bitmap = client.create_pixmap(WIDTH, HEIGHT, 1)
        client.scratch = bitmap, client.create_gc(bitmap, {X.GCForeground: 0})
    bitmap, clear = client.scratch
    client.fill(bitmap, clear, (0, 0, WIDTH, HEIGHT))
    gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCBackground: 1, X.GCGraphicsExposures: 0, **values})
    client.send(Op.SetDashes, "IHH", gc, dashes[1], len(dashes[0]), tail=bytes(dashes[0]))
    draw(bitmap, gc)
    client.send(Op.FreeGC, "I", gc)
    return client.get_pixels(bitmap, 0, 0, WIDTH, HEIGHT) != 0


def dashed_shapes(pen, dashes, draw):
    """The even and the odd dashes of a request, as a plain GC of the pen's line draws them."""
    line = {part: pen.state[part] for part in (X.GCLineWidth, X.GCCapStyle, X.GCJoinStyle) if part in pen.state}
    even = drawn_alone(pen, {**line, X.GCLineStyle: X.LineOnOffDash}, dashes, draw)
    both = {**line, X.GCLineStyle: X.LineDoubleDash, X.GCFunction: X.GXxor}
    return even, drawn_alone(pen, both, dashes, draw) ^ even


def some_angles(pen):
    """Half are multiples of 15 degrees: on the axes and the diagonals radials run through pixels' centres, and at
    twelfths of a turn a coordinate of the end is a half."""
    return [pen.choose([pen.number(-24, 24) * 15 * 64, pen.number(-30000, 30000)]) for _ in "12"]


def slice_of_ellipse(pen, _):
    """A pie slice or a chord holds the pixels whose centres it holds, however near its radials or its chord, in any
    fill: a pattern that no brush holds takes another road. Radials at a multiple of 45 degrees and diameters, which
    pixels' centres can lie on exactly, come up often."""
    bounds = pen.rectangle(smallest=2)
    pen.set({X.GCArcMode: pen.choose([X.ArcChord, X.ArcPieSlice])})
    start, extent = pen.number(-30000, 30000), pen.number(-23039, 23039)
    # A third of the starts and half the extents are made exact from the numbers drawn, a few at twelfths of a turn.
    if start % 3 == 0:
        start = start // 3 % 21 * 2880 - 10 * 2880
    elif start % 7 == 1:
        start = start // 7 % 24 * 1920 - 12 * 1920
    extent = {0: extent // 4 % 15 * 2880 - 7 * 2880, 1: 11520 if extent > 0 else -11520}.get(extent % 4, extent)
    extent += extent == 0
    pen.send(Op.PolyFillArc, "hhHHhh", *bounds, start, extent)
    pen.fill(model.filled_arc(*bounds, start, extent, pen[X.GCArcMode]))


def thin_dashed_arcs(pen, _):
    """Their pixels are the server's to choose, so the reference is what it draws through a plain GC; every other
    part of the GC must leave those pixels as they are. An arc draws none of its pixels twice, but where two arcs of
    one request cross each draws its own, so each request has one."""
    style = pen.choose([X.LineOnOffDash, X.LineDoubleDash])
    set_line(pen, 0, pen.choose([X.CapButt, X.CapNotLast]), style=style)
    dashes, arc = set_dashes(pen).dashes, (*pen.rectangle(smallest=1), *some_angles(pen))
    even, odd = dashed_shapes(pen, dashes, lambda bitmap, gc: pen.client.send(Op.PolyArc, "IIhhHHhh", bitmap, gc, *arc))
    pen.send(Op.PolyArc, "hhHHhh", *arc)
    if style == X.LineDoubleDash:
        pen.fill_odd_dash(odd)
    pen.fill(even)


def wide_circle(pen, _):
    """A circle's outlines are circles too, and the radials of its ends are straight, so the model can be exact."""
    x, y, size, _ = pen.rectangle(smallest=1)
    start, extent = pen.choose([(0, 360 * 64), some_angles(pen)])
    cap, width = pen.choose([X.CapButt, X.CapRound, X.CapProjecting]), pen.number(1, 9)
    set_line(pen, width, cap)
    pen.send(Op.PolyArc, "hhHHhh", x, y, size, size, start, extent)
    pen.fill(model.circle_arc(x, y, size, start, extent, width, cap))


REQUESTS = [rectangles, points, polygon, ellipse, thin_lines, thin_dashes, dashed_outline, wide_dashes, outline]
REQUESTS += [round_lines, thin_dashed_arcs, wide_circle, slice_of_ellipse]
REQUESTS += [copy_area, copy_plane, z_image, bitmap_image, planar_image]
