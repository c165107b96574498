"""Copies from windows that the X tree believes whole, but that another program's window or the screen's edge cuts."""

import numpy as np
import pytest
from Xlib import X

from harness import Op

WM_SYSCOMMAND, STARTER_COMMAND = 0x112, 302
WIDTH, HEIGHT, STEP = 800, 600, 20


def area_of(events):
    """How often each pixel is named by some Expose or GraphicsExpose events."""
    counts = np.zeros((HEIGHT, WIDTH), int)
    for x, y, width, height in (event.unpack("HHHH", 8) for event in events):
        counts[y : y + height, x : x + width] += 1
    return counts


def await_exposures(client, kind):
    events = [client.wait_event(kind)]
    while events[-1].unpack("H", 16 if kind == X.Expose else 18) != (0,):
        events.append(client.wait_event(kind))
    return area_of(events)


class CoveredWindow:
    """A window of noise that fills the screen, with the application starter's dialog over its middle."""

    def __init__(self, server, backing_store=X.NotUseful):
        self.client, self.viewer = client, viewer = server.client(), server.viewer()
        values = {X.CWBackPixel: 1, X.CWEventMask: X.ExposureMask, X.CWBackingStore: backing_store}
        self.id = client.create_window(0, 0, WIDTH, HEIGHT, values)
        self.gc = client.create_gc(self.id)
        self.pixels = np.random.default_rng(1).integers(0x010101, 0x7F7F7F, (HEIGHT, WIDTH)) | 0x010101
        client.put_pixels(self.id, self.gc, 0, 0, self.pixels)
        client.events()
        assert np.array_equal(viewer.screen(), self.pixels)

        server.control("post", WM_SYSCOMMAND, STARTER_COMMAND)
        self.cover = viewer.wait_until(self._shows_whole_cover, "the dialog") != self.pixels
        client.events()

    def _shows_whole_cover(self, screen):
        changed = screen != self.pixels
        return changed.any() and np.array_equal(changed, np.outer(changed.any(axis=1), changed.any(axis=0)))

    def uncover(self):
        self.viewer.press("Escape")


def test_scrolling_under_a_dialog_moves_what_shows_and_reports_the_rest(server):
    window = CoveredWindow(server)
    client, cover, dialog = window.client, window.cover, window.viewer.screen()
    client.copy_area(window.id, window.id, window.gc, (0, STEP), (0, 0), (WIDTH, HEIGHT - STEP))
    lost = np.roll(cover, -STEP, axis=0) & ~cover
    assert np.array_equal(await_exposures(client, X.GraphicsExpose), lost)

    expected = np.where(lost, 1, np.vstack([window.pixels[STEP:], window.pixels[-STEP:]]))
    assert np.array_equal(window.viewer.screen()[~cover], expected[~cover])
    assert np.mean(window.viewer.screen()[cover] != dialog[cover]) < 0.001, "only a caret may change"

    window.uncover()
    assert np.array_equal(await_exposures(client, X.Expose), cover)
    client.put_pixels(window.id, window.gc, 0, 0, window.pixels)
    assert client.events() == []
    assert np.array_equal(window.viewer.screen(), window.pixels)


def test_a_child_moved_from_under_a_dialog_exposes_only_itself(server):
    window = CoveredWindow(server)
    client, (rows, columns) = window.client, np.nonzero(window.cover)
    top, left = int(rows.min()) + 10, int(columns.min())
    child = client.create_window(left - 50, top, 100, 40, {X.CWBackPixel: 2}, parent=window.id)
    watched = {X.CWBackPixel: 3, X.CWEventMask: X.ExposureMask}
    above = client.create_window(left - 110, top - 5, 70, 50, watched, parent=window.id)
    client.sync()
    client.events()
    client.configure(child, {X.CWX: left - 150})
    client.sync()
    assert [event for event in client.events() if event.unpack("I", 4) == (above,)] == []


@pytest.mark.parametrize("scrolled", [False, True])
def test_backing_store_brings_back_what_a_dialog_covered(server, scrolled):
    window = CoveredWindow(server, X.Always)
    client, expected = window.client, window.pixels
    if scrolled:
        client.copy_area(window.id, window.id, window.gc, (0, STEP), (0, 0), (WIDTH, HEIGHT - STEP))
        expected = np.vstack([expected[STEP:], expected[-STEP:]])
    client.sync()
    window.uncover()
    window.viewer.wait_until(lambda screen: np.array_equal(screen, expected), "the stored pixels")
    assert [event for event in client.events() if event.type != X.NoExpose] == []


def test_a_plane_copied_from_under_a_dialog_comes_from_backing_store(server):
    window = CoveredWindow(server, X.Always)
    client, pixmap = window.client, window.client.create_pixmap(WIDTH, HEIGHT)
    gc = client.create_gc(pixmap, {X.GCForeground: 0xFFFFFF, X.GCBackground: 0x000010})
    client.send(Op.CopyPlane, "IIIhhhhHHI", window.id, pixmap, gc, 0, 0, 0, 0, WIDTH, HEIGHT, 1 << 3)
    expected = np.where(window.pixels & 8, 0xFFFFFF, 0x000010)
    assert np.array_equal(client.get_pixels(pixmap, 0, 0, WIDTH, HEIGHT), expected)


def test_what_hangs_over_the_screens_edge_is_reported_and_not_copied(server):
    client = server.client()
    window = client.create_window(WIDTH - 30, HEIGHT - 20, 50, 50, {X.CWBackPixel: 7})
    pixmap = client.create_pixmap(50, 50)
    client.copy_area(window, pixmap, client.create_gc(pixmap), (0, 0), (0, 0), (50, 50))
    shown = np.pad(np.ones((20, 30), bool), ((0, 30), (0, 20)))
    assert np.array_equal(await_exposures(client, X.GraphicsExpose)[:50, :50], ~shown)
    assert np.array_equal(client.get_pixels(pixmap, 0, 0, 50, 50), 7 * shown)


def test_an_outline_on_the_root_crosses_other_windows_and_comes_off_again(server):
    client, viewer = server.client(), server.viewer()
    client.create_window(50, 50, 100, 100, {X.CWBackPixel: 0x123456})
    values = {X.GCFunction: X.GXxor, X.GCForeground: 0xFFFFFF, X.GCSubwindowMode: X.IncludeInferiors}
    gc = client.create_gc(client.root, values)
    client.sync()
    before, outline = viewer.screen(), np.zeros((HEIGHT, WIDTH), np.uint32)
    outline[20:101, 30:111], outline[21:100, 31:110] = 0xFFFFFF, 0
    for expected in (before ^ outline, before):
        client.send(Op.PolyRectangle, "IIhhHH", client.root, gc, 30, 20, 80, 80)
        client.sync()
        assert np.array_equal(viewer.screen()[:200, :200], expected[:200, :200])


def root_requests(client):
    """Requests that each draw over the window at (50, 50), with the values of a GC for them."""
    tile, stipple = client.create_pixmap(3, 3), client.create_pixmap(5, 3, 1)
    client.put_pixels(tile, client.create_gc(tile), 0, 0, [[0xFFFFFF, 0, 0x00FF00], [0, 0xFF, 0], [0x808080, 0, 0]])
    client.put_pixels(stipple, client.create_gc(stipple), 0, 0, [[1, 0, 1, 1, 0], [0, 1, 0, 0, 1], [1, 1, 0, 1, 0]], 1)
    tiled = {X.GCFillStyle: X.FillTiled, X.GCTile: tile}
    stippled = {X.GCFillStyle: X.FillStippled, X.GCStipple: stipple}
    arc = "hhHHhh", 30, 30, 140, 130, 20 * 64, 300 * 64
    image = np.random.default_rng(4).integers(0, 0xFFFFFF, (60, 70))
    text = bytes([6, 0]) + bytes(range(4, 64, 10))
    return {
        "thin arc": ({}, lambda d, gc: client.send(Op.PolyArc, "II" + arc[0], d, gc, *arc[1:])),
        "wide arc": ({X.GCLineWidth: 9}, lambda d, gc: client.send(Op.PolyArc, "II" + arc[0], d, gc, *arc[1:])),
        "tiled arc": (tiled, lambda d, gc: client.send(Op.PolyFillArc, "II" + arc[0], d, gc, *arc[1:])),
        "wide line": (
            {X.GCLineWidth: 7, X.GCCapStyle: X.CapProjecting},
            lambda d, gc: client.send(Op.PolyLine, "IIhhhhhh", d, gc, 20, 40, 180, 90, 70, 170),
        ),
        "tile": (tiled, lambda d, gc: client.fill(d, gc, (40, 40, 120, 120))),
        "stipple": (stippled, lambda d, gc: client.fill(d, gc, (40, 40, 120, 120))),
        "copy": ({}, lambda d, gc: client.copy_area(d, d, gc, (20, 20), (70, 60), (100, 100))),
        "image": ({}, lambda d, gc: client.put_pixels(d, gc, 60, 70, image)),
        "patterned text": (
            {**stippled, X.GCFont: client.open_font("cursor")},
            lambda d, gc: client.send(Op.PolyText8, "IIhh", d, gc, 40, 120, tail=text),
        ),
    }


ROOT_REQUESTS = ["thin arc", "wide arc", "tiled arc", "wide line", "tile", "stipple", "copy", "image", "patterned text"]


@pytest.mark.parametrize("mode", [X.IncludeInferiors, X.ClipByChildren])
@pytest.mark.parametrize("name", ROOT_REQUESTS)
def test_whatever_is_drawn_on_the_root_crosses_other_windows_with_inferiors_only(server, name, mode):
    client, viewer = server.client(), server.viewer()
    client.create_window(50, 50, 100, 100, {X.CWBackPixel: 0x123456})
    values, draw = root_requests(client)[name]
    values = {X.GCFunction: X.GXxor, X.GCForeground: 0xF0F0F0, **values}
    model = client.create_pixmap(200, 200)
    client.sync()
    before = viewer.screen()[:200, :200]
    client.put_pixels(model, client.create_gc(model), 0, 0, before)
    draw(model, client.create_gc(model, values))
    expected = client.get_pixels(model, 0, 0, 200, 200)
    assert (expected != before)[50:150, 50:150].any()
    if mode == X.ClipByChildren:
        # The window's pixels are not the root's, neither to draw on nor to copy from.
        kept = np.zeros((200, 200), bool)
        kept[50:150, 50:150] = True
        if name == "copy":
            kept[90:190, 100:200] = True  # Copied from the window.
        expected = np.where(kept, before, expected)

    draw(client.root, client.create_gc(client.root, {X.GCSubwindowMode: mode, **values}))
    client.sync()
    assert np.array_equal(viewer.screen()[:200, :200], expected)
