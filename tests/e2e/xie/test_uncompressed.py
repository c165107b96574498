"""Uncompressed images in every layout, against a model that places one bit at a time; and photomaps."""

import random
from types import SimpleNamespace

import numpy as np
import pytest

from xie import builder as b
from xie.builder import BY_PIXEL, BY_PLANE, LS, MS, Flo
from xie.connection import ACTIVE, DONE, EMPTY, MORE, NONEXISTENT, Code, Event, FloError, Request


def put_field(stream, position, depth, value, fill, pixel):
    """Splits a value over the bytes that it touches."""
    stream_bits = range(position, position + depth)
    fields = [
        [bit % 8 if fill == LS else 7 - bit % 8 for bit in stream_bits if bit // 8 == byte]
        for byte in range(position // 8, stream_bits[-1] // 8 + 1)
    ]
    places = [(position // 8 + offset, sorted(bits)) for offset, bits in enumerate(fields)]
    for byte, bits in places if pixel == LS else reversed(places):
        for bit in bits:
            stream[byte] |= (value & 1) << bit
            value >>= 1


def model_stream(bands, depths, stride, left, pad, fill, pixel):
    height, width = bands[0].shape
    pitch = left + width * stride
    pitch += -pitch % (8 * pad) if pad else 0
    word = 16 if depths[0] <= 16 else 32
    if len(bands) == 1 and depths[0] > 1 and not (left | stride) % (8 if depths[0] <= 8 else word):
        depths, pixel = [8 if depths[0] <= 8 else word], fill
    stream = bytearray((pitch * height + 7) // 8)
    for y, x in np.ndindex(height, width):
        position = y * pitch + left + x * stride
        for band, depth in zip(bands, depths):
            put_field(stream, position, depth, int(band[y, x]), fill, pixel)
            position += depth
    return bytes(stream)


def random_layout(chance, depths, sizes_agree, with_left):
    """For each stream: the bands that it carries, and its stride, left pad and scanline pad."""
    layout = SimpleNamespace(
        fill=chance.choice([LS, MS]), pixel=chance.choice([LS, MS]), band_order=chance.choice([LS, MS])
    )
    order = list(range(len(depths)))[:: 1 if layout.band_order == LS else -1]
    layout.interleave = chance.choice([BY_PIXEL, BY_PLANE]) if sizes_agree and len(depths) == 3 else BY_PLANE
    layout.streams = [order] if layout.interleave == BY_PIXEL else [[band] for band in order]
    bits = [sum(depths[band] for band in stream) for stream in layout.streams]
    layout.stride = [
        count + chance.choice([0, 0, 3, -count % 8, -count % 16, -count % 32, 32 + -count % 32]) for count in bits
    ]
    layout.left = [chance.choice([0, 0, 3, 8, 32]) if with_left else 0 for _ in bits]
    layout.pad = [chance.choice([0, 0, 1, 2, 4, 16]) for _ in bits]
    return layout


def model(layout, bands, depths):
    return [
        model_stream([bands[i] for i in stream], [depths[i] for i in stream], *sizes, layout.fill, layout.pixel)
        for stream, *sizes in zip(layout.streams, layout.stride, layout.left, layout.pad)
    ]


def import_with(flo, layout, bands, depths):
    if len(bands) == 1:
        decode = b.decode_single(layout.stride[0], layout.fill, layout.pixel, layout.pad[0], layout.left[0])
    else:
        decode = b.decode_triple(
            layout.stride, layout.fill, layout.pixel, layout.pad, layout.left, layout.band_order, layout.interleave
        )
    # Planes are described in the order in which they are sent.
    order = sum(layout.streams, []) if layout.interleave == BY_PLANE else range(3)
    heights, widths = zip(*(bands[i].shape for i in order))
    levels = [1 << depths[i] for i in order]
    return flo.import_client_photo(widths, heights, levels, decode, len(bands), data=model(layout, bands, depths))


def encoding(layout, band_count):
    if band_count == 1:
        return b.encode_single(layout.stride[0], layout.fill, layout.pixel, layout.pad[0])
    return b.encode_triple(layout.stride, layout.fill, layout.pixel, layout.pad, layout.band_order, layout.interleave)


@pytest.mark.parametrize(
    "stream, depth, fill, pixel, values",
    [
        ("123456", 12, MS, LS, [0x312, 0x564]),
        ("123456", 12, LS, MS, [0x124, 0x356]),
        ("123456", 6, MS, LS, [0x04, 0x0E, 0x14, 0x16]),
        ("1234", 16, MS, LS, [0x1234]),
    ],
)
def test_the_model_agrees_with_known_streams(stream, depth, fill, pixel, values):
    assert model_stream([np.array([values])], [depth], depth, 0, 0, fill, pixel).hex() == stream


def test_any_layout_converts_to_any_other_directly_and_through_a_photomap(either_xie):
    xie, chance, values = either_xie, random.Random(either_xie.client.order), np.random.default_rng(1)
    photomap = xie.create(Request.CreatePhotomap)
    triples = [(8, 8, 8), (16, 16, 16), (4, 4, 4), (3, 3, 2), (1, 1, 1), (5, 6, 5), (1, 8, 12), (16, 1, 8)]
    for _ in range(250):
        depths = (
            chance.choice(triples) if chance.random() < 0.5 else (chance.choice([1, 1, 2, 7, 8, 9, 12, 16, 17, 24]),)
        )
        sizes_agree = chance.random() < 0.7
        shapes = [(chance.randint(1, 4), chance.choice([1, 8, 13, 35])) for _ in depths]
        bands = [
            values.integers(1 << depth, size=shapes[0] if sizes_agree else shape)
            for depth, shape in zip(depths, shapes)
        ]
        source, stored, target = (
            random_layout(chance, depths, sizes_agree, with_left) for with_left in (True, False, False)
        )
        target = chance.choice([target, target, stored])
        expected, context = model(target, bands, depths), (depths, source, stored, target)

        flo = Flo()
        image = import_with(flo, source, bands, depths)
        flo.export_photomap(image, photomap, encoding(stored, len(bands)))
        tag = flo.export_client_photo(image, encoding(target, len(bands)), len(target.streams))
        assert xie.run(flo, piece=chance.choice([1, 7, 1000]))[tag] == expected, context
        flo = Flo()
        tag = flo.export_client_photo(flo.import_photomap(photomap), encoding(target, len(bands)), len(target.streams))
        assert xie.run(flo)[tag] == expected, context


def test_aligned_pixels_keep_bits_above_their_depth_until_they_are_packed_tightly(xie):
    flo = Flo()
    image = flo.import_client_photo(2, 1, 16, b.decode_single(8), data=b"\xf1\x72")
    whole, tight = (flo.export_client_photo(image, b.encode_single(stride, MS, MS)) for stride in (8, 4))
    assert xie.run(flo) == {whole: [b"\xf1\x72"], tight: [b"\x12"]}


@pytest.mark.parametrize("piece", [333, 8192, 32000])
def test_an_image_of_several_strips_arrives_whole_both_decoded_and_passed_through(xie, piece):
    data = random.Random(1).randbytes(301 * 200)
    flo = Flo()
    image = flo.import_client_photo(301, 200, 256, b.decode_single())
    exports = [flo.export_client_photo(image, b.encode_single(fill=fill)) for fill in (LS, MS)]
    name = xie.immediate(flo)
    xie.put(name, image, data, final=False, piece=piece)
    xie.put(name, image, b"")
    assert [xie.drain(name, tag) for tag in exports] == [data, data]


@pytest.mark.parametrize("levels", [1 << 16, 1 << 24])
def test_one_fetch_of_many_strips_keeps_each_wide_pixel_whole_in_either_byte_order(either_xie, levels):
    pixels = np.random.default_rng(9).integers(levels, size=(60, 333))
    flo = Flo()
    image = flo.image(pixels, levels)
    unit = 2 if levels == 1 << 16 else 4
    exports = [flo.export_client_photo(image, b.encode_single(8 * unit, fill=fill)) for fill in (LS, MS)]
    data = flo.inputs[image][0]
    reversed_units = np.frombuffer(data, np.uint8).reshape(-1, unit)[:, ::-1].tobytes()
    assert len(data) > 4 * 8192
    results = either_xie.run(flo)
    assert [results[tag][0] for tag in exports] == [data, reversed_units]


def test_passed_through_data_leave_strip_by_strip(xie):
    flo = Flo()
    image = flo.import_client_photo(8192, 2, 256, b.decode_single())
    export = flo.export_client_photo(image, notify=b.NEW_DATA)
    name = xie.immediate(flo)
    for line in b"a", b"b":
        xie.put(name, image, line * 8192, final=False, piece=5000)
        assert len(xie.events(Event.ExportAvailable)) == 1
        assert [xie.get(name, export, limit=1), xie.get(name, export)] == [(MORE, line), (EMPTY, line * 8191)]
    xie.put(name, image, b"")
    assert xie.events(Event.ExportAvailable) == []
    assert xie.get(name, export) == (DONE, b"")


def test_data_that_end_early_are_reported_and_fail_the_run(either_xie):
    flo = Flo()
    decode = b.decode_triple(band_order=MS)
    image = flo.import_client_photo(5, 4, 256, decode, bands=3, notify=True, data=[bytes(19)])
    flo.export_client_photo(image, b.encode_triple(16))
    error = either_xie.failure(flo)
    assert (error.code, error.value, error.phototag) == (Code.Value, 4, image)
    (event,) = either_xie.events(Event.DecodeNotify)
    assert (event.detail, *event.unpack("HHHBxII", 16)) == (2, image, b.Type.ImportClientPhoto, 3, True, 5, 3)


@pytest.mark.parametrize(
    "shape, levels, encode, technique, reported_bands",
    [
        ((70, 13), 2, b.server_choice(), 16, 1),
        ((70, 13), 2, b.server_choice(2), 2, 1),
        ((200, 99), 1000, b.server_choice(1), 2, 1),
        ((3, 200, 99), 256, b.server_choice(), 3, 3),
        ((3, 200, 99), 256, b.encode_triple(24, interleave=BY_PIXEL), 3, 3),
    ],
)
def test_a_photomap_reports_its_coding_and_reads_back(either_xie, shape, levels, encode, technique, reported_bands):
    xie, pixels = either_xie, np.random.default_rng(2).integers(levels, size=shape)
    photomap = xie.create(Request.CreatePhotomap)
    flo = Flo()
    flo.export_photomap(flo.image(pixels, levels), photomap, encode)
    xie.run(flo)
    sizes = {
        key: ([value] * reported_bands + [0, 0])[:3]
        for key, value in dict(width=shape[-1], height=shape[-2], levels=levels).items()
    }
    assert vars(xie.query_photomap(photomap)) == dict(
        populated=1, band_class=len(shape) - 1, data_type=1, technique=technique, **sizes
    )
    flo = Flo()
    assert (xie.compute(flo, flo.import_photomap(photomap), shape) == pixels).all()


@pytest.mark.parametrize(
    "shape, levels, encode, decode, technique",
    [
        ((40, 30), 2, b.encode_bitonal(b.G42D), b.decode_bitonal(b.G42D), 16),
        ((3, 16, 24), 256, b.encode_jpeg(), b.decode_jpeg(), 3),
        ((16, 24), 256, b.encode_jpeg(), b.decode_jpeg(), 2),
    ],
)
def test_a_coded_source_is_stored_in_a_coding_that_keeps_its_pixels(xie, shape, levels, encode, decode, technique):
    pixels = np.random.default_rng(6).integers(levels, size=shape)
    flo = Flo()
    tag = flo.export_client_photo(flo.image(pixels, levels), encode)
    coded = xie.run(flo)[tag]

    def imported(flo):
        return flo.import_client_photo(shape[-1], shape[-2], levels, decode, 3 if len(shape) == 3 else 1, data=coded)

    flo = Flo()
    decoded = xie.compute(flo, imported(flo), shape)
    photomap = xie.create(Request.CreatePhotomap)
    flo = Flo()
    flo.export_photomap(imported(flo), photomap)
    xie.run(flo)
    assert xie.query_photomap(photomap).technique == technique
    flo = Flo()
    assert (xie.compute(flo, flo.import_photomap(photomap), shape) == decoded).all()


def test_a_photomap_of_floats_can_be_stored_but_not_imported(xie):
    photomap = xie.create(Request.CreatePhotomap)
    flo = Flo()
    flo.export_photomap(flo.unconstrain(flo.image([[1, 2]])), photomap)
    xie.run(flo)
    assert xie.query_photomap(photomap).data_type == 2
    flo = Flo()
    flo.export_photomap(flo.import_photomap(photomap), photomap)
    assert xie.failure(flo).code == Code.Implementation


@pytest.mark.parametrize("levels", [2, 256, 65536, 1 << 24])
def test_unconstrain_keeps_every_value(xie, levels):
    pixels = np.random.default_rng(3).integers(levels, size=(90, 45))
    flo = Flo()
    result = flo.constrain(flo.unconstrain(flo.image(pixels, levels)), levels)
    assert (xie.compute(flo, result, pixels.shape) == pixels).all()


# A fetch takes as many of the strips as fit whole, or else part of the first. Strips of 8192 bytes hold two lines of
# 3000 bytes, or one of 20000.
@pytest.mark.parametrize(
    "width, limits, sizes",
    [
        (3000, [7000, 1 << 20], [6000, 9000]),
        (20000, [30000, 45000, 1 << 20], [20000, 40000, 40000]),
        (3000, [5000], [5000]),
    ],
)
def test_packed_data_are_handed_out_in_whole_lines(xie, width, limits, sizes):
    flo = Flo()
    export = flo.export_client_photo(flo.import_client_photo(width, 5, 256, b.decode_single(fill=MS)))
    name = xie.immediate(flo)
    xie.put(name, 1, bytes(5 * width))
    assert [len(xie.get(name, export, limit=limit)[1]) for limit in limits] == sizes


def by_pixel_source(flo, width, height):
    interleaved = b.decode_triple([24] * 3, interleave=BY_PIXEL)
    return flo.import_client_photo([width] * 3, [height] * 3, [256] * 3, interleaved, 3)


def read_bands(xie, name, tag, bands, limit, round_robin=False):
    """Fetches each band to its end, one after another or each in turn. Returns each band's bytes and the number of
    replies that brought them."""
    parts, open_bands = {band: [] for band in bands}, list(bands)
    while open_bands:
        for band in list(open_bands) if round_robin else open_bands[:1]:
            state, part = xie.get(name, tag, band, limit)
            assert part or state == DONE, f"a fetch of band {band} came back with nothing"
            parts[band].append(part)
            if state == DONE:
                open_bands.remove(band)
    return {band: (b"".join(pieces), len(pieces)) for band, pieces in parts.items()}


# A client far away pays a round trip for each reply, so a fetch lets the flo run until its band holds what the fetch
# asks for, in whatever order the client reads the bands. Each band here is 4 MB, and so is each fetch.
@pytest.mark.parametrize("round_robin", [False, True], ids=["band after band", "round robin"])
def test_a_fetch_is_answered_in_one_reply_when_the_flo_can_make_what_it_asks_for(either_xie, round_robin):
    xie, width = either_xie, 2048
    pixels = np.random.default_rng(8).integers(0, 256, (width, width, 3), np.uint8)
    flo = Flo()
    tag = flo.export_client_photo(source := by_pixel_source(flo, width, width), b.encode_triple(), 3)
    name = xie.immediate(flo)
    xie.put(name, source, pixels.tobytes())
    read = read_bands(xie, name, tag, range(3), 4 << 20, round_robin)
    assert {band: count for band, (_, count) in read.items()} == {0: 1, 1: 1, 2: 1}
    assert {band: data for band, (data, _) in read.items()} == {band: pixels[:, :, band].tobytes() for band in range(3)}
    assert xie.query(name)[0] != ACTIVE


def test_a_fetch_takes_what_the_flo_can_make_before_it_needs_more_data(either_xie):
    xie, width, height = either_xie, 1000, 3000
    pixels = np.random.default_rng(4).integers(0, 256, (height, width, 3), np.uint8)
    flo = Flo()
    tag = flo.export_client_photo(source := by_pixel_source(flo, width, height), b.encode_triple(), 3)
    name = xie.immediate(flo)
    data, half, first_band = pixels.tobytes(), pixels.size // 2, pixels[:, :, 0].tobytes()
    xie.put(name, source, data[:half], final=False)
    state, part = xie.get(name, tag, 0, 1 << 30)
    # All but the lines that the import and the export gather for their next strips.
    assert state == EMPTY and part == first_band[: len(part)] and len(part) >= len(first_band) // 2 - 2 * 8192
    assert xie.get(name, tag, 0, 1 << 30) == (EMPTY, b"")
    xie.put(name, source, data[half:])
    assert xie.get(name, tag, 0, 1 << 30) == (DONE, first_band[len(part) :])
    read = read_bands(xie, name, tag, [1, 2], 1 << 30)
    assert read == {band: (pixels[:, :, band].tobytes(), 1) for band in (1, 2)}


@pytest.mark.parametrize("terminate", [False, True], ids=["fetch", "after a fetch that ends a band"])
def test_a_fetch_whose_run_fails_is_answered_with_the_error(xie, terminate):
    width = 2048
    flo = Flo()
    tag = flo.export_client_photo(source := by_pixel_source(flo, width, width), b.encode_triple(), 3)
    name = xie.immediate(flo)
    # A row short, which the import finds only as the fetch runs the flo.
    xie.put(name, source, bytes(3 * width * (width - 1)))
    if terminate:
        # This takes what the band holds and no more, so the flo does not run into the end of the data.
        state, part = xie.get(name, tag, 0, 4 << 20, terminate=True)
        assert state == DONE and 0 < len(part) < width * (width - 1) and xie.errors() == []
    with pytest.raises(FloError) as failure:
        xie.get(name, tag, int(terminate), 4 << 20)
    assert (failure.value.code, failure.value.phototag) == (Code.Value, source)
    assert xie.query(name)[0] == NONEXISTENT


def test_lines_of_more_than_65535_bits_convert(xie):
    bits = np.random.default_rng(5).integers(2, size=(3, 70001))
    flo = Flo()
    image = flo.import_client_photo(70001, 3, 2, b.decode_single(1, MS, pad=0), data=np.packbits(bits).tobytes())
    tag = flo.export_client_photo(flo.point(image, flo.table([1, 0], 2)), b.encode_single(1, LS, pad=0))
    assert xie.run(flo)[tag] == [np.packbits(1 - bits, bitorder="little").tobytes()]
