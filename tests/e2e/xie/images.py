"""Test images and process domains, and a way to see an unconstrained image, which no export takes."""

import numpy as np

from xie import builder as b

# Several strips even of bits, and a width that ends in the middle of a word.
SHAPE = (150, 451)


def noise(levels, shape=SHAPE, seed=0):
    return np.random.default_rng([levels, seed]).integers(levels, size=shape)


def placed(pixels, shape, x=0, y=0, background=0):
    """An image of the given shape with `pixels` laid on it at (x, y)."""
    rows, columns = np.indices(shape)
    rows, columns = rows - y, columns - x
    inside = (rows >= 0) & (rows < pixels.shape[0]) & (columns >= 0) & (columns < pixels.shape[1])
    return np.where(inside, pixels[np.where(inside, rows, 0), np.where(inside, columns, 0)], background)


def domains(shape=SHAPE):
    """Pairs of a function that adds a domain to a flo, and the pixels inside it."""
    plane = noise(2, (shape[0] - 20, shape[1] + 9), seed=9)
    region = placed(np.ones((40, 70), bool), shape, 5, -3) | placed(np.ones((500, 33), bool), shape, 97, 21)
    return [
        (lambda flo: 0, np.ones(shape, bool)),
        (lambda flo: (flo.region((0, 0, 70, 40), (92, 24, 33, 500)), 5, -3), region > 0),
        (lambda flo: (flo.image(plane, 2), -13, 7), placed(plane, shape, -13, 7) > 0),
        (lambda flo: (flo.image(plane, 2), 0, shape[0]), np.zeros(shape, bool)),
    ]


def level(values, levels):
    """Truncated into the levels."""
    return np.clip(np.nan_to_num(values), 0, levels - 1).astype(np.int64)


def float_image(flo, pixels, scale=1, offset=0):
    scaled = flo.arithmetic(flo.unconstrain(flo.image(pixels)), b.ArithmeticOp.Mul, constant=scale)
    return flo.arithmetic(scaled, b.ArithmeticOp.Add, constant=offset)


def check_floats(xie, flo, src, expected, limit):
    """Compares to a sixteen-bit fraction of the range from -limit to limit, to which both sides are clipped."""
    levels = xie.compute(flo, flo.constrain(src, 65536, b.clip_scale(-limit, limit, 0, 65535)), expected.shape)
    np.testing.assert_allclose(
        levels, (np.clip(expected, -limit, limit) + limit) / (2 * limit) * 65535, rtol=0, atol=1.5
    )


def check(xie, flo, src, expected, case="", **options):
    expected = np.asarray(expected)
    np.testing.assert_array_equal(xie.compute(flo, src, expected.shape, **options), expected, str(case))
