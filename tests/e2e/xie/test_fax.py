"""The fax techniques and PackBits over the wire, with tiffcp as the peer."""

import re
import struct
import subprocess

import numpy as np
import pytest

from xie.builder import ANTIALIAS, G31D, G32D, G42D, LS, MS, NEW_DATA, PACKBITS, TIFF2, Flo
from xie.builder import decode_bitonal, encode_bitonal, encode_single
from xie.connection import Code, Event, FloError, Request

EOL = "000000000001"
TECHNIQUES = [G31D, G32D, G42D, TIFF2, PACKBITS]
WIDTH, HEIGHT, COMPRESSION, PHOTOMETRIC, FILL_ORDER = 256, 257, 259, 262, 266
OFFSET, ROWS, BYTE_COUNT, T4_OPTIONS = 273, 278, 279, 292
TIFF_TAGS = {
    None: {COMPRESSION: 1},
    G31D: {COMPRESSION: 3},
    G32D: {COMPRESSION: 3, T4_OPTIONS: 1},
    G42D: {COMPRESSION: 4},
    TIFF2: {COMPRESSION: 2},
    PACKBITS: {COMPRESSION: 32773},
}


@pytest.fixture
def tiffcp(tmp_path):
    def recode(strip, shape, technique, *options):
        """Gives tiffcp a file of one strip, and returns the one strip that it writes."""
        tags = {WIDTH: shape[1], HEIGHT: shape[0], PHOTOMETRIC: 0, OFFSET: 8, ROWS: shape[0], BYTE_COUNT: len(strip)}
        entries = [
            struct.pack("<HHII", tag, 4, 1, value) for tag, value in sorted((tags | TIFF_TAGS[technique]).items())
        ]
        directory = struct.pack("<H", len(entries)) + b"".join(entries) + bytes(4)
        source, result = tmp_path / "source.tif", tmp_path / "result.tif"
        source.write_bytes(b"II*\0" + struct.pack("<I", 8 + len(strip)) + strip + directory)
        subprocess.run(["tiffcp", "-L", "-r", str(shape[0]), *options, source, result], check=True)

        file = result.read_bytes()
        (start,) = struct.unpack_from("<I", file, 4)
        (count,) = struct.unpack_from("<H", file, start)
        found = {tag: value for tag, _, _, value in struct.iter_unpack("<HHII", file[start + 2 :][: 12 * count])}
        return file[found[OFFSET] :][: found[BYTE_COUNT]]

    return recode


def page():
    """Every run code of both colours, runs that need several, alternating pixels, and lines that are much alike."""
    x, random = np.arange(5155), np.random.default_rng(1)
    lines = [(x >= run) & (x < 2 * run) for run in [*range(64), *range(64, 2561, 64)]]
    lines += [x >= 5150, x < 5150, x >= 0, x % 2 == 0, x % 2 == 1, np.repeat(random.random(1031) < 0.5, 5)]
    for _ in range(20):
        lines.append(np.roll(lines[-1], random.integers(-4, 5)) ^ (random.random(x.size) < 0.005))
    return np.array(lines, np.uint8)


def packed(pixels):
    return np.packbits(pixels, axis=1).tobytes()


def encode(xie, pixels, technique):
    flo = Flo()
    tag = flo.export_client_photo(flo.image(pixels, 2), technique)
    return xie.run(flo)[tag][0]


def imported(flo, shape, technique, data):
    return flo.import_client_photo(shape[1], shape[0], 2, technique, notify=True, data=data)


def decode(xie, shape, technique, data, **options):
    flo = Flo()
    return xie.compute(flo, imported(flo, shape, technique, data), shape, **options)


@pytest.mark.parametrize("technique", TECHNIQUES)
def test_tiffcp_reads_what_we_write(xie, tiffcp, technique):
    pixels = page()
    stream = encode(xie, pixels, encode_bitonal(technique, k=4))
    assert len(stream) > 8192
    assert tiffcp(stream, pixels.shape, technique, "-c", "none") == packed(pixels)


def digits(stream, order):
    return "".join(
        map(str, np.unpackbits(np.frombuffer(stream, np.uint8), bitorder="big" if order == MS else "little"))
    )


def fill_order(order):
    return "-f", "msb2lsb" if order == MS else "lsb2msb"


@pytest.mark.parametrize("order", [MS, LS])
def test_our_fax_codes_are_those_of_tiffcp_up_to_the_ending(xie, tiffcp, order):
    """We close Group 3 with an EOL, and tiffcp closes Group 4 with an EOFB. Zeros then fill the last byte."""
    pixels, fill = page(), "0{0,7}"
    for technique, scheme, our_ending, their_ending in [
        (G31D, "g3:1d", EOL, ""),
        (G31D, "g3:1d:fill", fill + EOL, ""),
        (G32D, "g3:2d", EOL + "1", ""),
        (G32D, "g3:2d:fill", fill + EOL + "1", ""),
        (G42D, "g4", "", EOL * 2),
    ]:
        theirs = tiffcp(packed(pixels), pixels.shape, None, "-c", scheme, *fill_order(order))
        assert (decode(xie, pixels.shape, decode_bitonal(technique, order), theirs, piece=1001) == pixels).all(), scheme
        ours = encode(xie, pixels, encode_bitonal(technique, order, align_eol="fill" in scheme))
        both = f"{digits(ours, order)} {digits(theirs, order)}"
        assert re.fullmatch(f"(?P<lines>[01]+){our_ending}{fill} (?P=lines){their_ending}{fill}", both), scheme


@pytest.mark.parametrize("order", [MS, LS])
def test_our_tiff_2_is_that_of_tiffcp(xie, tiffcp, order):
    """It has no option for this coding, but keeps that of its source. The surplus goes, so it has coded afresh."""
    pixels = page()
    source = encode(xie, pixels, encode_bitonal(TIFF2)) + b"surplus"
    theirs = tiffcp(source, pixels.shape, TIFF2, *fill_order(order))
    assert (decode(xie, pixels.shape, decode_bitonal(TIFF2, order), theirs, piece=1001) == pixels).all()
    assert encode(xie, pixels, encode_bitonal(TIFF2, order)) == theirs


def unpacked(rows):
    return np.unpackbits(np.array(rows, np.uint8), axis=1)


def test_we_read_the_packbits_of_tiffcp(xie, tiffcp):
    pixels = page()
    theirs = tiffcp(packed(pixels), pixels.shape, None, "-c", "packbits")
    assert (decode(xie, pixels.shape, decode_bitonal(PACKBITS), theirs, piece=1001) == pixels).all()


def test_our_packbits_are_those_of_tiffcp_where_the_coding_leaves_no_choice(xie, tiffcp):
    """Literals of every length around the limit, between repeats that are no pair and leave no single byte over."""
    counts = [3, 4, 127, 128, 130, 131, 256, 258]
    lines = [
        [255] * count + [i % 251 for i in range(length)] for count in counts for length in [0, 1, 2, 127, 128, 129, 257]
    ]
    pixels = unpacked([line + [254] * 3 + [i % 2 for i in range(520 - len(line))] for line in lines])
    assert encode(xie, pixels, encode_bitonal(PACKBITS)) == tiffcp(packed(pixels), pixels.shape, None, "-c", "packbits")


def test_packbits_differ_from_tiffcp_over_pairs_and_a_byte_left_over(xie, tiffcp):
    for line, ours, theirs in [
        ([1, 2, 2, 3], "03 01020203", "03 01020203"),
        ([2, 2, 3], "02 020203", "ff02 0003"),
        ([1, 2, 2], "02 010202", "0001 ff02"),
        ([1] * 129 + [2], "8101 0001 0002", "8101 01 0102"),
    ]:
        pixels, ours, theirs = unpacked([line]), bytes.fromhex(ours), bytes.fromhex(theirs)
        assert encode(xie, pixels, encode_bitonal(PACKBITS)) == ours
        assert tiffcp(bytes(line), pixels.shape, None, "-c", "packbits") == theirs
        assert tiffcp(ours, pixels.shape, PACKBITS, "-c", "none") == bytes(line)
        assert (decode(xie, pixels.shape, decode_bitonal(PACKBITS), theirs) == pixels).all()


@pytest.mark.parametrize("technique", TECHNIQUES)
def test_single_bytes_decode_and_a_missing_line_is_reported(either_xie, technique):
    xie, pixels = either_xie, page()[-9:, :77]
    stream = encode(xie, pixels, encode_bitonal(technique, LS, radiometric=True))
    coding = decode_bitonal(technique, LS, radiometric=True)
    assert (decode(xie, pixels.shape, coding, stream, piece=1) == pixels).all()

    flo = Flo()
    flo.export_client_photo(imported(flo, (10, 77), coding, stream))
    error = xie.failure(flo)
    assert (error.code, error.value) == (Code.Value, 9)
    assert not xie.events(Event.DecodeNotify)


def test_a_photomap_keeps_lines_wider_than_sixteen_bits(xie):
    pixels, photomap = np.tile(page()[-3:], 14), xie.create(Request.CreatePhotomap)
    flo = Flo()
    flo.export_photomap(flo.image(pixels, 2), photomap, encode_bitonal(G42D))
    xie.run(flo)
    flo = Flo()
    tag = flo.export_client_photo(flo.import_photomap(photomap), encode_single(1))
    assert xie.run(flo)[tag] == [np.packbits(pixels, axis=1, bitorder="little").tobytes()]


def test_one_import_serves_a_reader_of_its_stream_and_one_of_its_pixels(xie):
    pixels = page()[-9:, :77]
    stream = encode(xie, pixels, encode_bitonal(G42D)) + b"kept as it came"
    flo = Flo()
    source = imported(flo, pixels.shape, decode_bitonal(G42D), stream)
    same = flo.export_client_photo(source, encode_bitonal(G42D))
    recoded = flo.export_client_photo(source, encode_bitonal(TIFF2), notify=NEW_DATA)
    results = xie.run(flo, piece=7)
    assert len(xie.events(Event.ExportAvailable)) == 1
    assert results == {same: [stream], recoded: [encode(xie, pixels, encode_bitonal(TIFF2))]}


def scaled(flo, source, shape, folds):
    """A second reader of the import keeps the chain from being folded."""
    if not folds:
        flo.export_client_histogram(source)
    grey = flo.point(source, flo.table([20, 220]))
    return flo.geometry(grey, shape[1], shape[0], (3, 0, 0, 3, 0, 0), ANTIALIAS)


@pytest.mark.parametrize("technique", [G31D, G42D, PACKBITS])
@pytest.mark.parametrize("normal, radiometric", [(True, False), (True, True), (False, False), (False, True)])
def test_a_folded_chain_gives_the_pixels_of_the_unfolded_one(xie, technique, normal, radiometric):
    pixels, results = page()[-21:, :603], []
    stream = encode(xie, pixels, encode_bitonal(technique))
    for folds in True, False:
        flo = Flo()
        source = imported(flo, pixels.shape, decode_bitonal(technique, MS, normal, radiometric), stream)
        results.append(xie.compute(flo, scaled(flo, source, (7, 201), folds), (7, 201)))
    assert (results[0] == results[1]).all() and results[0].std() > 10


def test_a_folded_chain_refuses_a_line_of_too_many_runs(xie):
    pixels = np.array([np.arange(4080) // 2 % 2, np.minimum(np.arange(4080), 4078) % 2, np.arange(4080) % 2])
    flo = Flo()
    source = imported(flo, pixels.shape, decode_bitonal(G42D), encode(xie, pixels, encode_bitonal(G42D)))
    flo.export_client_photo(scaled(flo, source, (1, 1360), True))
    error = xie.failure(flo)
    assert (error.code, error.value) == (Code.Value, 2)


def test_a_k_factor_of_no_lines_is_refused(xie):
    flo = Flo()
    flo.export_client_photo(flo.image([[0, 1]], 2), encode_bitonal(G32D, k=1 << 16))
    assert xie.failure(flo).code == Code.Technique


@pytest.mark.parametrize("technique", TECHNIQUES)
@pytest.mark.parametrize("levels, bands", [(3, 1), (256, 1), (2, 3)])
def test_only_one_band_of_two_levels_is_coded_or_decoded_as_bits(xie, technique, levels, bands):
    pixels = np.ones((bands, 2, 9), np.uint8) if bands == 3 else np.ones((2, 9), np.uint8)
    flo = Flo()
    flo.export_client_photo(flo.image(pixels, levels), encode_bitonal(technique), bands)
    assert xie.failure(flo).code == Code.Match

    stream = encode(xie, np.ones((2, 9), np.uint8), encode_bitonal(technique))
    flo = Flo()
    source = flo.import_client_photo(9, 2, levels, decode_bitonal(technique), bands, data=[stream] * bands)
    flo.export_client_photo(source)
    assert xie.failure(flo).code == Code.Match


@pytest.mark.parametrize("technique", TECHNIQUES)
def test_damaged_data_end_alike_in_a_folded_chain_and_an_unfolded_one(xie, technique):
    def outcome(stream, folds):
        flo = Flo()
        source = imported(flo, (9, 75), decode_bitonal(technique), stream)
        try:
            return xie.compute(flo, scaled(flo, source, (3, 25), folds), (3, 25), piece=50).tolist()
        except FloError as error:
            assert error.code == Code.Value
            xie.errors()
            return error.value

    random = np.random.default_rng(1)
    sound = encode(xie, page()[-12:, :75], encode_bitonal(technique))
    for _ in range(25):
        stream = bytearray(sound)
        stream[random.integers(len(stream))] ^= 1 << random.integers(8)
        assert outcome(bytes(stream), True) == outcome(bytes(stream), False)
