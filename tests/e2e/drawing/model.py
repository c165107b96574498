"""The core protocol's drawing rules in NumPy, beside a real drawable. A shape is a Boolean array indexed [y, x]."""

import numpy as np
from Xlib import X

from harness import Op

WIDTH, HEIGHT = 61, 47
ROWS, COLUMNS = np.mgrid[:HEIGHT, :WIDTH]

# A centre on an edge counts when the inside lies to its right, or below it where the edge is level. Looking a little
# to the right of each centre, and far less below it, is that rule.
SAMPLE_X, SAMPLE_Y = COLUMNS + 1e-7, ROWS + 1e-11


def box(x, y, width, height):
    return (x <= COLUMNS) & (COLUMNS < x + width) & (y <= ROWS) & (ROWS < y + height)


def ellipse(x, y, width, height):
    return ((2 * (SAMPLE_X - x) - width) / width) ** 2 + ((2 * (SAMPLE_Y - y) - height) / height) ** 2 < 1


def polygon(points, rule):
    winding = np.zeros((HEIGHT, WIDTH), int)
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if y1 != y2:
            crossed = ((y1 < SAMPLE_Y) != (y2 < SAMPLE_Y)) & (x1 + (SAMPLE_Y - y1) * (x2 - x1) / (y2 - y1) < SAMPLE_X)
            winding += crossed * int(np.sign(y2 - y1))
    return (winding if rule == X.WindingRule else winding % 2) != 0


def round_stroke(points, width):
    shape = box(0, 0, 0, 0)
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        x, y, dx, dy = SAMPLE_X - x1, SAMPLE_Y - y1, x2 - x1, y2 - y1
        along = np.clip((x * dx + y * dy) / max(dx * dx + dy * dy, 1), 0, 1)
        shape |= np.hypot(x - along * dx, y - along * dy) < width / 2
    return shape


def band(start, end, width, before=0, after=0):
    """What lies within half the width of a segment, and along it from `before` ahead of its start to `after` past
    its end: a wide line's body with butt caps, or with projecting ones for a half width either side."""
    (x1, y1), (x2, y2) = start, end
    dx, dy = x2 - x1, y2 - y1
    length = np.hypot(dx, dy)
    x, y = SAMPLE_X - x1, SAMPLE_Y - y1
    along = x * dx + y * dy
    within = (-before * length < along) & (along < (length + after) * length)
    return within & (np.abs(x * dy - y * dx) < width / 2 * length)


def disc(centre, width):
    return np.hypot(SAMPLE_X - centre[0], SAMPLE_Y - centre[1]) < width / 2


# A mitre is bevelled where the segments meet at less than 11 degrees: where it would reach farther than this over
# half the line's width from the point.
MITRE_LIMIT = 1 / np.sin(np.radians(5.5))


def wide_path(points, width, cap, join):
    """A solid wide polyline: the band of each segment, the caps of its ends and the joins between, round ones whole
    discs. None where a mitre comes too near its limit to judge."""
    shape = box(0, 0, 0, 0)
    reach = width / 2 if cap == X.CapProjecting else 0
    for nth, (start, end) in enumerate(zip(points, points[1:])):
        shape |= band(start, end, width, reach * (nth == 0), reach * (nth == len(points) - 2))
    if cap == X.CapRound:
        shape |= disc(points[0], width) | disc(points[-1], width)
    for before, point, after in zip(points, points[1:], points[2:]):
        if join == X.JoinRound:
            shape |= disc(point, width)
            continue
        here = np.array(point, float)
        into, out = (np.subtract(b, a) / np.hypot(*np.subtract(b, a)) for a, b in ((before, point), (point, after)))
        turn = np.cross(into, out)
        if turn == 0:
            continue
        # The corners on the outside of the turn, and where the outer sides meet.
        outward = -np.sign(turn) * width / 2
        a, b = here + outward * np.array([-into[1], into[0]]), here + outward * np.array([-out[1], out[0]])
        mitre = a + np.cross(b - a, -out) / np.cross(into, -out) * into
        over = np.hypot(*(mitre - here)) / width * 2
        if abs(over / MITRE_LIMIT - 1) < 0.01:
            return None
        corners = [here, a, mitre, b] if join == X.JoinMiter and over <= MITRE_LIMIT else [here, a, b]
        shape |= polygon([tuple(corner) for corner in corners], X.EvenOddRule)
    return shape


def dashed_band(start, end, width, cap, dashes, offset, double):
    """The even dashes of one wide segment, its first dash `offset` into the list. On-off dashes have the caps at both
    their ends; double dashes meet with butt ends, and have the caps of the segment's ends, outside it. None where a
    round cap of double dashes reaches past a segment too short to cover its inner half, whose pixels could take
    either dash's colour."""
    length = np.hypot(*np.subtract(end, start))
    if double and cap == X.CapRound and 2 * length < width:
        return None
    direction = np.subtract(end, start) / length
    along = (SAMPLE_X - start[0]) * direction[0] + (SAMPLE_Y - start[1]) * direction[1]
    cycle = dashes * (1 + len(dashes) % 2)
    shape, place, nth = box(0, 0, 0, 0), -(offset % sum(cycle)), 0
    while place < length:
        first, last = max(place, 0), min(place + cycle[nth % len(cycle)], length)
        if nth % 2 == 0 and first < last:
            ends = [np.add(start, direction * first), np.add(start, direction * last)]
            if not double:
                shape |= wide_path(ends, width, cap, X.JoinRound)
            else:
                reach = width / 2 if cap == X.CapProjecting else 0
                shape |= band(*ends, width, reach * (first == 0), reach * (last == length))
                for at, outward in (0, -1), (length, 1):
                    if cap == X.CapRound and at in (first, last):
                        shape |= disc(np.add(start, direction * at), width) & (outward * (along - at) > 0)
        place += cycle[nth % len(cycle)]
        nth += 1
    return shape


def dashed_path(points, width, cap, join, dashes, offset):
    """The on dashes of a wide polyline, measured along the whole path from `offset` into the list. Each is a solid
    wide line from its start to its end, with the path's caps at both and its join at each vertex that it runs
    through. None where a mitre comes too near its limit to judge."""
    points = [point for nth, point in enumerate(points) if nth == 0 or point != points[nth - 1]]
    lengths = [np.hypot(*np.subtract(b, a)) for a, b in zip(points, points[1:])]
    places = np.concatenate([[0], np.cumsum(lengths)])

    def at(place, nth):
        run = np.subtract(points[nth + 1], points[nth])
        return tuple(np.add(points[nth], run * (place - places[nth]) / lengths[nth]))

    cycle = dashes * (1 + len(dashes) % 2)
    shape, place, nth = box(0, 0, 0, 0), -(offset % sum(cycle)), 0
    while place < places[-1]:
        first, last = max(place, 0), min(place + cycle[nth % len(cycle)], places[-1])
        if nth % 2 == 0 and first < last:
            # A dash that starts on a vertex runs along the segment after it; one that ends on it, the one before.
            start = max(k for k in range(len(lengths)) if places[k] <= first)
            end = min(k for k in range(len(lengths)) if places[k + 1] >= last)
            corners = [at(first, start), *points[start + 1 : end + 1], at(last, end)]
            dash = wide_path(corners, width, cap, join)
            if dash is None:
                return None
            shape |= dash
        place += cycle[nth % len(cycle)]
        nth += 1
    return shape


# The cosines of the twelfths of a turn: where one is a half, or 0, the pixels' centres can lie on a chord.
TWELFTHS = [1, np.sqrt(3) / 2, 0.5, 0, -0.5, -np.sqrt(3) / 2, -1, -np.sqrt(3) / 2, -0.5, 0, 0.5, np.sqrt(3) / 2]


def point_at(width, height, angle):
    """Twice the ellipse's point at an angle in 64ths of a degree, relative to its centre, with y upward; exact on
    the axes, and at the twelfths of a turn in the coordinate that is a half there."""
    if angle % (30 * 64) == 0:
        nth = angle // (30 * 64) % 12
        return width * TWELFTHS[nth], height * TWELFTHS[(nth + 9) % 12]
    radians = np.radians(angle / 64)
    return width * np.cos(radians), height * np.sin(radians)


def direction_at(width, height, angle):
    """The direction of the radial at an angle: exact on the axes and midway between them, where it runs through a
    corner of the box."""
    if angle % (90 * 64) != 0 and angle % (45 * 64) == 0:
        eighth = angle // (45 * 64) % 8
        return (width if eighth in (1, 7) else -width), (height if eighth < 4 else -height)
    return point_at(width, height, angle)


def side_of(direction, through, across, up):
    """Whether each centre lies left of the line through `through` along `direction` (+1) or right of it (-1), all in
    doubled units with y upward. A centre on the line is judged a touch to its right, and far less below it."""
    (dx, dy), (x0, y0) = direction, through
    cross = dx * (up - y0) - dy * (across - x0)
    return np.where(cross != 0, np.sign(cross), np.sign(-dy) if dy != 0 else np.sign(-dx))


def filled_arc(x, y, width, height, start, extent, mode):
    """The part of an ellipse that a pie slice or a chord cuts off. Its angles are those of the circle that the ellipse
    is a squashed copy of."""
    shape = ellipse(x, y, width, height) if width and height else box(0, 0, 0, 0)
    if abs(extent) >= 360 * 64 or not shape.any():
        return shape
    first, last = sorted([start, start + extent])
    # Doubled, so that the centre and every pixel's centre are whole; upward from the centre, as the angles are.
    across, up = 2 * COLUMNS - 2 * x - width, 2 * y + height - 2 * ROWS
    to_first, to_last = direction_at(width, height, first), direction_at(width, height, last)
    if mode == X.ArcPieSlice:
        past_first = side_of(to_first, (0, 0), across, up) > 0
        before_last = side_of(to_last, (0, 0), across, up) < 0
        return shape & ((past_first | before_last) if last - first > 180 * 64 else (past_first & before_last))
    if (last - first) % (360 * 64) == 180 * 64:
        return shape & (side_of(to_last, (0, 0), across, up) < 0)
    (x1, y1), (x2, y2) = (point_at(width, height, angle) for angle in (first, last))
    through = (x1, y1) if first % (90 * 64) == 0 else (x2, y2)
    return shape & (side_of((x2 - x1, y2 - y1), through, across, up) < 0)


def circle_arc(x, y, size, start, extent, width, cap):
    """A wide arc of a circle: what lies within half the width of its path, between the radials of its ends, and
    its caps. Angles are in 64ths of a degree, counterclockwise."""
    centre_x, centre_y, radius, half = x + size / 2, y + size / 2, size / 2, width / 2
    across, down = SAMPLE_X - centre_x, SAMPLE_Y - centre_y
    distance, bearing = np.hypot(across, down), np.degrees(np.arctan2(-down, across))
    # A circle of no size is a path of no length, which only caps show.
    shape = (np.abs(distance - radius) < half) & (size > 0)
    if abs(extent) >= 360 * 64:
        return shape
    # The line across the path at each angle reaches past the centre where it is wider than the circle.
    first = min(start, start + extent) / 64
    shape &= (bearing - first) % 360 <= abs(extent) / 64
    shape |= ((bearing + 180 - first) % 360 <= abs(extent) / 64) & (distance < half - radius) & (size > 0)
    for end, outward in (first, -1), (first + abs(extent) / 64, 1):
        along_x, along_y = np.cos(np.radians(end)), -np.sin(np.radians(end))
        at_x, at_y = across - radius * along_x, down - radius * along_y
        ahead = outward * (at_x * along_y - at_y * along_x)
        if cap == X.CapRound:
            shape |= np.hypot(at_x, at_y) < half
        elif cap == X.CapProjecting and size == 0:  # Level and upright, as at a line's coincident ends.
            shape |= (-half <= at_x) & (at_x < half) & (-half <= at_y) & (at_y < half)
        elif cap == X.CapProjecting:
            shape |= (0 <= ahead) & (ahead < half) & (np.abs(at_x * along_x + at_y * along_y) < half)
    return shape


FULL_TURN = 360 * 64


def dash_pieces(length, dashes, offset):
    """The dashes along a path of this length, from `offset` into the list: (first, last, nth) for each, clipped to
    the path, none of no length."""
    cycle = dashes * (1 + len(dashes) % 2)
    pieces, place, nth = [], -(offset % sum(cycle)), 0
    while place < length:
        first, last = max(place, 0), min(place + cycle[nth % len(cycle)], length)
        if first < last:
            pieces.append((first, last, nth % 2))
        place += cycle[nth % len(cycle)]
        nth += 1
    return pieces


def circle_dashes(size, extent, dashes, offset):
    """The dashes of an arc of a circle by parity, as (first, last) distances along its path, and the path's length.
    A whole turn has no ends: a dash that runs on through its start is one dash, which may start before 0."""
    length = size / 2 * np.radians(min(abs(extent), FULL_TURN) / 64)
    pieces = dash_pieces(length, dashes, offset)
    if abs(extent) >= FULL_TURN and len(pieces) > 1 and pieces[0][2] == pieces[-1][2]:
        first, _, parity = pieces.pop()
        pieces[0] = (first - length, pieces[0][1], parity)
    return [[(first, last) for first, last, parity in pieces if parity == wanted] for wanted in (0, 1)], length


def dashed_circle_arc(x, y, size, start, extent, width, cap, dashes, offset, double=False):
    """The dashes of a wide arc of a circle, measured along its path by the true arc length from `offset` into the
    list: the even ones, and for double dashes the odd ones too. On-off dashes have the cap at each of their ends, the
    arc's own ones too. Double dashes meet with butt ends, and those at the arc's ends have its caps, outside it.
    None where a pixel's centre lies within 1e-6 of the face or the cap of a dash end inside the arc, which the model
    cannot judge, as its angle is no whole 64th of a degree; the ring's edges and the arc's own ends are judged by the
    rule, as for a solid arc. For double dashes None too where a pixel could take either colour: where the line
    reaches the circle's centre, or a round cap at an end of the arc reaches past the dash that it closes."""
    extent = int(np.clip(extent, -FULL_TURN, FULL_TURN))
    radius, half, way = size / 2, width / 2, 1 if extent >= 0 else -1
    (even, odd), length = circle_dashes(size, extent, dashes, offset)
    whole = abs(extent) == FULL_TURN

    def angle(place):
        return start + way * np.degrees(place / radius) * 64

    ends = {place for piece in even + odd for place in piece} - {0, length}
    if near_arc_dash_edges(x, y, size, [angle(end) for end in ends], width, cap):
        return None
    if double and half >= radius:
        return None
    if double and cap == X.CapRound and not whole:
        reach = radius * np.arcsin(half / radius)
        if any(last - first <= reach for first, last in even + odd if first == 0 or last == length):
            return None

    shapes = []
    for pieces in (even, odd) if double else (even,):
        shape = box(0, 0, 0, 0)
        for first, last in pieces:
            if last - first >= length and whole:
                shape |= circle_arc(x, y, size, start, extent, width, X.CapButt)
                continue
            sweep = angle(last) - angle(first)
            shape |= circle_arc(x, y, size, angle(first), sweep, width, X.CapButt if double else cap)
            for place in (first, last) if double and not whole else ():
                if place in (0, length):  # One of the arc's own ends: its cap, outside it.
                    outward = way * (1 if place == length else -1)
                    cap_shape = circle_arc(x, y, size, angle(place), 0, width, cap)
                    shape |= cap_shape & beyond(x, y, size, angle(place), outward)
        shapes.append(shape)
    if double and (shapes[0] & shapes[1]).any():  # The caps of a near turn reach over its other end.
        return None
    return shapes if double else shapes[0]


def beyond(x, y, size, angle, outward):
    """What lies past the radial at an angle, counterclockwise from it (outward 1) or clockwise (-1)."""
    radians = np.radians(angle / 64)
    across, down = SAMPLE_X - x - size / 2, SAMPLE_Y - y - size / 2
    return outward * (-across * np.sin(radians) - down * np.cos(radians)) > 0


def near_arc_dash_edges(x, y, size, angles, width, cap, near=1e-6):
    """Whether some pixel's centre lies within `near` of the face or the cap of a dash end of a wide arc of a circle
    at one of these angles: the face along the radial, across the ring; the cap about where it crosses the path."""
    radius, half = size / 2, width / 2
    across, down = COLUMNS - x - radius, ROWS - y - radius
    for angle in angles:
        radians = np.radians(angle / 64)
        out = across * np.cos(radians) - down * np.sin(radians)
        ahead = -across * np.sin(radians) - down * np.cos(radians)
        if ((np.abs(ahead) < near) & (radius - half - near < out) & (out < radius + half + near)).any():
            return True
        out -= radius
        if cap == X.CapRound and (np.abs(np.hypot(out, ahead) - half) < near).any():
            return True
        if cap == X.CapProjecting:
            sides = (np.abs(np.abs(out) - half) < near) & (np.abs(ahead) < half + near)
            if (sides | (np.abs(np.abs(ahead) - half) < near) & (np.abs(out) < half + near)).any():
                return True
    return False


def ellipse_dash_verdicts(x, y, width, height, start, extent, line, dashes, offset, margin=0.002):
    """What an on-off dashed wide arc of an ellipse with butt caps must draw, and what it must not, where no closed form
    gives its dash ends. The path's length is summed along it. A pixel's centre lies on the normal of each point at
    which its distance to the ellipse turns, and is covered by those feet that lie within half the line's width. It
    must be drawn where one of them lies more than `margin` of the path's length inside an on dash, and must not
    where all lie that far inside gaps or outside the arc; pixels within `margin` of the ring's edges are not judged."""
    half, across, up = line / 2, width / 2, height / 2
    extent = int(np.clip(extent, -FULL_TURN, FULL_TURN))
    turn = np.linspace(0, 2 * np.pi, 200001)
    speed = np.hypot(across * np.sin(turn), up * np.cos(turn))
    run = np.concatenate([[0], np.cumsum((speed[1:] + speed[:-1]) / 2 * np.diff(turn))])

    def length_to(t):
        return np.floor(t / (2 * np.pi)) * run[-1] + np.interp(t % (2 * np.pi), turn, run)

    first, way = np.radians(start / 64), 1 if extent >= 0 else -1
    length = abs(length_to(first + np.radians(extent / 64)) - length_to(first))
    pieces = dash_pieces(length, dashes, offset)
    ends = np.array([last for _, last, _ in pieces[:-1]] + [0, length])
    if abs(extent) == FULL_TURN and pieces[0][2] == pieces[-1][2]:
        ends = ends[:-2]

    # Where the distance turns, along the whole ellipse: the roots of its derivative, bracketed, then halved. Only
    # the pixels between the ellipses a little more than half the line's width outside and inside it can be covered.
    u, v = COLUMNS - x - across, y + up - ROWS
    reach = half + margin + 1
    near = (u / (across + reach)) ** 2 + (v / (up + reach)) ** 2 < 1
    if min(across, up) > reach:
        near &= (u / (across - reach)) ** 2 + (v / (up - reach)) ** 2 > 1
    rows, columns = np.nonzero(near)
    u, v = u[near], v[near]

    def slope(t, u, v):
        return (up * up - across * across) * np.sin(t) * np.cos(t) + across * u * np.sin(t) - up * v * np.cos(t)

    # Off the axes, where a root of one pixel's row or column would lie right on a sample.
    samples = np.linspace(0, 2 * np.pi, 1025) + 0.1234567
    signs = slope(samples, u[:, None], v[:, None]) < 0
    pixel, nth = np.nonzero(signs[:, :-1] != signs[:, 1:])
    row, column = rows[pixel], columns[pixel]
    u, v, low, high, below = u[pixel], v[pixel], samples[nth], samples[nth + 1], signs[pixel, nth]
    for _ in range(40):
        middle = (low + high) / 2
        ahead = (slope(middle, u, v) < 0) == below
        low, high = np.where(ahead, middle, low), np.where(ahead, high, middle)
    foot = (low + high) / 2
    distance = np.hypot(across * np.cos(foot) - u, up * np.sin(foot) - v)

    # Each foot's place along the path, and whether it lies well inside an on dash, or well off the drawn ones.
    place = way * (length_to(foot) - length_to(first)) % run[-1]
    inside = place <= length
    parity = np.zeros(place.shape, int)
    for start_of, end_of, odd in pieces:
        parity[(start_of <= place) & (place < end_of)] = odd
    clear = np.min(np.abs(place[:, None] - np.concatenate([ends, ends + run[-1], ends - run[-1]])), axis=1) > margin
    drawn = inside & (parity == 0)
    covers, within = distance < half + margin, distance < half - margin

    def somewhere(feet):
        pixels = box(0, 0, 0, 0)
        pixels[row[feet], column[feet]] = True
        return pixels

    return somewhere(within & drawn & clear), somewhere(within) & ~somewhere(covers & (drawn | ~clear))


def circle_point(x, y, size, angle):
    radians = np.radians(angle / 64)
    return x + size / 2 * (1 + np.cos(radians)), y + size / 2 * (1 - np.sin(radians))


def joined_circle_arcs(arcs, width, cap):
    """Wide arcs of circles that each start where the one before ends, the last perhaps where the first starts, with
    round joins: a disc on each point where two meet."""
    shape = box(0, 0, 0, 0)
    for arc, after in zip(arcs, arcs[1:] + arcs[:1]):
        x, y, size, start, extent = arc
        shape |= circle_arc(*arc, width, cap)
        end = circle_point(x, y, size, start + extent)
        if len(arcs) > 1 and np.allclose(end, circle_point(*after[:4]), rtol=0, atol=1e-6):
            shape |= np.hypot(SAMPLE_X - end[0], SAMPLE_Y - end[1]) < width / 2
    return shape


def placed(array, x, y):
    """The array with its corner at (x, y), and zero around it."""
    return repeated(array, x, y) * box(x, y, *array.shape[::-1])


def repeated(array, x, y):
    return array[(ROWS - y) % array.shape[0], (COLUMNS - x) % array.shape[1]]


def combine(function, source, old):
    terms = source & old, source & ~old, ~source & old, ~source & ~old
    return sum(term for bit, term in enumerate(terms) if function >> bit & 1)


def picture(shape):
    return "\n".join("".join(".#"[int(bit)] for bit in row) for row in shape)


def pack_bits(bits, left_pad=0):
    """Rows as the server's bitmap format has them. The padding is all ones, which must not show."""
    padding = (0, 0), (left_pad, -(left_pad + bits.shape[1]) % 32)
    return np.packbits(np.pad(bits.astype(bool), padding, constant_values=True), axis=1).tobytes()


class Canvas:
    """A drawable and what it should hold. `hidden` is what other windows cover, and `children` what its own do."""

    def __init__(self, client, drawable, depth, hidden=False, children=False):
        self.client, self.id, self.depth, self.planes = client, drawable, depth, (1 << depth) - 1
        self.hidden, self.children = box(0, 0, 0, 0) | hidden, box(0, 0, 0, 0) | children
        self.pixels = self.read()

    @classmethod
    def pixmap(cls, client, depth):
        return cls(client, client.create_pixmap(WIDTH, HEIGHT, depth), depth)

    @classmethod
    def window(cls, client, x, y):
        """One with a child, under a sibling, and away from the corner of a top-level window that is at (x, y)."""
        top = client.create_window(x, y, 100, 80, {X.CWBackPixel: 1, X.CWOverrideRedirect: 1})
        window = client.create_window(11, 5, WIDTH, HEIGHT, {X.CWBorderPixel: 2}, parent=top, border=2)
        client.create_window(20, 15, 9, 7, {X.CWBackPixel: 3}, parent=window)
        client.create_window(13 + 50, 7 + 30, 30, 8, {X.CWBackPixel: 4}, parent=top)
        canvas = cls(client, window, client.depth, hidden=box(50, 30, 30, 8), children=box(20, 15, 9, 7))
        canvas.on_screen = np.s_[y + 7 : y + 7 + HEIGHT, x + 13 : x + 13 + WIDTH]
        return canvas

    def read(self):
        return self.client.get_pixels(self.id, 0, 0, WIDTH, HEIGHT).astype(np.int64)

    def own(self, mode):
        return ~self.hidden if mode == X.IncludeInferiors else ~self.hidden & ~self.children

    def check(self, what):
        wrong = self.read() != self.pixels
        assert not wrong.any(), f"{what} at depth {self.depth} differs in\n{picture(wrong)}"


class Pen:
    """A GC and its state, aimed at one canvas at a time."""

    # Sizes that a brush can hold, that a strip can, and that neither can.
    PATTERN_SIZES = [(8, 8), (2, 4), (1, 1), (16, 16), (5, 3), (24, 24), (130, 3), (3, 70)]

    def __init__(self, canvas, random):
        self.client, self.canvas, self.random = canvas.client, canvas, random
        self.id = self.client.create_gc(canvas.id, {X.GCGraphicsExposures: 0})
        self.state, self.clip, self.tile, self.stipple = {}, None, None, None
        for change in self._changes():
            change()

    def __getitem__(self, component):
        return self.state[component]

    def __repr__(self):
        values = {hex(component): value for component, value in self.state.items()}
        return f"<GC {values}, tile {self.tile.shape}, stipple {self.stipple.shape}>"

    def set(self, values):
        self.state.update(values)
        self.client.change_gc(self.id, values)

    def number(self, low, high):
        return int(self.random.integers(low, high + 1))

    def choose(self, choices):
        return choices[self.number(0, len(choices) - 1)]

    def noise(self, width, height, depth):
        return self.random.integers(0, 1 << depth, (height, width))

    def point(self):
        return self.number(-8, WIDTH + 4), self.number(-8, HEIGHT + 4)

    def rectangle(self, smallest=0):
        return self.number(-15, WIDTH - 5), self.number(-15, HEIGHT - 5), *(self.number(smallest, 45) for _ in "wh")

    def shuffle(self):
        """Changes some of the state and keeps the rest, so that whatever the server remembers is put to the test."""
        for change in self._changes():
            if self.number(0, 2) == 0:
                change()

    def _changes(self):
        def vary(component, low, high):
            return lambda: self.set({component: self.number(low, high)})

        def planes():
            self.set({X.GCPlaneMask: self.choose([0xFFFFFFFF, 0xFFFFFFFF, self.number(0, self.canvas.planes)])})

        # A bitmap takes the lowest bit of a pixel, so its pixels go beyond that.
        pixels = max(self.canvas.planes, 3)
        return [
            lambda: self.set({X.GCFunction: self.choose([X.GXcopy, self.number(0, 15), self.number(0, 15)])}),
            planes,
            vary(X.GCForeground, 0, pixels),
            vary(X.GCBackground, 0, pixels),
            vary(X.GCFillStyle, X.FillSolid, X.FillOpaqueStippled),
            vary(X.GCSubwindowMode, X.ClipByChildren, X.IncludeInferiors),
            *(vary(origin, -9, 9) for origin in (X.GCTileStipXOrigin, X.GCTileStipYOrigin)),
            *(vary(origin, -9, 9) for origin in (X.GCClipXOrigin, X.GCClipYOrigin)),
            self._change_patterns,
            self._change_clip,
        ]

    def _set_pixmap(self, component, pixels, depth):
        pixmap = self.client.create_pixmap(*pixels.shape[::-1], depth)
        gc = self.client.create_gc(pixmap)
        self.client.put_pixels(pixmap, gc, 0, 0, pixels, depth)
        self.client.change_gc(self.id, {component: pixmap})
        self.client.send(Op.FreeGC, "I", gc)
        self.client.send(Op.FreePixmap, "I", pixmap)
        return pixels

    def _pattern(self, depth):
        block = self.noise(*self.choose(self.PATTERN_SIZES), depth)
        return np.tile(block, self.choose([(1, 1), (2, 2), (4, 4)]) if block.shape == (8, 8) else 1)

    def _change_patterns(self):
        self.tile = self._set_pixmap(X.GCTile, self._pattern(self.canvas.depth), self.canvas.depth)
        self.stipple = self._set_pixmap(X.GCStipple, self._pattern(1), 1)

    def _change_clip(self):
        kind = self.choose(["none", "none", "mask", "bands"])
        if kind == "none":
            self.clip = None
            self.client.change_gc(self.id, {X.GCClipMask: X.NONE})
        elif kind == "mask":
            self.clip = self._set_pixmap(X.GCClipMask, self.noise(50, 40, 2) > 0, 1)
        else:
            boxes = [(2, 1, 20, 18), (25, 4, self.number(0, 30), 14), (8, 22, 45, self.number(0, 20))]
            self.clip = np.any([box(*each) for each in boxes], axis=0)
            origin = self[X.GCClipXOrigin], self[X.GCClipYOrigin]
            self.client.send(Op.SetClipRectangles, "Ihh", self.id, *origin, tail=self.pack("hhHH", boxes))

    def pack(self, layout, items):
        return b"".join(self.client.pack(layout, *item) for item in items)

    def send(self, opcode, layout="", *fields, **options):
        self.client.send(opcode, "II" + layout, self.canvas.id, self.id, *fields, **options)

    def paint(self, shape, source, function=None):
        """Expects `source`, a pixel or an array of them, drawn where the shape, the clipping and the planes allow."""
        canvas, planes = self.canvas, self[X.GCPlaneMask]
        shape = shape & canvas.own(self[X.GCSubwindowMode])
        if self.clip is not None:
            shape &= placed(self.clip, self[X.GCClipXOrigin], self[X.GCClipYOrigin])
        new = combine(self[X.GCFunction] if function is None else function, source, canvas.pixels)
        canvas.pixels = np.where(shape, (new & planes | canvas.pixels & ~planes) & canvas.planes, canvas.pixels)

    def two_colours(self, bits):
        return np.where(bits, self[X.GCForeground], self[X.GCBackground])

    def stipple_bits(self):
        return repeated(self.stipple, self[X.GCTileStipXOrigin], self[X.GCTileStipYOrigin]) != 0

    def fill_odd_dash(self, shape):
        """Expects the shape to be drawn as the odd dashes of a double-dashed line are."""
        style = self[X.GCFillStyle]
        if style in (X.FillTiled, X.FillOpaqueStippled):
            self.fill(shape)
        else:
            self.paint(shape & (self.stipple_bits() | (style == X.FillSolid)), self[X.GCBackground])

    def fill(self, shape):
        """Expects the shape to be drawn in the fill style."""
        style, origin = self[X.GCFillStyle], (self[X.GCTileStipXOrigin], self[X.GCTileStipYOrigin])
        bits = self.stipple_bits()
        if style == X.FillTiled:
            self.paint(shape, repeated(self.tile, *origin))
        elif style == X.FillOpaqueStippled:
            self.paint(shape, self.two_colours(bits))
        else:
            self.paint(shape & (bits | (style == X.FillSolid)), self[X.GCForeground])


def shuffled_pens(canvases, steps, seed):
    """Yields a pen for each step, aimed at one of the canvases. Canvases of one depth share a GC."""
    random = np.random.default_rng(seed)
    pens = {canvas.depth: Pen(canvas, random) for canvas in canvases}
    for _ in range(steps):
        canvas = canvases[random.integers(len(canvases))]
        pen = pens[canvas.depth]
        pen.canvas = canvas
        pen.shuffle()
        yield pen
