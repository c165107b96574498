"""Geometry, Convolve and PasteUp, against models."""

import itertools

import numpy as np
import pytest

from xie import builder as b
from xie.builder import Flo
from xie.connection import Code, FloError, Request
from xie.images import SHAPE, check, check_floats, domains, float_image, level, noise, placed

# Lines so long that a source arrives in many strips, even one of bits.
SOURCE, OUT = (40, 4100), (48, 70)
MAPS = {
    "identity": (1, 0, 0, 1, 0, 0),
    "moved": (1, 0, 0, 1, -37, -5),
    "lowered": (1, 0, 0, 1, 0, -2),
    "right edge": (1, 0, 0, 1, 4061, 3),
    "mirror": (-1, 0, 0, 1, 50, 0),
    "flip": (1, 0, 0, -1, 0, 43),
    "halved": (2, 0, 0, 2, -3, 0),
    "doubled": (0.5, 0, 0, 0.5, 3.5, -2),
    "doubled mirror": (-0.5, 0, 0, 0.75, 30.25, 0.5),
    "squeezed": (61.5, 0, 0, 2.5, 0, 0),
    "quarter turn": (0, 1, -1, 0, 2, 45),
    "turned": (0.75, -0.5, 0.5, 0.75, 10, -8),
    "turned over": (-1.25, 0.5, -0.25, -1.25, 60, 50),
    "slightly sheared": (1, 1 / 64, 0, 1, 0.5, 0),
}


def background_rows(low, high, d, height, bilinear=False, out=OUT):
    """On its way down, a map that started above the image reaches it only at y = 0; bilinear reads one row more."""
    rows, above, below = [], False, bilinear and d >= 0
    for y in range(out[0]):
        first, last = (-1 if above and bound < 0 else int(bound) for bound in (low + y * d, high + y * d))
        rows.append(last + below < 0 or first >= height)
        above = not bilinear and d >= 0 and first < 0
    return np.array(rows)[:, None]


def whole_walk(start, step, width=OUT[1]):
    total = np.trunc(start + width * abs(step)) - np.trunc(start)
    return np.trunc(start) + np.sign(step) * ((2 * total * np.arange(width) + width) // (2 * width))


def sample(pixels, levels, coefficients, constant, bilinear, out=OUT):
    (a, shear, c, d, tx, ty), (height, width) = coefficients, pixels.shape
    y, x = np.indices(out) + 0.0001
    u, v = a * x + shear * y + tx, c * x + d * y + ty
    outside = background_rows(v[0].min(), v[0].max(), d, height, bilinear, out)
    separable = shear == c == 0
    if levels == 2 and not bilinear and not separable:
        u, v = whole_walk(u[:, :1], a, out[1]), whole_walk(v[:, :1], c, out[1])
    # A separable line that is made reads the line's row bound, or row 0 above the image.
    lowest_row = 0 if bilinear and separable and d >= 0 else -1
    bilinear = bilinear and not (separable and abs(a) == 1)
    column, row = u.astype(int), v.astype(int)
    dx, dy = (u - column) * bilinear, (v - row) * bilinear
    row = np.maximum(row, lowest_row)
    last_row = height - 1 - (bilinear and (levels == 2 or not separable))
    outside = outside | (column < 0) | (column >= width - bilinear) | (row < 0) | (row > last_row)

    def at(down, right):
        return pixels[np.clip(row + down, 0, height - 1), np.clip(column + right, 0, width - 1)]

    value = (1 - dy) * ((1 - dx) * at(0, 0) + dx * at(0, 1)) + dy * ((1 - dx) * at(1, 0) + dx * at(1, 1))
    return np.where(outside, constant, value)


def average(pixels, levels, coefficients, constant):
    a, shear, c, d, tx, ty = coefficients

    def covered(origin, steps, size):
        """From the truncated low bound to the pixel before the truncated high bound, or to it when they are one."""
        first = max(int(origin + sum(min(s, 0) for s in steps)), 0)
        last = int(origin + sum(max(s, 0) for s in steps))
        return slice(first, min(max(last + (last <= first), 0), size))

    result = np.full(OUT, constant)
    for y, x in np.ndindex(OUT):
        rows = covered(c * x + d * y + ty, (c, d), len(pixels))
        box = pixels[rows, covered(a * x + shear * y + tx, (a, shear), pixels.shape[1])]
        if box.size:
            result[y, x] = 8 * box.sum() // 7 >= box.size if levels == 2 else box.sum() // box.size
    bounds = (ty + bound(OUT[1] * c, 0) + bound(d, 0) for bound in (min, max))
    return np.where(background_rows(*bounds, d, len(pixels)), constant, result)


def resample(xie, pixels, levels, coefficients, technique, constant, out=OUT):
    flo = Flo()
    return xie.compute(
        flo, flo.geometry(flo.image(pixels, levels), *out[::-1], coefficients, technique, constant), out, piece=9000
    )


@pytest.mark.parametrize("levels", [2, 256, 1 << 20])
def test_geometry_matches_the_models(xie, levels):
    pixels, constant = noise(levels, SOURCE) | (levels == 2) * noise(2, SOURCE, seed=1), min(18, levels - 1)
    for name, coefficients in MAPS.items():
        nearest, bilinear, antialias = (
            resample(xie, pixels, levels, coefficients, technique, 17.5)
            for technique in (b.DEFAULT, b.BILINEAR, b.ANTIALIAS)
        )
        np.testing.assert_array_equal(nearest, sample(pixels, levels, coefficients, constant, False), name)
        np.testing.assert_array_equal(antialias, average(pixels, levels, coefficients, constant), name)
        # The model adds in another order, which can tip a value that lies on a level.
        exact = sample(pixels, levels, coefficients, constant, True)
        lowest, highest = (level(exact + (levels == 2) / 2 + slack, levels) for slack in (-1e-5, 1e-5))
        assert ((lowest <= bilinear) & (bilinear <= highest)).all(), name


def test_a_slight_shear_shows_down_a_tall_narrow_output(xie):
    """Each line is nearly one source line, but the shear moves the columns by one every 64 lines."""
    out, coefficients = (300, 9), (1, 1 / 64, 0, 1, 2, 0)
    for levels in 2, 256:
        pixels = noise(levels, (300, 40))
        nearest = resample(xie, pixels, levels, coefficients, b.DEFAULT, 1, out)
        np.testing.assert_array_equal(nearest, sample(pixels, levels, coefficients, 1, False, out), levels)
        exact = sample(pixels, levels, coefficients, 1, True, out)
        lowest, highest = (level(exact + (levels == 2) / 2 + slack, levels) for slack in (-1e-5, 1e-5))
        bilinear = resample(xie, pixels, levels, coefficients, b.BILINEAR, 1, out)
        assert ((lowest <= bilinear) & (bilinear <= highest)).all(), levels


def test_bilinear_makes_a_line_that_starts_less_than_two_rows_above_the_image_from_row_0(xie):
    pixels, background = noise(256, (8, 20)), np.full(20, 7)
    for name, technique, rows in ("bilinear", b.BILINEAR, [0, 0, 0, 1, 2]), ("nearest", b.DEFAULT, [None, None, 0, 1]):
        result = resample(xie, pixels, 256, MAPS["lowered"], technique, 7, (len(rows), 20))
        expected = [background if row is None else pixels[row] for row in rows]
        np.testing.assert_array_equal(result, expected, name)


def test_gaussian_sums_its_window_without_normalising(either_xie):
    xie = either_xie
    pixels, (y, x) = noise(256, (40, 60)), np.indices(OUT)
    for name, simple in itertools.product(["identity", "doubled mirror", "turned", "flip"], [False, True]):
        a, shear, c, d, tx, ty = MAPS[name]
        u, v = a * x + shear * y + tx, c * x + d * y + ty
        total, taps = np.zeros(OUT), np.zeros(OUT)
        for down, right in np.ndindex(4, 4):
            row, column = (v - 1).astype(int) + down, (u - 1).astype(int) + right
            inside = (row >= 0) & (row < 40) & (column >= 0) & (column < 60)
            exponent = ((row - v) ** 2 + (column - u) ** 2) / 1.5**2
            total += inside * pixels[row % 40, column % 60] * (2 ** -exponent if simple else np.exp(-exponent / 2))
            taps += inside
        result = resample(xie, pixels, 256, MAPS[name], b.gaussian_geometry(2, 1.5, 0.125, simple), 7)
        np.testing.assert_array_equal(result, np.where(taps, level(total / 8, 256), 7), name)


def test_gaussian_clamps_levels_but_not_floats_and_is_a_box_average_on_bits(xie):
    technique, moved = b.gaussian_geometry(1, 1, 2), (1, 0, 0, 1, 3, 3)
    gain = 2 * (1 + np.exp(-0.5)) ** 2
    flo = Flo()
    image = flo.image(np.repeat([[1000] * 8 + [60000] * 8], 8, axis=0), 65536)
    check(xie, flo, flo.geometry(image, 2, 1, (8, 0, 0, 1, 3, 3), technique), [[int(1000 * gain), 65535]])
    flo = Flo()
    result = flo.geometry(float_image(flo, np.full((8, 8), 2), -1), 2, 2, moved, technique)
    check_floats(xie, flo, result, np.full((2, 2), -2 * gain), 16)

    # With a radius of 1 the box runs from three pixels before to one after.
    flo, bits = Flo(), noise(8, (30, 90)) > 0
    counts = np.lib.stride_tricks.sliding_window_view(bits, (5, 5)).sum((2, 3))[:20, :80]
    check(xie, flo, flo.geometry(flo.image(bits, 2), 80, 20, moved, technique), 8 * counts // 7 >= 25)


def test_bilinear_extrapolates_floats_just_outside_the_image(xie):
    pixels = noise(256, (40, 60))
    for name in "doubled", "turned":
        flo = Flo()
        result = flo.geometry(float_image(flo, pixels), *OUT[::-1], MAPS[name], b.BILINEAR, -3.25)
        check_floats(xie, flo, result, sample(pixels, 0, MAPS[name], -3.25, True), 1024)


def test_geometry_takes_floats_and_leaves_out_bands(xie):
    pixels = noise(256, (3, 20, 20))
    blocks = pixels[:, :18, :18].reshape(3, 9, 2, 9, 2)
    for technique, expected in (b.DEFAULT, blocks[:, :, 0, :, 0]), (b.ANTIALIAS, blocks.mean((2, 4))):
        flo = Flo()
        result = flo.geometry(float_image(flo, pixels), 9, 11, (2, 0, 0, 2, 0, 0), technique, -3.25)
        result = flo.paste_up(9, 10, [(result, 0, 0), (flo.geometry(result, 9, 1, (1, 0, 0, 1, 0, 10)), 0, 9)])
        check_floats(xie, flo, result, np.concatenate([expected, np.full((3, 1, 9), -3.25)], axis=1), 256)
    flo = Flo()
    bands = xie.compute(flo, flo.geometry(flo.image(pixels), 5, 6, mask=2), [(20, 20), (6, 5), (20, 20)])
    assert [band.tolist() for band in bands] == [pixels[0].tolist(), pixels[1, :6, :5].tolist(), pixels[2].tolist()]


def test_a_footprint_of_65536_pixels_is_averaged(xie):
    flo = Flo()
    image = flo.image(np.full((257, 257), (1 << 24) - 1), 1 << 24)
    check(xie, flo, flo.geometry(image, 1, 1, (256, 0, 0, 256, 0, 0), b.ANTIALIAS), [[(1 << 24) - 1]])


def test_antialias_counts_the_last_row_and_column_as_any_other(either_xie):
    """A footprint that ends at the image's edge averages all of its pixels; one that reaches past it, those inside,
    and one wholly past it gives the constant, 4. GAUSSIAN averages bits over its window in the same way."""
    blocks, open_edge = [[1, 2, 7, 9], [2, 2, 9, 9]], np.ones((8, 8), int)
    open_edge[:, 7] = 0
    cases = [(blocks, levels, (2, 1), (2, 0, 0, 2, 0, 0), [[1, 8]]) for levels in (256, 65536, 1 << 20)] + [
        (blocks, 256, (1, 2), (0, 2, 2, 0, 0, 0), [[1], [8]]),
        (blocks, 256, (3, 1), (2, 0, 0, 2, 1, 0), [[5, 9, 4]]),
        (blocks, 256, (1, 1), (4, 0, 0, 2, 0, 0), [[5]]),
        ([[10, 20, 30, 90]], 256, (2, 1), (2, 0, 0, 1, 0.5, 0), [[15, 60]]),
        ([[0, 0, 1, 1], [0, 0, 1, 0]], 2, (2, 1), (2, 0, 0, 2, 0, 0), [[0, 0]]),
    ]
    cases = [(*case, b.ANTIALIAS) for case in cases]
    # Row 4 of the identity map: the windows of the last two columns reach column 7, and 20 of 25 or 15 of 20 set
    # bits are too few.
    cases.append((open_edge, 2, (8, 1), (1, 0, 0, 1, 0, 4), [[1] * 6 + [0, 0]], b.gaussian_geometry(1, 1, 1)))
    for pixels, levels, size, coefficients, expected, technique in cases:
        flo = Flo()
        result = flo.geometry(flo.image(np.array(pixels), levels), *size, coefficients, technique, 4)
        check(either_xie, flo, result, expected, (levels, coefficients))


@pytest.mark.parametrize("coding, radiometric", [(None, False), (b.G42D, False), (b.G31D, True), (b.PACKBITS, False)])
def test_a_bitonal_chain_gives_what_its_elements_would(xie, coding, radiometric):
    bits = np.repeat(noise(2, (40, 820)), 5, axis=1)
    photomap, flo = xie.create(Request.CreatePhotomap), Flo()
    encode = b.encode_bitonal(coding, radiometric=radiometric) if coding else b.encode_single(1, pad=4)
    flo.export_photomap(flo.image(bits, 2), photomap, encode)
    xie.run(flo)
    cases = itertools.product(
        ["halved", "squeezed", "right edge", "flip", "turned over"], [([250, 10], 256), ([1, 0], 2), ([7, 999], 1000)]
    )
    for name, (table, levels) in cases:
        flo = Flo()
        point = flo.point(flo.import_photomap(photomap), flo.table(table, levels))
        result = flo.geometry(point, *OUT[::-1], MAPS[name], b.ANTIALIAS, 1)
        check(xie, flo, result, average(np.array(table)[bits], levels, MAPS[name], 1), (name, levels))


def test_a_client_s_fax_gives_the_same_with_the_chain_folded_and_not(xie):
    bits, flo = np.repeat(noise(2, (40, 820)), 5, axis=1), Flo()
    export = flo.export_client_photo(flo.image(bits, 2), b.encode_bitonal(b.G42D))
    (fax,) = xie.run(flo)[export]
    for normal, radiometric in itertools.product([False, True], repeat=2):
        results = []
        for has_second_consumer in False, True:
            flo, decode = Flo(), b.decode_bitonal(b.G42D, normal=normal, radiometric=radiometric)
            point = flo.point(flo.import_client_photo(*SOURCE[::-1], 2, decode, data=fax), flo.table([250, 10]))
            if has_second_consumer:
                flo.export_client_histogram(point)
            scaled = flo.geometry(point, *OUT[::-1], MAPS["squeezed"], b.ANTIALIAS)
            results.append(xie.compute(flo, scaled, OUT, piece=500))
        np.testing.assert_array_equal(*results, str((normal, radiometric)))


def test_convolve_takes_the_constant_outside_the_image(either_xie):
    xie = either_xie
    cases = [
        (256, 3, 0, SHAPE),
        (256, 5, 10, SHAPE),
        (5000, 7, 100, (2, 3)),
        (1 << 17, 1, 0, SHAPE),
        (256, 9, 3, (30, 4)),
    ]
    for levels, size, constant, shape in cases:
        pixels, kernel = noise(levels, shape), (noise(9, (size, size)) - 2) / 32
        windows = np.lib.stride_tricks.sliding_window_view(
            np.pad(pixels, size // 2, constant_values=constant), (size, size)
        )
        expected = level((windows * kernel).sum((2, 3)), levels)
        for domain, inside in domains() if shape == SHAPE else [(lambda flo: 0, True)]:
            flo = Flo()
            result = flo.convolve(flo.image(pixels, levels), kernel, b.edge_constant(constant), domain=domain(flo))
            check(xie, flo, result, np.where(inside, expected, pixels), (levels, size), piece=5000)
    flo, tens = Flo(), np.full((3, 4, 4), 10)
    sums = np.outer([2, 3, 3, 2], [2, 3, 3, 2]) * -10
    check_floats(
        xie, flo, flo.convolve(float_image(flo, tens), -np.ones((3, 3)), mask=3), np.array([sums, sums, tens[2]]), 100
    )


def test_paste_up_lays_later_tiles_over_earlier_ones(xie):
    places = [
        (-3, -70),
        (37, 20),
        (100, 33),
        (430, 140),
        (451, 0),
        (0, -90),
        (-(1 << 31), -(1 << 31)),
        ((1 << 31) - 1, 5),
    ]
    for levels in 2, 256, 1000, 1 << 24:
        flo, tiles, expected = Flo(), [], np.full(SHAPE, min(3, levels - 1))
        for seed, (x, y) in enumerate(places):
            pixels = noise(levels, (90, 131), seed)
            tiles.append((flo.image(pixels, levels), x, y))
            expected = placed(pixels, SHAPE, x, y, expected)
        tiles.append((tiles[0][0], 300, 0))
        expected = placed(noise(levels, (90, 131)), SHAPE, 300, 0, expected)
        check(xie, flo, flo.paste_up(*SHAPE[::-1], tiles, 2.5), expected, levels)


def test_an_empty_or_endless_output_is_refused(xie):
    makers = [
        lambda flo, src, *size: flo.geometry(src, *size),
        lambda flo, src, *size: flo.paste_up(*size, [(src, 0, 0)]),
    ]
    sizes = [((0, 5), Code.Value), ((5, 0), Code.Value), ((1 << 31, 1), Code.Alloc), ((60000, 0xFFFFFFFF), Code.Alloc)]
    for make, (size, code) in itertools.product(makers, sizes):
        flo = Flo()
        flo.export_client_histogram(make(flo, flo.image([[1]]), *size))
        assert xie.failure(flo).code == code


def test_hostile_numbers_give_the_same_result_or_error_on_every_run(xie):
    random = np.random.default_rng(1)
    nan, infinity = b"\x7f\xc0\0\0", b"\x7f\x80\0\0"
    numbers = [
        nan,
        infinity,
        b"\xff\x80\0\0",
        3e38,
        -3e38,
        2.0**31,
        -(2.0**40),
        65536,
        1e-38,
        -0.0,
        0,
        0,
        1,
        1,
        -1,
        0.5,
        -7.5,
    ]

    def some(count):
        return [numbers[index] for index in random.integers(len(numbers), size=count)]

    def matrix():
        return np.array(some(9), object).reshape(3, 3)

    def techniques():
        return [b.DEFAULT, b.BILINEAR, b.ANTIALIAS, b.gaussian_geometry(3, *some(2))]

    processes = [
        *(lambda flo, src, i=i: flo.geometry(src, 33, 9, some(6), techniques()[i], some(3)) for i in (0, 1, 2, 3) * 3),
        lambda flo, src: flo.convolve(src, matrix(), b.edge_constant(some(3))),
        lambda flo, src: flo.arithmetic(src, random.integers(1, 10), constant=some(3)),
        lambda flo, src: flo.blend(src, *some(1), constant=some(3), alpha=src),
        lambda flo, src: flo.constrain(src, 200, b.clip_scale(some(3), some(3), (0, 199, 5), (199, 0, 5))),
        lambda flo, src: flo.band_extract(src, 256, some(3), *some(1)),
        lambda flo, src: flo.match_histogram(flo.band_select(src, 0), b.hyperbolic(*some(1))),
        lambda flo, src: flo.match_histogram(
            flo.band_select(src, 0), b.gaussian_histogram(*some(2)), flo.region((1, 1, 9, 9))
        ),
        lambda flo, src: flo.convert_from_rgb(src, b.cie(b.CIELAB, matrix())),
        lambda flo, src: flo.convert_from_rgb(src, b.ycbcr(256, some(3), some(3))),
        lambda flo, src: flo.convert_to_rgb(src, b.ycc(300, some(3), *some(1), b.CLIP_RGB)),
        lambda flo, src: flo.dither(src, 2, [b.DEFAULT, b.ERROR_DIFFUSION][random.integers(2)]),
    ]

    def outcome(flo, name):
        try:
            return xie.run(flo, name)
        except FloError as error:
            return error.code

    results = 0
    for process, levels, _ in itertools.product(processes, [2, 4, 512, None], range(4)):
        flo, pixels = Flo(), noise(2, (3, 12, 35))
        # Inverting puts the pixels far above their levels.
        source = flo.logical(flo.image(pixels, levels), 10) if levels else float_image(flo, pixels, some(3))
        flo.export_client_histogram(flo.band_extract(flo.constrain(process(flo, source), 256), 1000, (1, 1, 1)))
        name = xie.store(flo)
        if xie.errors():
            continue
        first = outcome(flo, name)
        assert outcome(flo, name) == first
        results += isinstance(first, dict)
    assert results > 150
