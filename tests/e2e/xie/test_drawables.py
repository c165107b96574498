"""Images between photoflos and drawables, checked with the core's GetImage and PutImage."""

import numpy as np
import pytest
from Xlib import X

from harness import Op
from xie import builder as b
from xie.builder import Flo
from xie.connection import Code, Event, Request, Xie


def noise(depth, shape):
    return np.random.default_rng(depth).integers(1 << depth, size=shape)


@pytest.mark.parametrize("screen, depth", [(24, 24), (24, 1), (8, 8), (4, 4)])
def test_pixel_values_cross_both_ways(new_server, screen, depth):
    xie = Xie(new_server(screen=f"640x480x{screen}").start().client(">"))
    client, pixels = xie.client, noise(depth, (300, 261))
    pixmap = client.create_pixmap(250, 280, depth)
    gc = client.create_gc(pixmap)
    flo = Flo()
    flo.export_drawable(flo.image(pixels, 1 << depth), pixmap, gc, -3, -5)
    xie.run(flo)
    assert (client.get_pixels(pixmap, 0, 0, 250, 280) == pixels[5:285, 3:253]).all()

    client.put_pixels(pixmap, gc, 0, 0, pixels[:280, :250], depth)
    area, plane = pixels[9:279, 7:248], 1 << depth // 2
    flo = Flo()
    assert (xie.compute(flo, flo.import_drawable(pixmap, 7, 9, 241, 270, notify=True), area.shape) == area).all()
    flo = Flo()
    assert (
        xie.compute(flo, flo.import_drawable_plane(pixmap, 7, 9, 241, 270, plane), area.shape) == (area & plane > 0)
    ).all()
    assert xie.events(Event.ImportObscured) == []


@pytest.mark.parametrize("target", ["window", "pixmap"])
@pytest.mark.parametrize("style, zeros", [(X.FillSolid, 0x0000FF), (X.FillStippled, 0x123456)])
def test_a_plane_is_painted_in_the_colours_of_the_gc_and_no_wider(xie, target, style, zeros):
    client, bits = xie.client, noise(1, (70, 13))
    drawable = client.create_window(10, 20, 40, 80) if target == "window" else client.create_pixmap(40, 80)
    client.fill(drawable, client.create_gc(drawable, {X.GCForeground: 0x123456}), (0, 0, 40, 80))
    stipple = client.create_pixmap(8, 8, 1)
    client.fill(stipple, client.create_gc(stipple), (0, 0, 8, 8))
    values = {X.GCForeground: 0xFF0000, X.GCBackground: 0x0000FF, X.GCFillStyle: style, X.GCStipple: stipple}
    gc = client.create_gc(drawable, values)
    flo = Flo()
    flo.export_drawable_plane(flo.image(bits, 2), drawable, gc, 2, 3)
    xie.run(flo)
    # The GC has its own style again, so this paints nothing through the empty stipple.
    client.fill(drawable, gc, (30, 0, 10, 80))
    expected = np.full((80, 40), 0x123456)
    expected[3:73, 2:15] = np.where(bits, 0xFF0000, zeros)
    expected[:, 30:] = 0xFF0000 if style == X.FillSolid else 0x123456
    assert (client.get_pixels(drawable, 0, 0, 40, 80) == expected).all()


def test_what_a_sibling_covers_arrives_as_the_fill_value_and_is_reported(either_xie):
    xie, client, pixels = either_xie, either_xie.client, noise(24, (90, 100))
    parent = client.create_window(30, 40, 200, 200)
    window = client.create_window(11, 12, 100, 90, parent=parent, border=2)
    client.put_pixels(window, client.create_gc(window), 0, 0, pixels)
    client.create_window(63, 0, 100, 200, {X.CWBackPixel: 0}, parent=parent)
    pixels[:, 50:] = 0xABCDEF
    for notify in False, True:
        flo = Flo()
        image = flo.import_drawable(window, 5, 10, 90, 80, fill=0xABCDEF, notify=notify)
        assert (xie.compute(flo, image, (80, 90)) == pixels[10:, 5:95]).all()
        reports = [event.unpack("HHIhhHH", 16) for event in xie.events(Event.ImportObscured)]
        assert reports == [(image, b.Type.ImportDrawable, window, 50, 10, 45, 80)] * notify


@pytest.mark.parametrize("replacement, code", [(None, Code.Drawable), ((8, 24), Code.Match), ((4, 1), Code.Drawable)])
def test_a_drawable_that_is_replaced_in_the_middle_of_a_run_is_noticed(xie, replacement, code):
    client = xie.client
    pixmap = client.create_pixmap(8, 8, 1)
    flo = Flo()
    flo.export_client_photo(flo.import_drawable(pixmap, 0, 0, 8, 8))
    flo.export_client_roi(region := flo.import_client_roi(0))
    name = xie.immediate(flo)
    client.send(Op.FreePixmap, "I", pixmap)
    if replacement:
        client.send(Op.CreatePixmap, "IIHH", pixmap, client.root, replacement[0], 8, data=replacement[1])
    xie.put(name, region, b"")
    assert [(error.code, error.phototag) for error in xie.errors()] == [(code, 1)]


def test_a_gc_that_is_freed_in_the_middle_of_a_run_is_noticed(xie):
    pixmap = xie.client.create_pixmap(8, 8, 1)
    gc = xie.client.create_gc(pixmap)
    flo = Flo()
    flo.export_drawable(flo.import_client_photo(8, 1, 2, b.decode_single(1)), pixmap, gc)
    name = xie.immediate(flo)
    xie.client.send(Op.FreeGC, "I", gc)
    xie.put(name, 1, b"x")
    assert [(error.code, error.value) for error in xie.errors()] == [(Code.GC, gc)]


def import_window(xie, window, width, height):
    """The pixels, with a fill value of 7, and the rectangles reported as obscured."""
    flo = Flo()
    pixels = xie.compute(flo, flo.import_drawable(window, 0, 0, width, height, fill=7, notify=True), (height, width))
    return pixels, [event.unpack("hhHH", 24) for event in xie.events(Event.ImportObscured)]


@pytest.mark.parametrize("backing_store", [X.NotUseful, X.WhenMapped])
@pytest.mark.parametrize("nested", [False, True])
def test_what_backing_store_kept_is_neither_filled_nor_reported(xie, nested, backing_store):
    client, pixels = xie.client, noise(24, (90, 100))
    parent = client.create_window(5, 6, 300, 300) if nested else None
    window = client.create_window(20, 30, 100, 90, {X.CWBackingStore: backing_store}, parent=parent)
    client.put_pixels(window, client.create_gc(window), 0, 0, pixels)
    client.create_window(80, 70, 100, 100, {X.CWBackPixel: 0}, parent=parent)
    lost = [] if backing_store else [(60, 40, 40, 50)]
    for x, y, _, _ in lost:
        pixels[y:, x:] = 7
    imported, reports = import_window(xie, window, 100, 90)
    assert reports == lost and (imported == pixels).all()


def test_what_lies_off_the_screen_is_filled_and_a_failed_run_reports_none_of_it(xie):
    client, pixels = xie.client, noise(24, (40, 50))
    window = client.create_window(-20, 10, 50, 40)
    client.put_pixels(window, client.create_gc(window), 0, 0, pixels)
    pixels[:, :20] = 7
    imported, reports = import_window(xie, window, 50, 40)
    assert reports == [(0, 0, 20, 40)] and (imported == pixels).all()

    flo = Flo()
    flo.export_client_photo(flo.import_drawable(window, 0, 0, 50, 40, notify=True), b.encode_single(32))
    xie.send(Request.Abort, "II", *xie.immediate(flo))
    assert xie.events(Event.ImportObscured) == []


def test_an_image_reaches_the_screen_through_the_function_and_clip_of_the_gc(server, xie):
    client, pixels = xie.client, noise(24, (120, 100))
    window = client.create_window(30, 40, 100, 120, {X.CWBackPixel: 0x0F0F0F})
    gc = client.create_gc(window, {X.GCFunction: X.GXxor})
    client.send(Op.SetClipRectangles, "IhhhhHH", gc, 0, 0, 10, 20, 50, 90)
    flo = Flo()
    flo.export_drawable(flo.image(pixels, 1 << 24), window, gc)
    xie.run(flo)
    expected = np.full(pixels.shape, 0x0F0F0F)
    expected[20:110, 10:60] ^= pixels[20:110, 10:60]
    server.viewer().wait_until(lambda screen: (screen[40:160, 30:130] == expected).all())
