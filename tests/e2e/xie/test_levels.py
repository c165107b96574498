"""Constrain, Dither and MatchHistogram, against models."""

import itertools

import numpy as np

from xie import builder as b
from xie.builder import Flo, encode_single
from xie.images import check, domains, float_image, level, noise

f32 = np.float32
CLASSES = [2, 100, 256, 5000, 1 << 24]


def test_hard_clip_between_all_classes(xie):
    for source, out in itertools.product(CLASSES, CLASSES):
        pixels, flo = noise(source, (20, 45)) >> noise(12, (20, 45)), Flo()
        check(xie, flo, flo.constrain(flo.image(pixels, source), out), np.minimum(pixels, out - 1), (source, out))
    for out in CLASSES:
        pixels, flo = noise(256, (20, 45)), Flo()
        check(xie, flo, flo.constrain(float_image(flo, pixels, 1.25, -9), out), level(pixels * 1.25 - 9, out), out)


def test_clip_scale_at_known_points(either_xie):
    xie = either_xie
    # The source's levels or None for quarters as floats; the output's levels; the ends; the pixels and their results.
    cases = [
        (256, 256, (50, 100, 0, 255), [0, 50, 51, 75, 99, 100, 255], [0, 0, 5, 127, 250, 255, 255]),
        (256, 256, (255, 0, 0, 255), range(256), range(255, -1, -1)),
        (256, 65536, (0, 255, 0, 65535), range(256), range(0, 65536, 257)),
        (256, 2, (0, 255, 0, 1), [127, 128], [0, 1]),
        (256, 2, (200, 0, 0, 1), [100, 101], [1, 0]),
        (256, 2, (0, 255, 1, 0), [127, 128], [1, 0]),
        (256, 256, (0.9, 2.6, 0, 255), [1, 2, 3], [0, 255, 255]),
        (256, 256, (0, 100, 200, 100), [0, 25, 101], [200, 175, 100]),
        (256, 256, (-100, 400, 0, 250), [0, 100, 250], [50, 100, 175]),
        (256, 256, (9.9, 10.2, 0, 255), [9, 10, 11], [0, 85, 255]),
        (1 << 24, 3, (16e6, 0, 0, 2), [0, 8000000, 16000001], [2, 1, 0]),
        (1 << 24, 1 << 24, (0, 1000, 0, 64000), [1, 999, 70000], [64, 63936, 64000]),
        (2, 2, (1, 0, 0, 1), [0, 1], [1, 0]),
        (2, 1000, (-1, 3, 0, 999), [0, 1], [250, 500]),
        (None, 256, (0, 1, 0, 255), [0, 2, 8], [0, 127, 255]),
        (None, 256, (2, 0, 10, 50), [0, 2, 9], [50, 40, 10]),
        (None, 2, (0, 1, 0, 1), [2, 3], [0, 1]),
    ]
    for source, out, ends, pixels, expected in cases:
        flo = Flo()
        image = flo.image([list(pixels)], source) if source else float_image(flo, [pixels], 0.25)
        check(xie, flo, flo.constrain(image, out, b.clip_scale(*ends)), [list(expected)], (source, out, ends))


def diffuse(pixels, source, out):
    ratio = f32(source - 1) / f32(out - 1)
    above, result = np.zeros(pixels.shape[1] + 2, f32), np.zeros_like(pixels)
    for y, row in enumerate(f32(pixels)):
        values = above[1:-1] * f32(5 / 16) + above[2:] * f32(3 / 16) + above[:-2] * f32(1 / 16) + row
        for x, value in enumerate(values):
            value += above[x] * f32(7 / 16)
            result[y, x] = level((value + ratio * f32(0.5)) * (f32(1) / ratio), out)
            above[x + 1] = value - ratio * f32(result[y, x])
    return result


def test_error_diffusion_starts_each_run_afresh(xie):
    for source, out in (256, 2), (256, 6), (65536, 256), (1 << 24, 1000), (256, 256):
        pixels, flo = noise(source, (30, 70)), Flo()
        export = flo.export_client_photo(
            flo.dither(flo.image(pixels, source), out, b.ERROR_DIFFUSION), encode_single(16)
        )
        name, expected = xie.store(flo), diffuse(pixels, source, out).astype("<u2").tobytes()
        assert [xie.run(flo, name)[export] for _ in range(2)] == [[expected]] * 2, (source, out)


def test_ordered_dither_follows_its_matrix(xie):
    order5 = [
        [1, 28, 6, 26, 0, 29, 7, 27],
        [17, 9, 22, 14, 16, 8, 23, 15],
        [5, 25, 3, 30, 4, 24, 2, 31],
        [21, 13, 19, 11, 20, 12, 18, 10],
    ]
    tiles = {1: np.array([[1, 0], [0, 1]]), 5: np.vstack([order5, np.roll(order5, 4, axis=1)])}
    pixels = noise(256, (3, 64, 200))
    for (order, tile), out in itertools.product(tiles.items(), [2, 6]):
        thresholds = np.tile(tile, (32, 100))[:64, :200] * 2 + 1 << 21 - order
        expected = pixels * ((out - 1 << 22) // 255) + thresholds >> 22
        expected[1], flo = pixels[1], Flo()
        check(xie, flo, flo.dither(flo.image(pixels), out, b.ordered(order), mask=5), expected, (order, out))


def test_ordered_dither_keeps_black_white_and_the_mean_at_every_order_and_depth(xie):
    for order, (source, out) in itertools.product(range(10), [(256, 2), (65536, 2), (1 << 24, 256)]):
        grays = np.linspace(0, source - 1, 9).astype(int)
        flo = Flo()
        image = flo.image(np.kron(grays[:, None], np.ones((16, 16))), source)
        means = xie.compute(flo, flo.dither(image, out, b.ordered(order)), (144, 16)).reshape(9, -1).mean(axis=1)
        step = 1 / 2 ** (order if 1 <= order <= 7 else 7)
        np.testing.assert_allclose(
            means, grays / (source - 1) * (out - 1), rtol=0, atol=step, err_msg=str((order, source))
        )
        assert (means[0], means[-1]) == (0, out - 1)


def test_match_histogram_takes_the_nearest_level_of_the_target(either_xie):
    xie = either_xie
    shapes = [
        (b.FLAT, lambda i: np.ones(len(i))),
        (b.gaussian_histogram(128, 60), lambda i: np.exp(-((i - 128) ** 2) / 7200)),
        (b.hyperbolic(10), lambda i: 1 / (10 + i)),
        (b.hyperbolic(10, 1), lambda i: 1 / (10 + i[::-1])),
    ]
    for (technique, weights), levels, (domain, inside) in itertools.product(shapes, [256, 300], domains()):
        pixels = noise(levels) * noise(levels, seed=1) // levels
        target = np.cumsum(weights(np.arange(levels)))
        shares = np.cumsum(np.bincount(pixels[inside], minlength=levels)) / max(inside.sum(), 1)
        table = np.abs(shares[:, None] - target / target[-1]).argmin(axis=1)
        flo = Flo()
        result = flo.match_histogram(flo.image(pixels, levels), technique, domain(flo))
        check(xie, flo, result, np.where(inside, table[pixels], pixels), levels, piece=5000)
    flo = Flo()
    check(xie, flo, flo.match_histogram(flo.image(np.zeros((4, 4)))), np.full((4, 4), 255))
