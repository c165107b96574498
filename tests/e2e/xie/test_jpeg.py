"""How JPEG streams meet bands, photomaps and errors. The codec itself has unit tests."""

import ctypes

import numpy as np
import pytest

from xie.builder import BY_PIXEL, BY_PLANE, FIRST_DATA, JPEG, LS, MS, Flo, decode_jpeg, encode_jpeg
from xie.connection import Code, Event, FloError, Request

FINEST = bytes([1] * 128)


def noise(*shape):
    return np.random.default_rng(1).integers(0, 256, shape)


def encode(xie, pixels, interleave=BY_PIXEL, band_order=LS, **options):
    flo = Flo()
    technique = encode_jpeg(interleave, band_order, q=FINEST, **options)
    tag = flo.export_client_photo(flo.image(pixels), technique, 3 if interleave == BY_PLANE else 1, FIRST_DATA)
    return xie.run(flo)[tag]


def decode(xie, shape, streams, technique=decode_jpeg(), **options):
    flo = Flo()
    source = flo.import_client_photo(shape[-1], shape[-2], 256, technique, 3 if len(shape) == 3 else 1, data=streams)
    return xie.compute(flo, source, shape, **options)


def alike(left, right):
    return np.abs(left - right).max() <= 2


def peer_decode(stream):
    """The samples of a one-component stream, as an independent decoder reads them."""
    peer = ctypes.CDLL("libstb.so.0")
    peer.stbi_load_from_memory.restype = ctypes.POINTER(ctypes.c_ubyte)
    width, height, components = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    sizes = ctypes.byref(width), ctypes.byref(height), ctypes.byref(components)
    samples = peer.stbi_load_from_memory(stream, len(stream), *sizes, 1)
    assert samples and components.value == 1
    try:
        return np.ctypeslib.as_array(samples, (height.value, width.value)).astype(np.int64)
    finally:
        peer.stbi_image_free(samples)


@pytest.mark.parametrize("shape, piece", [((29, 37), 1), ((20, 9001), 5000)])
def test_a_grey_image_reads_back(either_xie, shape, piece):
    pixels = noise(*shape)
    (stream,) = encode(either_xie, pixels, band_order=MS)
    assert alike(decode(either_xie, shape, stream + b"ignored", decode_jpeg(band_order=MS), piece=piece), pixels)


@pytest.mark.parametrize(
    "interleave, written, read, reverses",
    [
        (BY_PIXEL, LS, LS, False),
        (BY_PIXEL, MS, LS, True),
        (BY_PIXEL, LS, MS, True),
        (BY_PLANE, MS, MS, False),
        (BY_PLANE, MS, LS, True),
        (BY_PLANE, LS, MS, True),
    ],
)
def test_band_order_places_the_components(xie, interleave, written, read, reverses):
    pixels = noise(3, 100, 150)
    streams = encode(xie, pixels, interleave, written)
    assert sorted(event.detail for event in xie.events(Event.ExportAvailable)) == list(range(len(streams)))
    assert alike(
        decode(xie, pixels.shape, streams, decode_jpeg(interleave, read)), pixels[::-1] if reverses else pixels
    )


@pytest.mark.parametrize("band_order", [LS, MS])
def test_a_planar_export_gives_the_client_its_planes_in_band_order_and_the_import_takes_them_back(
    either_xie, band_order
):
    """As with uncompressed planes, MSFirst gives the client's band 0 the stream of band 2. Planes of their own sizes
    show that each stream describes its own plane."""
    shapes = [(48, 64), (9, 5), (40, 11)]
    planes = [noise(*shape) // (1 + band) for band, shape in enumerate(shapes)]
    streams = encode(either_xie, planes, BY_PLANE, band_order)
    in_client_order = planes[::-1] if band_order == MS else planes
    assert [peer_decode(stream).shape for stream in streams] == [plane.shape for plane in in_client_order]
    assert all(map(alike, map(peer_decode, streams), in_client_order))
    flo = Flo()
    sizes = [[shape[axis] for shape in shapes] for axis in (1, 0)]
    source = flo.import_client_photo(*sizes, 256, decode_jpeg(BY_PLANE, band_order), 3, data=streams)
    assert all(map(alike, either_xie.compute(flo, source, shapes), planes))


@pytest.mark.parametrize("interleave, shapes", [(BY_PIXEL, [(29, 37)] * 3), (BY_PLANE, [(29, 37), (9, 5), (40, 11)])])
def test_a_photomap_gives_its_bands_back_in_their_places(xie, interleave, shapes):
    bands, photomap = [noise(*shape) // (1 + band) for band, shape in enumerate(shapes)], xie.create(
        Request.CreatePhotomap
    )
    flo = Flo()
    flo.export_photomap(flo.image(bands), photomap, encode_jpeg(interleave, MS, q=FINEST))
    xie.run(flo)
    flo = Flo()
    assert all(map(alike, xie.compute(flo, flo.import_photomap(photomap), shapes), bands))


@pytest.mark.parametrize(
    "spoil, lines", [(lambda data: data[:-50], 16), (lambda data: data.replace(b"\xff\xc0", b"\xff\xc2"), 0)]
)
def test_a_stream_that_cannot_be_decoded_is_announced(xie, spoil, lines):
    """The cut falls in the fourth row of blocks, and with upsampling a row leaves only once the next is decoded."""
    flo = Flo()
    data = spoil(encode(xie, noise(29, 37))[0])
    flo.export_client_photo(flo.import_client_photo(37, 29, 256, decode_jpeg(), notify=True, data=data))
    error = xie.failure(flo)
    assert (error.code, error.value) == (Code.Value, 29)
    (event,) = xie.events(Event.DecodeNotify)
    assert event.unpack("HBxII", 20) == (JPEG, 1, 37, lines)


@pytest.mark.parametrize(
    "written, read, width, height, levels",
    [
        (BY_PIXEL, BY_PIXEL, (37, 37, 5), 29, 256),
        (BY_PIXEL, BY_PIXEL, 37, 29, (256, 2, 256)),
        (BY_PLANE, BY_PLANE, 37, (29, 29, 30), 256),
        (BY_PLANE, BY_PIXEL, 37, 29, 256),
    ],
)
def test_every_band_must_fit_its_stream(xie, written, read, width, height, levels):
    streams = encode(xie, noise(3, 29, 37), written)[: 3 if read == BY_PLANE else 1]
    flo = Flo()
    source = flo.import_client_photo(width, height, levels, decode_jpeg(read), 3, data=streams)
    flo.export_photomap(source, xie.create(Request.CreatePhotomap))
    assert xie.failure(flo).code == Code.Implementation


@pytest.mark.parametrize("widths, factor, code", [((8, 4, 8), 1, Code.Match), ((8, 8, 8), 5, Code.Implementation)])
def test_an_interleaved_export_needs_equal_bands_and_sound_factors(xie, widths, factor, code):
    flo = Flo()
    flo.export_client_photo(flo.image([noise(8, width) for width in widths]), encode_jpeg(horizontal=factor))
    assert xie.failure(flo).code == code


def test_damaged_streams_and_ill_fitting_bands_end_each_flo_and_the_server_goes_on(xie):
    """Under the sanitizers any stray access would end the server."""
    random, pixels = np.random.default_rng(1), noise(3, 29, 37)
    sound = {interleave: encode(xie, pixels, interleave) for interleave in (BY_PIXEL, BY_PLANE)}
    for attempt in range(60):
        interleave = BY_PLANE if attempt % 3 == 0 else BY_PIXEL
        streams = [bytearray(stream) for stream in sound[interleave]]
        for stream in streams:
            for _ in range(random.integers(1, 4)):
                stream[random.integers(len(stream))] = random.integers(256)
            del stream[random.integers(len(stream) // 2, len(stream) + 1) :]
        width, height, levels = 37, 29, 256
        if attempt % 4 == 1:
            width, height, levels = (37, 36, 37), (29, 29, 28), (256, 256, 200)
        flo = Flo()
        data = list(map(bytes, streams))
        source = flo.import_client_photo(width, height, levels, decode_jpeg(interleave), 3, data=data)
        flo.export_photomap(source, xie.create(Request.CreatePhotomap))
        try:
            xie.run(flo, piece=int(random.integers(1, 700)))
        except FloError as error:
            assert error.code in (Code.Value, Code.Implementation)
        xie.errors()
    assert alike(decode(xie, pixels.shape, sound[BY_PIXEL]), pixels)
