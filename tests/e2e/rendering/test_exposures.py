"""What clients are told to repaint, and what backing stores and save-unders spare them."""

import random

import numpy as np
import pytest
from Xlib import X

from harness import Op
from harness.events import decode, heard

WIDTH, HEIGHT, BACKGROUND = 200, 150, 0x777777


def pattern(number, width, height):
    """Pixels that tell which picture they belong to, and where in it."""
    return (number << 16) + np.add.outer(np.arange(height) << 8, np.arange(width))


def area_of(events, width, height):
    """How often each pixel is named. The events make one run, whose counts go down to 0."""
    assert [event.remaining for event in events] == list(reversed(range(len(events))))
    counts = np.zeros((height, width), int)
    for event in events:
        counts[event.y : event.y + event.height, event.x : event.x + event.width] += 1
    return counts


def top_level(client):
    return client.create_window(30, 20, WIDTH, HEIGHT, {X.CWBackPixel: 0})


class Window:
    def __init__(self, number, parent, geometry):
        self.number, self.parent, self.children = number, parent, []
        self.x, self.y, self.width, self.height, self.border = geometry
        self.mapped, self.visibility, self.remaining = False, None, 0

    def paint(self, screen, left, top, clip, visibilities):
        """Paints the part within `clip`, topmost windows first, and takes that part out of `clip`."""
        rows, columns = np.ogrid[:HEIGHT, :WIDTH]
        x, y = columns - (left + self.x + self.border), rows - (top + self.y + self.border)

        def within(margin):
            return (x >= -margin) & (x < self.width + margin) & (y >= -margin) & (y < self.height + margin)

        shown = clip & within(self.border)
        clip &= ~shown
        whole = shown.sum() == (self.width + 2 * self.border) * (self.height + 2 * self.border)
        visibilities[self] = X.VisibilityUnobscured if whole else X.VisibilityFullyObscured - shown.any()
        screen[shown] = self.number
        inside = shown & within(0)
        for child in reversed(self.children):
            if child.mapped:
                child.paint(screen, left + self.x + self.border, top + self.y + self.border, inside, visibilities)
        screen[inside] = ((self.number << 16) + (y << 8) + x)[inside]


class Desktop:
    """Nested windows that are shuffled at random, and a client that paints only what Expose events name."""

    def __init__(self, client, chance, attributes):
        self.client, self.chance, self.windows = client, chance, {}
        self.gc = client.create_gc(client.root)
        self.top = self.create(None, (0, 0, WIDTH, HEIGHT, 0), {})
        for _ in range(12):
            parent = chance.choice([self.top] * 4 + list(self.windows.values()))
            self.create(parent, self.geometry(parent), chance.choice(attributes))

    def geometry(self, parent):
        number = self.chance.randint
        place = number(-10, parent.width * 2 // 3), number(-10, parent.height * 2 // 3)
        return *place, number(5, 90), number(5, 70), self.chance.choice([0, 1, 4])

    def create(self, parent, geometry, attributes):
        window = Window(len(self.windows) + 1, parent, geometry)
        values = {X.CWBackPixel: BACKGROUND, X.CWBorderPixel: window.number, **attributes}
        values[X.CWEventMask] = X.ExposureMask | X.VisibilityChangeMask
        window.id = self.client.create_window(*geometry[:4], values, parent and parent.id, window.border)
        window.mapped, self.windows[window.id] = True, window
        if parent:
            parent.children.append(window)
        return window

    def shuffle(self):
        window = self.chance.choice(list(self.windows.values())[1:])
        action = self.chance.choice(["toggle", "move", "resize", "border", "raise", "lower"])
        x, y, width, height, border = self.geometry(window.parent)
        if action == "toggle" or not window.mapped and self.chance.getrandbits(1):
            window.mapped = not window.mapped
            self.client.send(Op.MapWindow if window.mapped else Op.UnmapWindow, "I", window.id)
        elif action == "move":
            window.x, window.y = x, y
            self.client.configure(window.id, {X.CWX: x, X.CWY: y})
        elif action == "resize":
            window.width, window.height = width, height
            self.client.configure(window.id, {X.CWWidth: width, X.CWHeight: height})
        elif action == "border":
            window.border = border
            self.client.configure(window.id, {X.CWBorderWidth: border})
        else:
            siblings = window.parent.children
            siblings.remove(window)
            siblings.insert(len(siblings) if action == "raise" else 0, window)
            self.client.configure(window.id, {X.CWStackMode: X.Above if action == "raise" else X.Below})
        return f"{action} {window.number}"

    def serve(self):
        while events := self.client.events():
            for event in map(decode, events):
                window = self.windows[event.window]
                if event.type == X.VisibilityNotify:
                    window.visibility = event.state
                    continue
                assert window.remaining == 0 or event.remaining == window.remaining - 1
                window.remaining = event.remaining
                pixels = pattern(window.number, event.x + event.width, event.y + event.height)
                self.client.put_pixels(window.id, self.gc, event.x, event.y, pixels[event.y :, event.x :])
        assert not any(window.remaining for window in self.windows.values())


KINDS = {
    "plain": [{}],
    "gravity": [{X.CWBitGravity: X.NorthWestGravity}],
    "stored": [{}, {X.CWBackingStore: X.WhenMapped}, {X.CWBackingStore: X.Always}],
    "save-under": [{}, {}, {X.CWSaveUnder: 1}],
}


@pytest.mark.parametrize("kind", KINDS)
def test_painting_only_on_expose_keeps_the_screen_right(server, kind):
    client = server.client()
    for seed in range(3):
        desktop, what = Desktop(client, random.Random(seed), KINDS[kind]), "the start"
        for step in range(80):
            desktop.serve()
            screen, visibilities = np.zeros((HEIGHT, WIDTH), int), {}
            desktop.top.paint(screen, 0, 0, np.ones((HEIGHT, WIDTH), bool), visibilities)
            assert np.array_equal(client.get_pixels(client.root, 0, 0, WIDTH, HEIGHT), screen), what
            assert {window: window.visibility for window in visibilities} == visibilities, what
            what = f"seed {seed}, step {step}, {desktop.shuffle()}"
        client.send(Op.DestroyWindow, "I", desktop.top.id)
        client.events()


class Stage:
    """A window of 60 x 40 with a picture on it, and an unmapped sibling that can cover `COVERED`."""

    COVERED = np.pad(np.ones((20, 30), bool), ((10, 10), (20, 10)))

    def __init__(self, client, values=None, cover_values=None):
        self.client, self.picture = client, pattern(1, 60, 40)
        self.parent = top_level(client)
        values = {X.CWBackPixel: BACKGROUND, X.CWEventMask: X.ExposureMask, **(values or {})}
        self.id = client.create_window(7, 9, 60, 40, values, self.parent)
        values = {X.CWBackPixel: 1, **(cover_values or {})}
        self.cover = client.create_window(27, 19, 30, 20, values, self.parent, mapped=False)
        self.gc = client.create_gc(self.id)
        client.put_pixels(self.id, self.gc, 0, 0, self.picture)
        client.events()

    def set_covered(self, covered):
        self.client.send(Op.MapWindow if covered else Op.UnmapWindow, "I", self.cover)

    def read(self):
        return self.client.get_pixels(self.id, 0, 0, 60, 40)

    def exposed(self, width=60, height=40):
        return area_of([decode(event) for event in self.client.events()], width, height)


def test_a_copy_reports_exactly_what_its_source_lacked(server, order):
    stage = Stage(client := server.client(order))
    pixmap = client.create_pixmap(70, 40)
    stage.set_covered(True)
    client.copy_area(stage.id, pixmap, stage.gc, (0, 0), (0, 0), (20, 40))
    assert heard(client, "drawable", "major", "minor") == [(X.NoExpose, pixmap, Op.CopyArea, 0)]

    client.send(Op.CopyPlane, "IIIhhhhHHI", stage.id, pixmap, stage.gc, 0, 0, 0, 0, 65535, 40, 1)
    events = [decode(event) for event in client.events()]
    assert {(event.type, event.drawable, event.major) for event in events} == {(X.GraphicsExpose, pixmap, Op.CopyPlane)}
    assert np.array_equal(area_of(events, 70, 40), np.pad(Stage.COVERED, ((0, 0), (0, 10)), constant_values=True))

    client.change_gc(stage.gc, {X.GCGraphicsExposures: 0})
    client.copy_area(stage.id, stage.id, stage.gc, (20, 10), (0, 0), (10, 10))
    assert client.events() == []
    assert (stage.read()[:10, :10] == BACKGROUND).all()


def test_thousands_of_lost_boxes_are_all_reported_for_a_pixmap_and_as_one_for_a_window(server):
    client = server.client()
    source = client.create_window(0, 0, 150, 150)
    target = client.create_window(200, 0, 150, 150)
    pixmap, gc = client.create_pixmap(150, 150), client.create_gc(source)
    hidden = np.zeros((150, 150), bool)
    hidden[::3, ::3] = True
    for y, x in np.argwhere(hidden):
        client.create_window(x, y, 1, 1, parent=source, mapped=False)
    client.send(Op.MapSubwindows, "I", source)

    client.copy_area(source, pixmap, gc, (0, 0), (0, 0), (150, 150))
    assert np.array_equal(area_of([decode(event) for event in client.events()], 150, 150), hidden)
    client.copy_area(source, target, gc, (0, 0), (0, 0), (150, 150))
    assert heard(client, "x", "y", "width", "height") == [(X.GraphicsExpose, 0, 0, 148, 148)]


def test_a_tiled_border_starts_at_the_windows_corner_wherever_that_is(server):
    client = server.client()
    tile, parent = client.create_pixmap(5, 3), top_level(client)
    client.put_pixels(tile, client.create_gc(tile), 0, 0, pattern(2, 5, 3))
    for x, y in [(0, 0), (41, 52)]:
        window = client.create_window(x, y, 10, 9, {X.CWBackPixmap: tile, X.CWBorderPixmap: tile}, parent, border=4)
        expected = np.roll(np.tile(pattern(2, 5, 3), (10, 10)), (4, 4), (0, 1))[:17, :18]
        assert np.array_equal(client.get_pixels(window, -4, -4, 18, 17), expected)


@pytest.mark.parametrize("changed", ["the window", "its parent"])
def test_a_tiled_border_lies_as_the_background_does_and_follows_it_to_and_from_the_parent(server, changed):
    client = server.client()
    tile, top = client.create_pixmap(5, 3), top_level(client)
    client.put_pixels(tile, client.create_gc(tile), 0, 0, pattern(2, 5, 3))
    relative = {X.CWBackPixmap: X.ParentRelative}
    middle = client.create_window(7, 11, 80, 70, relative, top)
    x, y, border = 35, 45, 4
    window = client.create_window(x, y, 10, 9, {**relative, X.CWBorderPixmap: tile}, middle, border=border)
    # In the middle window's coordinates: the tile's corner with every background parent-relative, and with one set.
    inherited, own = (-7, -11), {"the window": (x + border, y + border), "its parent": (0, 0)}[changed]
    rows, columns = np.mgrid[y : y + 17, x : x + 18]
    frame = np.ones((17, 18), bool)
    frame[border:-border, border:-border] = False
    for values, corner in [({}, inherited), ({X.CWBackPixel: 7}, own), (relative, inherited)]:
        client.change_window(window if changed == "the window" else middle, values)
        expected = pattern(2, 5, 3)[(rows - corner[1]) % 3, (columns - corner[0]) % 5]
        assert np.array_equal(client.get_pixels(window, -border, -border, 18, 17)[frame], expected[frame]), values


def draw_everything(client, drawable):
    """Each kind of drawing request, across the stage's covered part."""
    bitmap = client.create_pixmap(9, 9, 1)
    client.put_pixels(bitmap, client.create_gc(bitmap), 0, 0, np.eye(9), 1)
    solid = {X.GCForeground: 0xFF00, X.GCBackground: 0xFF, X.GCGraphicsExposures: 0}
    dashed = {X.GCFunction: X.GXxor, X.GCLineWidth: 3, X.GCLineStyle: X.LineDoubleDash}
    stippled = {X.GCFunction: X.GXxor, X.GCFillStyle: X.FillStippled, X.GCStipple: bitmap, X.GCTileStipXOrigin: 2}
    for step, values in enumerate([{}, dashed, stippled]):
        gc = client.create_gc(drawable, {**solid, **values})
        for opcode in (Op.PolyPoint, Op.PolyLine, Op.PolySegment):
            client.send(opcode, "II8h", drawable, gc, 3, 5 + step, 40, 22, 9, 6, -20, 4, data=opcode != Op.PolySegment)
        client.send(Op.FillPoly, "IIBB2x6h", drawable, gc, X.Complex, 0, 10 + 9 * step, 2, 30, 18, 12, 20)
        for opcode in (Op.PolyRectangle, Op.PolyFillRectangle):
            client.send(opcode, "IIhhHH", drawable, gc, 45, 5 + 9 * step, 9, 7)
        for opcode in (Op.PolyArc, Op.PolyFillArc):
            client.send(opcode, "IIhhHHhh", drawable, gc, 12 * step + 10, 20, 17, 15, 0, 15000)
        client.send(Op.PolyText8, "IIhhBb2s", drawable, gc, 15 + step, 14, 2, 0, b"Ag")
        client.send(Op.ImageText8, "IIhh2s", drawable, gc, 30 + step, 33, b"Wq", data=2)
        client.send(Op.CopyPlane, "IIIhhhhHHI", bitmap, drawable, gc, 0, 0, 16, 6 + step, 9, 9, 1)
        client.put_pixels(drawable, gc, 48, 28 + step, pattern(3, 5, 4))
        client.copy_area(drawable, drawable, gc, (5, 3), (2 + 3 * step, 6 - 3 * step), (45, 30))


@pytest.mark.parametrize("backing_store", [X.WhenMapped, X.Always])
def test_drawing_on_a_covered_window_is_kept_and_comes_back_unasked(server, backing_store):
    stage = Stage(client := server.client(), {X.CWBackingStore: backing_store})
    uncovered = client.create_pixmap(60, 40)
    client.put_pixels(uncovered, stage.gc, 0, 0, stage.picture)
    stage.set_covered(True)
    for drawable in (stage.id, uncovered):
        draw_everything(client, drawable)
    expected = client.get_pixels(uncovered, 0, 0, 60, 40)
    assert np.array_equal(stage.read(), expected)

    client.copy_area(stage.id, copy := client.create_pixmap(60, 40), stage.gc, (0, 0), (0, 0), (60, 40))
    assert np.array_equal(client.get_pixels(copy, 0, 0, 60, 40), expected)
    stage.set_covered(False)
    assert np.array_equal(client.get_pixels(stage.parent, 7, 9, 60, 40), expected)
    assert heard(client) == [(X.NoExpose,)]


@pytest.mark.parametrize("backing_store", [X.WhenMapped, X.Always])
def test_only_an_always_store_outlasts_unmapping_and_neither_outlasts_a_resize(server, backing_store):
    stage = Stage(client := server.client(), {X.CWBackingStore: backing_store, X.CWBitGravity: X.NorthWestGravity})
    client.send(Op.UnmapWindow, "I", stage.id)
    client.put_pixels(stage.id, stage.gc, 0, 0, pattern(2, 60, 40))
    client.send(Op.MapWindow, "I", stage.id)
    kept = backing_store == X.Always
    assert (stage.exposed() == (0 if kept else 1)).all()
    assert (stage.read() == (pattern(2, 60, 40) if kept else BACKGROUND)).all()

    client.put_pixels(stage.id, stage.gc, 0, 0, stage.picture)
    client.configure(stage.id, {X.CWWidth: 70})
    assert (stage.exposed(70, 40) == 1).all()


@pytest.mark.parametrize("exposures", [0, 1], ids=["quiet", "exposures"])
@pytest.mark.parametrize("covered", [False, True], ids=["in the open", "partly covered"])
@pytest.mark.parametrize("backing_store", [X.WhenMapped, X.Always])
@pytest.mark.parametrize("source", ["the window itself", "a shorter pixmap"])
def test_what_a_copy_finds_no_source_for_is_background_in_the_store_as_on_the_screen(
    server, source, backing_store, covered, exposures
):
    """Destination parts whose source lies outside the source drawable are tiled with the background where they are
    visible or kept in backing store, and with exposures on, both are reported. Uncovered, the window shows them as
    the copy left them, and nobody is asked to repaint."""
    client = server.client()
    parent = top_level(client)
    values = {X.CWBackPixel: BACKGROUND, X.CWBackingStore: backing_store, X.CWEventMask: X.ExposureMask}
    window = client.create_window(10, 10, 100, 100, values, parent)
    gc = client.create_gc(window, {X.GCGraphicsExposures: exposures})
    client.put_pixels(window, gc, 0, 0, pattern(1, 100, 100))
    if source == "the window itself":
        drawable, picture, (x, y) = window, pattern(1, 100, 100), (0, 20)
    else:
        drawable, picture, (x, y) = client.create_pixmap(100, 90), pattern(2, 100, 90), (0, 0)
        client.put_pixels(drawable, gc, 0, 0, picture)
    # One sibling may cover the lower left of the window during the copy; the other covers all of it afterwards.
    corner = client.create_window(0, 60, 60, 90, {X.CWBackPixel: 1}, parent, mapped=covered)
    whole = client.create_window(0, 0, WIDTH, HEIGHT, {X.CWBackPixel: 2}, parent, mapped=False)
    client.events()
    client.copy_area(drawable, window, gc, (x, y), (0, 0), (100, 100))
    # Each pixel takes its source's, where the source drawable has one.
    expected = np.full((100, 100), BACKGROUND)
    expected[: len(picture) - y] = picture[y:]
    if exposures:
        events = [decode(event) for event in client.events()]
        assert {(event.type, event.drawable) for event in events} == {(X.GraphicsExpose, window)}
        assert np.array_equal(area_of(events, 100, 100), expected == BACKGROUND)
    assert heard(client) == []

    client.send(Op.UnmapWindow, "I", corner)
    client.send(Op.MapWindow, "I", whole)
    client.send(Op.UnmapWindow, "I", whole)
    assert np.array_equal(client.get_pixels(window, 0, 0, 100, 100), expected)
    assert heard(client) == []


def test_an_undrawn_store_stands_for_its_background_under_the_copys_plane_and_clip(server):
    client = server.client()
    parent = top_level(client)
    window = client.create_window(0, 0, 20, 20, {X.CWBackPixel: 4, X.CWBackingStore: X.Always}, parent)
    client.create_window(0, 0, 20, 20, {X.CWBackPixel: 0}, parent)
    bitmap = client.create_pixmap(20, 20, 1)
    gc = client.create_gc(bitmap, {X.GCForeground: 1, X.GCBackground: 0})
    client.send(Op.SetClipRectangles, "IhhhhHH", gc, 0, 0, 0, 0, 5, 20)
    client.send(Op.CopyPlane, "IIIhhhhHHI", window, bitmap, gc, 0, 0, 0, 0, 20, 20, 4)
    assert (client.get_pixels(bitmap, 0, 0, 20, 20) == (np.arange(20) < 5)).all()
    assert heard(client) == [(X.NoExpose,)]


@pytest.mark.parametrize("save_under", [0, 1])
def test_a_save_under_spares_the_window_beneath_even_when_that_is_drawn_on(server, save_under):
    stage = Stage(client := server.client(), cover_values={X.CWSaveUnder: save_under})
    stage.set_covered(True)
    client.put_pixels(stage.id, stage.gc, 0, 0, pattern(2, 60, 15))
    stage.set_covered(False)
    lost = Stage.COVERED & (not save_under)
    assert np.array_equal(stage.exposed(), lost)
    assert np.array_equal(stage.read(), np.where(lost, BACKGROUND, np.vstack([pattern(2, 60, 15), stage.picture[15:]])))


def test_a_top_level_menu_with_save_under_leaves_the_screen_as_it_was(server):
    client, viewer = server.client(), server.viewer()
    window = client.create_window(10, 10, 60, 40, {X.CWBackPixel: BACKGROUND, X.CWEventMask: X.ExposureMask})
    client.wait_event(X.Expose)
    client.put_pixels(window, client.create_gc(window), 0, 0, pattern(1, 60, 40))
    menu = client.create_window(30, 20, 60, 20, {X.CWBackPixel: 1, X.CWSaveUnder: 1, X.CWOverrideRedirect: 1})
    client.events()
    viewer.wait_until(lambda screen: (screen[20:40, 30:90] == 1).all(), "the menu")
    client.send(Op.UnmapWindow, "I", menu)
    viewer.wait_until(lambda screen: np.array_equal(screen[10:50, 10:70], pattern(1, 60, 40)), "the picture")
    assert heard(client) == []


def test_a_new_window_keeps_its_first_drawing_though_nobody_hears_of_exposures(server):
    client, viewer = server.client(), server.viewer()
    window = client.create_window(20, 20, 50, 40, {X.CWBackPixel: BACKGROUND}, border=3, mapped=False)
    gc = client.create_gc(window, {X.GCForeground: 0x0000FF})
    fill = client.encode(Op.PolyFillRectangle, "IIhhHH", window, gc, 0, 0, 50, 40)
    client.send_bytes(client.encode(Op.MapWindow, "I", window) + fill, 2)
    client.sync()
    client.sync()  # Any paint message has been handled by now.
    assert (viewer.screen()[23:63, 23:73] == 0x0000FF).all()
