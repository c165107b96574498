"""Lookup tables and regions of interest on their way in and out, and process domains."""

import random
import struct

import numpy as np
import pytest

from xie import builder as b
from xie.builder import Fields, Flo
from xie.connection import MORE, Code, Event, Request


def numbers(xie, code, data):
    return [value for (value,) in struct.iter_unpack(xie.client.order + code, data)]


def read_lut(xie, lut, codes, **options):
    flo = Flo()
    tag = flo.export_client_lut(flo.import_lut(lut), bands=len(codes), **options)
    return [numbers(xie, code, data) for code, data in zip(codes, xie.run(flo)[tag])]


def write_lut(xie, lut, entries, levels, band_order=b.LS, **options):
    flo = Flo()
    flo.export_lut(flo.table(entries, levels, band_order), lut, **options)
    xie.run(flo)


def test_a_stored_table_is_read_in_ranges_and_merged_into(either_xie):
    xie, entries = either_xie, list(range(3000, 4024))
    lut = xie.create(Request.CreateLUT)
    write_lut(xie, lut, entries, 4096)
    assert read_lut(xie, lut, "H", start=10, length=20, notify=b.FIRST_DATA) == [entries[10:30]]
    assert [event.unpack("3I", 20) for event in xie.events(Event.ExportAvailable)] == [(20, 0, 0)]
    assert read_lut(xie, lut, "H", start=1020) == [entries[1020:]]
    write_lut(xie, lut, [1, 2, 3], 4096, merge=True, start=5)
    assert read_lut(xie, lut, "H") == [entries[:5] + [1, 2, 3] + entries[8:]]


def test_a_merge_is_refused_when_the_table_has_shrunk_since_the_start(xie):
    lut = xie.create(Request.CreateLUT)
    write_lut(xie, lut, [0] * 9, 256)
    flo = Flo()
    flo.export_lut(flo.import_client_lut(4, 256), lut, merge=True, start=5)
    name = xie.immediate(flo)
    write_lut(xie, lut, [7, 7], 256)
    xie.put(name, 1, bytes(4))
    assert [error.code for error in xie.errors()] == [Code.Match] and read_lut(xie, lut, "B") == [[7, 7]]


def test_a_merge_leaves_a_run_that_is_reading_the_table_the_entries_it_started_with(xie):
    lut = xie.create(Request.CreateLUT)
    write_lut(xie, lut, [1, 2, 3], 256)
    flo = Flo()
    table = flo.export_client_lut(flo.import_lut(lut))
    flo.export_client_roi(region := flo.import_client_roi(0))
    name = xie.immediate(flo)
    write_lut(xie, lut, [9], 256, merge=True, start=1)
    xie.put(name, region, b"")
    assert xie.drain(name, table) == bytes([1, 2, 3])
    assert read_lut(xie, lut, "B") == [[1, 9, 3]]


def test_a_table_made_under_the_id_of_one_destroyed_in_mid_run_is_left_alone(xie):
    lut = xie.create(Request.CreateLUT)
    flo = Flo()
    flo.export_lut(flo.import_client_lut(3, 256), lut)
    name = xie.immediate(flo)
    xie.send(Request.DestroyLUT, "I", lut)
    xie.send(Request.CreateLUT, "I", lut)
    write_lut(xie, lut, [7], 256)
    xie.put(name, 1, bytes([1, 2, 3]))
    assert xie.errors() == [] and read_lut(xie, lut, "B") == [[7]]


def test_unequal_bands_keep_their_entry_sizes_in_either_band_order(either_xie):
    xie, bands = either_xie, [[1, 2], [3], [400, 500, 600]]
    lut = xie.create(Request.CreateLUT)
    write_lut(xie, lut, bands, (4, 256, 1000), b.MS)
    assert read_lut(xie, lut, "HBB") == bands[::-1]
    assert read_lut(xie, lut, "BBH", band_order=b.MS) == bands


@pytest.mark.parametrize("sent, table", [([70000], [70000, 0, 0]), ([1, 2, 3, 4], [1, 2, 3])])
def test_a_short_table_is_filled_with_zeros_and_a_long_one_is_cut(either_xie, sent, table):
    flo = Flo()
    tag = flo.export_client_lut(flo.import_client_lut(3, 1 << 24))
    name = either_xie.immediate(flo)
    either_xie.put(name, 1, Fields(f"{len(sent)}I", *sent), piece=4)
    state, first = either_xie.get(name, tag, limit=7)
    assert (state, len(first)) == (MORE, 4)
    assert numbers(either_xie, "I", first + either_xie.drain(name, tag)) == table


@pytest.mark.parametrize(
    "add",
    [
        lambda flo: flo.export_client_lut(flo.import_client_lut(32769, 256)),
        lambda flo: flo.export_client_lut(flo.import_client_lut((1 << 30) + 1, 1 << 24)),
        lambda flo: flo.export_client_roi(flo.import_client_roi(4096)),
        lambda flo: flo.export_client_roi(flo.region(*((2 * i, i, 1, 1000) for i in range(1000)))),
    ],
)
def test_tables_and_regions_are_bounded_by_the_largest_block(xie, add):
    add(flo := Flo())
    assert xie.failure(flo).code == Code.Alloc


def through_a_resource(xie, rectangles):
    roi = xie.create(Request.CreateROI)
    flo = Flo()
    flo.export_roi(flo.region(*rectangles), roi)
    xie.run(flo)
    flo = Flo()
    tag = flo.export_client_roi(flo.import_roi(roi))
    return list(struct.iter_unpack(xie.client.order + "iiII", xie.run(flo)[tag][0]))


def test_rectangles_read_back_as_their_banded_union(either_xie):
    top = (1 << 31) - 1
    cases = [
        ([(0, 0, 10, 10), (5, 5, 10, 10)], [(0, 0, 10, 5), (0, 5, 15, 5), (5, 10, 10, 5)]),
        ([(20, 0, 5, 10), (10, 0, 5, 10), (0, 0, 10, 10)], [(0, 0, 15, 10), (20, 0, 5, 10)]),
        ([(-3, 4, 2, 6), (-3, -4, 2, 8), (9, 9, 0, 9)], [(-3, -4, 2, 14)]),
        ([(top - 1, -top, 9, 1), (-top, 0, 1, 0xFFFFFFFF)], [(top - 1, -top, 1, 1), (-top, 0, 1, top)]),
        ([], [(0, 0, 0, 0)]),
    ]
    for sent, union in cases:
        assert through_a_resource(either_xie, sent) == union


def test_too_few_rectangles_fail_the_run(xie):
    flo = Flo()
    flo.export_client_roi(flo.import_client_roi(3, data=bytes(32)))
    error = xie.failure(flo)
    assert (error.code, error.value) == (Code.Value, 3)


@pytest.mark.parametrize("kind", ["region", "plane"])
def test_only_pixels_inside_the_domain_change_and_other_consumers_see_none_of_it(xie, kind):
    chance, pixels = random.Random(4), np.random.default_rng(4).integers(256, size=(3, 150, 130))
    rectangles = [
        (chance.randrange(20, 70), chance.randrange(170), chance.randrange(30), chance.randrange(30)) for _ in range(25)
    ]
    plane = np.zeros((200, 100), bool)
    for x, y, width, height in rectangles:
        plane[y : y + height, x : x + width] = True
    photomap = xie.create(Request.CreatePhotomap)
    for dx, dy in (0, 0), (-37, -60), (45, 33), (130, 0), (0, -200), ((1 << 31) - 1, -(1 << 31)):
        rows, columns = np.indices(pixels.shape[1:]) - np.array([dy, dx]).reshape(2, 1, 1)
        inside = (rows >= 0) & (rows < 200) & (columns >= 0) & (columns < 100) & plane[rows % 200, columns % 100]
        flo = Flo()
        image, table = flo.image(pixels), flo.table([range(255, -1, -1)] * 3)
        domain = flo.region(*rectangles) if kind == "region" else flo.image(plane, 2)
        inverse = flo.point(image, table, mask=5, domain=(domain, dx, dy))
        flo.export_photomap(image, photomap)
        expected = np.where(inside & np.array([1, 0, 1], bool).reshape(3, 1, 1), 255 - pixels, pixels)
        assert (xie.compute(flo, inverse, pixels.shape) == expected).all(), (dx, dy)
        flo = Flo()
        assert (xie.compute(flo, flo.import_photomap(photomap), pixels.shape) == pixels).all()


def test_export_events_count_entries_and_name_the_band_that_holds_them(either_xie):
    xie, flo = either_xie, Flo()
    table = flo.export_client_lut(flo.table([[1], [1, 2], [1, 2, 3]]), bands=3, band_order=b.MS, notify=b.NEW_DATA)
    region = flo.export_client_roi(flo.region((0, 0, 10, 10), (5, 5, 10, 10)), notify=b.FIRST_DATA)
    xie.run(flo)
    events = [(event.detail, *event.unpack("H2x3I", 16)) for event in xie.events(Event.ExportAvailable)]
    assert events == [(2, table, 1, 0, 0), (1, table, 2, 0, 0), (0, table, 3, 0, 0), (0, region, 3, 0, 0)]
