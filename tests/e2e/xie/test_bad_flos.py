"""Every refused photoflo gets its flo error, naming the element at fault, and the connection goes on."""

import random

import numpy as np

from xie import builder as b
from xie.builder import ArithmeticOp, CompareOp, Fields, Flo, MathOp, Technique, Type
from xie.connection import Code, Request

LUMA = 0.3, 0.6, 0.1
COLOR_ALLOC, CONSTRAIN, FROM_RGB, TO_RGB, DECODE = 2, 4, 6, 8, 12
ENCODE, GAMUT, GEOMETRY, HISTOGRAM, WHITE = 16, 18, 20, 22, 24

# The phototags of the sources that every case may use, and of the element that it adds.
GREY, RGB, BITS, WIDE, LUT, ROI, FLOATS, CASE = range(1, 9)


def sources():
    flo = Flo()
    flo.image(np.zeros((2, 2)))
    flo.image(np.zeros((3, 2, 2)))
    flo.image(np.zeros((2, 2)), 2)
    flo.image(np.zeros((2, 2)), 70000)
    flo.table(range(256))
    flo.region((0, 0, 1, 1))
    flo.unconstrain(GREY)
    return flo


def photo(width=2, levels=256, decode=b.decode_single(), bands=1):
    return lambda flo: flo.import_client_photo(width, 2, levels, decode, bands)


def cases(xie):
    client = xie.client
    missing, pixmap, bitmap = client.new_id(), client.create_pixmap(8, 8), client.create_pixmap(8, 8, 1)
    gc, unmapped = client.create_gc(pixmap), client.create_window(0, 0, 8, 8, mapped=False)
    photomap, lut, roi, colors = (
        xie.create(Request["Create" + kind]) for kind in ("Photomap", "LUT", "ROI", "ColorList")
    )
    matrix = np.eye(3)
    return [
        # The list and the graph.
        (lambda f: f.add(38, Fields("I", 0)), Code.Element, 0),
        (lambda f: f.add(Type.Unconstrain, Fields("H6x", GREY)), Code.Length, 0),
        (lambda f: f.add(Type.Unconstrain, Fields("H2x", GREY), length=0), Code.Length, 0),
        (lambda f: f.add(Type.ExportClientROI, Fields("HBx", ROI, 1), length=999), Code.Length, 0),
        (lambda f: f.add(Type.PasteUp, Fields("H22x", 3)), Code.Length, 0),
        (lambda f: f.dither(GREY, 2, Technique(4, length=9)), Code.Length, 0),
        (lambda f: f.unconstrain(0), Code.Source, 0),
        (lambda f: f.unconstrain(CASE), Code.Source, 0),
        (lambda f: f.unconstrain(CASE + 1), Code.Source, 0),
        (lambda f: f.unconstrain(99), Code.Source, 0),
        (lambda f: f.paste_up(2, 2, []), Code.Source, 0),
        (lambda f: f.paste_up(2, 2, [(GREY, 0, 0), (0, 0, 0)]), Code.Source, 0),
        # Imports.
        (photo(width=0), Code.Value, 0),
        (photo(width=1 << 29), Code.Alloc, 0),
        (photo(levels=(1 << 24) + 1), Code.Match, 0),
        (photo(decode=b.decode_single(pad=3)), Code.Technique, (DECODE, 2, 2)),
        (photo(decode=b.decode_single(7)), Code.Technique, (DECODE, 2, 2)),
        (photo(decode=b.decode_single(), bands=3), Code.Technique, (DECODE, 2, 2)),
        (photo(decode=b.decode_triple(23, interleave=b.BY_PIXEL), bands=3), Code.Technique, (DECODE, 3, 4)),
        (photo(decode=b.decode_bitonal(b.G42D)), Code.Match, 0),
        (lambda f: f.import_client_lut(4, 1), Code.Match, 0),
        (lambda f: f.import_client_lut(4, 4, band_order=3), Code.Value, 3),
        (lambda f: f.import_drawable(unmapped, 0, 0, 1, 1), Code.Drawable, unmapped),
        (lambda f: f.import_drawable(pixmap, -1, 0, 1, 1), Code.Value, 0xFFFFFFFF),
        (lambda f: f.import_drawable(pixmap, 4, 0, 5, 1), Code.Value, 5),
        (lambda f: f.import_drawable(pixmap, 0, 0, 0, 1), Code.Value, 0),
        (lambda f: f.import_drawable_plane(pixmap, 0, 0, 1, 1, 3), Code.Value, 3),
        (lambda f: f.import_drawable_plane(bitmap, 0, 0, 1, 1, 2), Code.Value, 2),
        (lambda f: f.import_lut(missing), Code.LUT, missing),
        (lambda f: f.import_photomap(missing), Code.Photomap, missing),
        (lambda f: f.import_roi(missing), Code.ROI, missing),
        # Process elements.
        (lambda f: f.arithmetic(GREY, ArithmeticOp.Mul, GREY), Code.Source, 0),
        (lambda f: f.arithmetic(GREY, 10), Code.Operator, 10),
        (lambda f: f.arithmetic(GREY, ArithmeticOp.Add, WIDE), Code.Match, 0),
        (lambda f: f.math(BITS, MathOp.Ln), Code.Match, 0),
        (lambda f: f.math(GREY, MathOp.Ln, domain=RGB), Code.Domain, RGB),
        (lambda f: f.logical(WIDE, 1), Code.Match, 0),
        (lambda f: f.logical(GREY, 16), Code.Operator, 16),
        (lambda f: f.compare(RGB, CompareOp.EQ, mask=3), Code.Match, 0),
        (lambda f: f.compare(RGB, CompareOp.LT, combine=True), Code.Match, 0),
        (lambda f: f.compare(LUT, CompareOp.LT), Code.Match, 0),
        (lambda f: f.point(WIDE, LUT), Code.Match, 0),
        (lambda f: f.point(RGB, LUT), Code.Match, 0),
        (lambda f: f.blend(GREY, 1.5), Code.Value, 0x3FC00000),
        (lambda f: f.blend(GREY, 0, alpha=GREY), Code.Value, 0),
        (lambda f: f.band_combine(GREY, GREY, FLOATS), Code.Match, 0),
        (lambda f: f.band_combine(GREY, GREY, WIDE), Code.Match, 0),
        (lambda f: f.band_extract(GREY, 2, LUMA), Code.Match, 0),
        (lambda f: f.band_select(RGB, 3), Code.Value, 3),
        (lambda f: f.constrain(RGB, 70000), Code.Value, 70000),
        (lambda f: f.constrain(GREY, 4, Technique(2)), Code.Technique, (CONSTRAIN, 2, 0)),
        (lambda f: f.constrain(GREY, 4, b.clip_scale(1, 1, 0, 3)), Code.Technique, (CONSTRAIN, 2, 12)),
        (lambda f: f.convert_from_index(GREY, missing), Code.Colormap, missing),
        (lambda f: f.convert_from_index(GREY, client.colormap, bands=6, precision=5), Code.Value, 5),
        (lambda f: f.convert_to_index(RGB, client.colormap, missing), Code.ColorList, missing),
        (lambda f: f.convert_to_index(RGB, client.colormap, colors), Code.Technique, (COLOR_ALLOC, 2, 1)),
        (lambda f: f.convert_from_rgb(RGB, b.DEFAULT), Code.Technique, (FROM_RGB, 0, 0)),
        (lambda f: f.convert_from_rgb(RGB, b.ycc(256, LUMA, 2**-11)), Code.Value, 0x3A000000),
        (lambda f: f.convert_from_rgb(RGB, b.cie(2, matrix, Technique(2, length=3))), Code.Technique, (WHITE, 2, 3)),
        (lambda f: f.convert_to_rgb(RGB, b.ycbcr(256, LUMA, 0, gamut=3)), Code.Technique, (GAMUT, 3, 0)),
        (lambda f: f.convert_to_rgb(RGB, b.cie(4, matrix, gamut=1)), Code.Technique, (TO_RGB, 4, 11)),
        (lambda f: f.convolve(GREY, np.ones((4, 4))), Code.Value, 4),
        (lambda f: f.dither(GREY, 257), Code.Value, 257),
        (lambda f: f.dither(LUT, 2), Code.Match, 0),
        (lambda f: f.geometry(GREY, 0, 1), Code.Value, 0),
        (lambda f: f.geometry(GREY, 1 << 29, 1), Code.Alloc, 0),
        (lambda f: f.geometry(GREY, 1, 1, technique=Technique(0, Fields("I", 0))), Code.Technique, (GEOMETRY, 0, 1)),
        (lambda f: f.geometry(GREY, 1, 1, technique=b.gaussian_geometry(0, 1, 1)), Code.Technique, (GEOMETRY, 10, 3)),
        (lambda f: f.match_histogram(GREY, b.hyperbolic(-0.5)), Code.Technique, (HISTOGRAM, 6, 2)),
        (lambda f: f.paste_up(2, 2, [(GREY, 0, 0), (BITS, 0, 0)]), Code.Match, 0),
        (lambda f: f.unconstrain(FLOATS), Code.Implementation, 0),
        # Exports.
        (lambda f: f.export_client_photo(GREY, b.DEFAULT), Code.Technique, (ENCODE, 0, 0)),
        (lambda f: f.export_client_photo(GREY, notify=0), Code.Value, 0),
        (lambda f: f.export_client_photo(FLOATS), Code.Match, 0),
        (lambda f: f.export_client_photo(RGB), Code.Technique, (ENCODE, 2, 1)),
        (lambda f: f.export_client_photo(GREY, b.encode_triple()), Code.Technique, (ENCODE, 3, 3)),
        (lambda f: f.export_client_photo(BITS, b.encode_bitonal(b.G32D, k=1 << 16)), Code.Technique, (ENCODE, 6, 2)),
        (lambda f: f.export_client_photo(GREY, b.encode_jpeg(q=bytes(6))), Code.Technique, (ENCODE, 10, 6)),
        (lambda f: f.export_client_photo(GREY, Technique(10, Fields("8xH6x", 64))), Code.Technique, (ENCODE, 10, 4)),
        (lambda f: f.export_client_photo(BITS, b.encode_jpeg()), Code.Technique, (ENCODE, 10, 4)),
        (lambda f: f.export_client_histogram(RGB), Code.Match, 0),
        (lambda f: f.export_client_lut(LUT, start=0xFFFFFFFF, length=2), Code.Match, 0),
        (lambda f: f.export_drawable(GREY, pixmap, gc), Code.Match, 0),
        (lambda f: f.export_drawable_plane(BITS, bitmap, gc), Code.Match, 0),
        (lambda f: f.export_drawable_plane(BITS, missing, gc), Code.Drawable, missing),
        (lambda f: f.export_drawable_plane(BITS, pixmap, 0), Code.GC, 0),
        (lambda f: f.export_lut(LUT, lut, start=(0, 5, 0)), Code.Value, 5),
        (lambda f: f.export_lut(LUT, lut, merge=True), Code.Match, 0),
        (lambda f: f.export_photomap(LUT, photomap), Code.Match, 0),
        (lambda f: f.export_photomap(GREY, photomap, b.server_choice(3)), Code.Technique, (ENCODE, 1, 1)),
        (lambda f: f.export_roi(ROI, missing), Code.ROI, missing),
    ], photomap


def test_each_fault_is_reported_at_its_element(either_xie):
    table, photomap = cases(either_xie)
    for number, (add, code, value) in enumerate(table):
        flo = sources()
        add(flo)
        kind = flo.elements[-1].values[0]
        if kind < Type.ExportClientHistogram:
            flo.export_photomap(CASE, photomap)
        either_xie.immediate(flo)
        errors = [(error.code, error.value, error.phototag, error.type) for error in either_xie.errors()]
        assert errors == [(code, value, CASE, kind)], f"case {number}, element type {kind}"


def test_errors_that_name_another_element_or_none(xie):
    flo = sources()
    flo.export_client_lut(GREY)
    error = xie.failure(flo)
    assert (error.code, error.phototag, error.type) == (Code.Source, GREY, Type.ExportClientLUT)
    flo = Flo()
    flo.export_client_photo(flo.import_photomap(xie.create(Request.CreatePhotomap)))
    error = xie.failure(flo)
    assert (error.code, error.phototag, error.type) == (Code.Access, 0, 0)


def test_damaged_element_lists_never_hurt_the_server(either_xie):
    xie, chance = either_xie, random.Random(5)
    table, photomap = cases(xie)
    for _ in range(1500):
        flo = sources()
        chance.choice(table)[0](flo)
        flo.export_photomap(CASE, photomap)
        data = bytearray(flo.pack(xie.client.order))
        start = len(sources().pack("<"))
        for _ in range(chance.randint(1, 3)):
            data[chance.randrange(start, len(data))] = chance.choice([0, 1, 2, 3, 7, 8, 255])
        name = xie.photospace, 1
        xie.send(Request.ExecuteImmediate, "IIH2x", *name, len(flo.elements), tail=bytes(data))
        xie.send(Request.Abort, "II", *name)
        assert len(xie.errors()) <= 1
