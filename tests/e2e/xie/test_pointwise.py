"""Point, Arithmetic, Math, Logical, Compare, Blend and the band elements, against models."""

import itertools
import operator

import numpy as np
import pytest

from xie.builder import LS, MS, ArithmeticOp as A, CompareOp as C, Flo, MathOp as M
from xie.connection import Code
from xie.images import SHAPE, check, check_floats, domains, float_image, level, noise, placed

pytestmark = pytest.mark.filterwarnings("ignore::RuntimeWarning")

f32 = np.float32
SMALLER = (110, 301)
OVERLAP = placed(np.ones(SMALLER, bool), SHAPE) > 0
CLASSES = [2, 256, 4096, 1 << 17]

DYADIC = {A.Add: np.add, A.Sub: np.subtract, A.SubRev: lambda a, c: c - a, A.Min: np.minimum, A.Max: np.maximum}
SCALING = {A.Mul: np.multiply, A.Div: np.divide, A.DivRev: lambda a, c: np.where(a == 0, c, c / a)}
MATH = {
    M.Exp: np.exp,
    M.Ln: lambda a: np.where(a > 0, np.log(a), 0),
    M.Log2: lambda a: np.where(a > 0, np.log2(a), 0),
    M.Log10: lambda a: np.where(a > 0, np.log10(a), 0),
    M.Square: np.square,
    M.Sqrt: lambda a: np.where(a > 0, np.sqrt(a), 0),
}
RELATIONS = dict(zip(C, [operator.lt, operator.le, operator.eq, operator.ne, operator.gt, operator.ge]))


def with_domains(cases):
    """Gives each case the next domain in turn."""
    return zip(cases, itertools.cycle(domains()))


def test_point_maps_between_all_classes_and_gives_zero_past_the_table(either_xie):
    for source, out in itertools.product([2, 200, 256, 1000], CLASSES):
        pixels, table = noise(1 << (source - 1).bit_length()), noise(out, source)
        flo = Flo()
        point = flo.point(flo.image(pixels, source), flo.table(table, out))
        check(either_xie, flo, point, np.append(table, [0] * 56)[pixels], (source, out))


def test_point_changes_only_the_domain_and_leaves_a_second_consumer_its_pixels(xie):
    tables = [(2, [1, 0]), (2, [1, 1]), (256, noise(256, 256))]
    for (levels, table), (domain, inside) in itertools.product(tables, domains()):
        pixels, flo = noise(levels), Flo()
        image = flo.image(pixels, levels)
        both = flo.band_combine(flo.point(image, flo.table(table, levels), domain=domain(flo)), image, image)
        check(xie, flo, both, [np.where(inside, np.array(table)[pixels], pixels), pixels, pixels])


def test_point_splits_and_joins_bands(xie):
    pixels, tables = noise(256), noise(256, (3, 256))
    flo = Flo()
    check(
        xie,
        flo,
        flo.point(flo.image(pixels), flo.table(tables), mask=5),
        [tables[0][pixels], pixels, tables[2][pixels]],
    )
    for levels, order in itertools.product([(4, 4, 4), (3, 5, 7), (2, 300, 3)], [LS, MS]):
        bands, table = [noise(count, seed=seed) for seed, count in enumerate(levels)], noise(1000, np.prod(levels))
        index = np.ravel_multi_index(bands, levels, order="F" if order == LS else "C")
        flo = Flo()
        check(
            xie, flo, flo.point(flo.image(bands, levels), flo.table(table, 1000, order)), table[index], (levels, order)
        )


def test_arithmetic_with_a_constant(xie):
    cases = itertools.product(A, [(256, 10.4), (256, 255.7), (200, 0.6), (5000, 2), (256, 0)])
    for (op, (levels, constant)), (domain, inside) in with_domains(cases):
        pixels = noise(1 << (levels - 1).bit_length())
        if op in DYADIC:
            result = DYADIC[op](pixels, level(constant + 0.5, levels))
        elif op == A.Gamma:
            result = f32((levels - 1) * (pixels / (levels - 1)) ** float(f32(constant))) + f32(0.5)
        else:
            result = SCALING[op](f32(pixels), f32(constant or op == A.Div)) + f32(0.5)
        expected = np.where(inside, np.where(pixels < levels, level(result, levels), 0), pixels)
        flo = Flo()
        result = flo.arithmetic(flo.image(pixels, levels), op, constant=constant, domain=domain(flo))
        check(xie, flo, result, expected, (op, levels, constant))


def test_arithmetic_with_a_smaller_second_source_and_a_band_left_out(xie):
    for (op, levels), (domain, inside) in with_domains(itertools.product(DYADIC, [200, 65536, 256])):
        first, second = noise(levels, (3, *SHAPE)), noise(levels, (3, *SMALLER), seed=1)
        result = level(DYADIC[op](first, [placed(band, SHAPE) for band in second]), levels)
        expected = np.where(inside & OVERLAP & np.array([True, False, True])[:, None, None], result, first)
        flo = Flo()
        result = flo.arithmetic(flo.image(first, levels), op, flo.image(second, levels), mask=5, domain=domain(flo))
        check(xie, flo, result, expected, (op, levels))


def test_math_on_levels(xie):
    """Squares are whole numbers, and come out exact even where single precision has no room for the half."""
    cases = [*itertools.product(M, [256, 8192]), (M.Square, 60000), (M.Square, 1 << 24)]
    for (op, levels), (domain, inside) in with_domains(cases):
        pixels, flo = noise(min(levels, 5000)), Flo()
        if op == M.Square:
            values = np.minimum(pixels * pixels, levels - 1)
        else:
            values = level(f32(MATH[op](pixels.astype(float))) + f32(0.5), levels)
        expected = np.where(inside, values, pixels)
        check(xie, flo, flo.math(flo.image(pixels, levels), op, domain=domain(flo)), expected, (op, levels))


def test_math_squares_pixels_of_a_quad_band_exactly(either_xie):
    flo, pixels = Flo(), [[4095, 2897, 2896, 4096, 3]]
    expected = [[16769025, 8392609, 8386816, (1 << 24) - 1, 9]]
    check(either_xie, flo, flo.math(flo.image(np.array(pixels), 1 << 24), M.Square), expected)


def test_floats(xie):
    pixels, other = noise(256, (3, 20, 37)), noise(256, (3, 20, 37), seed=1)
    a, b = pixels / 16 - 8, other / 32
    cases = [(lambda flo, src, op=op: flo.math(src, op), model(a)) for op, model in MATH.items()]
    for op, model in {**DYADIC, **SCALING, A.Gamma: np.power}.items():
        cases.append((lambda flo, src, op=op: flo.arithmetic(src, op, constant=3), model(a, 3)))
    for op, model in DYADIC.items():
        cases.append((lambda flo, src, op=op: flo.arithmetic(src, op, float_image(flo, other, 1 / 32)), model(a, b)))
    cases += [
        (lambda flo, src: flo.blend(src, 0.25, float_image(flo, other, 1 / 32)), 0.75 * a + 0.25 * b),
        (lambda flo, src: flo.band_extract(src, 0, (0.5, -2, 1), 1.5), 0.5 * a[0] - 2 * a[1] + a[2] + 1.5),
    ]
    for process, expected in cases:
        flo = Flo()
        check_floats(xie, flo, process(flo, float_image(flo, pixels, 1 / 16, -8)), expected, 64)


def test_logical_applies_all_sixteen_functions(xie):
    cases = itertools.product(range(16), [(2, 1), (256, 255), (65536, 65535)])
    for (op, (levels, ones)), (domain, inside) in with_domains(cases):
        d, second = noise(levels), noise(levels, SMALLER, seed=1)
        for s, covered in (placed(second, SHAPE), inside & OVERLAP), (min(77, ones), inside):
            minterms = [s & d, s & ~d, ~s & d, ~s & ~d]
            expected = np.where(covered, sum(term for bit, term in enumerate(minterms) if op >> bit & 1) & ones, d)
            flo = Flo()
            src2 = 0 if np.isscalar(s) else flo.image(second, levels)
            check(
                xie,
                flo,
                flo.logical(flo.image(d, levels), op, src2, 76.6, domain=domain(flo)),
                expected,
                (op, levels, src2),
            )


def test_compare(xie):
    for (op, levels), (domain, inside) in with_domains(itertools.product(C, [*CLASSES, 5])):
        first, second = noise(min(levels, 9)), noise(min(levels, 9), SMALLER, seed=1)
        for other, covered in (placed(second, SHAPE), inside & OVERLAP), (min(6, levels - 1), inside):
            flo = Flo()
            src2 = 0 if np.isscalar(other) else flo.image(second, levels)
            result = flo.compare(flo.image(first, levels), op, src2, 5.5, domain=domain(flo))
            check(xie, flo, result, RELATIONS[op](first, other) & covered, (op, levels, src2))


def test_compare_combines_the_selected_bands_over_the_narrowest(xie):
    first = [noise(3), noise(2, SMALLER), noise(3, SMALLER)]
    second = [noise(3, seed=1), noise(2, seed=1), noise(3, seed=1)]
    for op, dyadic in itertools.product([C.EQ, C.NE], [False, True]):
        others = second if dyadic else [0, 1, 2]
        equal = (placed(first[1], SHAPE) == others[1]) & (placed(first[2], SHAPE) == others[2])
        flo = Flo()
        src2 = flo.image(second, (3, 2, 3)) if dyadic else 0
        result = flo.compare(flo.image(first, (3, 2, 3)), op, src2, (0, 1, 2), combine=True, mask=6)
        check(xie, flo, result, (equal == (op == C.EQ)) & OVERLAP, (op, dyadic))


def test_compare_places_a_nan(xie):
    for op, with_constant, with_source in zip(C, [1, 1, 1, 0, 0, 0], [0, 0, 1, 0, 1, 1]):
        flo = Flo()
        minus_one = float_image(flo, [[0]], 1, -1)
        nan = flo.arithmetic(minus_one, A.Gamma, constant=0.5)
        results = flo.compare(nan, op, constant=1), flo.compare(nan, op, minus_one), flo.compare(minus_one, op, nan)
        check(
            xie, flo, flo.band_combine(*results), np.reshape([with_constant, with_source, with_source], (3, 1, 1)), op
        )


def test_blend_truncates_clamps_and_weights_all_bands_by_the_first_of_the_plane(xie):
    cases = itertools.product([256, 1000], [False, True], [0, 1, 3])
    for (levels, dyadic, alpha_bands), (domain, inside) in with_domains(cases):
        first, second = noise(levels, (3, *SHAPE)), noise(levels, (3, *SMALLER), seed=1)
        plane = noise(256, (3, *SMALLER), seed=2)
        other = np.array([placed(band, SHAPE) for band in second]) if dyadic else 2000
        weight = placed(plane[0], SHAPE) / 128 if alpha_bands else 0.375
        covered = inside & OVERLAP if dyadic or alpha_bands else inside
        expected = np.where(covered, level(first * (1 - weight) + other * weight, levels), first)
        flo = Flo()
        src2 = flo.image(second, levels) if dyadic else 0
        alpha = alpha_bands and flo.image(plane if alpha_bands == 3 else plane[0])
        result = flo.blend(flo.image(first, levels), 128 if alpha else 0.375, src2, 2000, alpha, domain=domain(flo))
        check(xie, flo, result, expected, (levels, dyadic, alpha_bands))


def test_blend_weighs_by_its_factors_in_single_precision(xie):
    """One minus the weight and the constant's share are rounded to floats first, so 5 blended by 0.2 with 0 is 4."""
    pixels, a = np.arange(256).reshape(1, 256), f32(0.2)
    for dyadic, constant in [(False, 0), (False, 1000), (True, 0)]:
        share = pixels * a if dyadic else f32(constant * np.float64(a))
        expected = level(pixels.astype(np.longdouble) * f32(1 - a) + np.longdouble(share), 256)
        flo = Flo()
        src2 = flo.image(pixels) if dyadic else 0
        check(xie, flo, flo.blend(flo.image(pixels), 0.2, src2, constant), expected, (dyadic, constant))


def test_band_extract_sums_in_sixty_fourths(xie):
    cases = [
        ((256, 256, 256), 256, (0.299, 0.587, 0.114), 0),
        ((4, 4, 4), 256, (1, 2, 4), 3),
        ((256, 256, 256), 256, (1, -1, 1), 20.5),
        ((65536, 65536, 65536), 1 << 20, (1, 2, 4), 0),
        ((2, 256, 65536), 65536, (100.3, 0.5, 1), -7),
        ((2, 256, 300), 2, (1, -0.01, 0), 0),
        ((2, 256, 300), 256, (0, 0, 0), 300),
    ]
    for levels, out, coefficients, bias in cases:
        bands = [noise(count, seed=seed) for seed, count in enumerate(levels)]
        total = int(bias * 64) + sum(np.trunc(float(f32(c)) * band * 64) for c, band in zip(coefficients, bands))
        flo = Flo()
        result = flo.band_extract(flo.image(bands, levels), out, coefficients, bias)
        check(xie, flo, result, total > 0 if out == 2 else level(total // 64, out), (levels, coefficients))


def test_bands_can_be_taken_apart_and_put_together_in_another_order(xie):
    bands, flo = noise(256, (3, *SHAPE)), Flo()
    image = flo.image(bands)
    check(xie, flo, flo.band_combine(*(flo.band_select(image, band) for band in (2, 0, 1))), bands[[2, 0, 1]])


def test_what_cannot_be_done_is_refused(xie):
    one, three = np.zeros((2, 2)), np.zeros((3, 2, 2))
    cases = [
        (Code.Alloc, lambda flo: flo.arithmetic(flo.image(one, 8193), A.Add, constant=1)),
        (Code.Alloc, lambda flo: flo.math(flo.image(one, 1 << 17), M.Sqrt)),
        (Code.Alloc, lambda flo: flo.match_histogram(flo.image(one, 8193))),
        (Code.Alloc, lambda flo: flo.band_extract(flo.image(three, 8193), 256, (0.5, 1, 1))),
        (Code.Value, lambda flo: flo.band_extract(flo.image(three), 256, (1e6, 0, 0))),
        (Code.Implementation, lambda flo: flo.blend(flo.image(one), 1, alpha=flo.image(one, 2))),
        (Code.Implementation, lambda flo: flo.band_select(flo.blend(flo.image(three, (9, 2, 9)), 1, mask=5), 0)),
        (Code.Implementation, lambda flo: flo.constrain(flo.unconstrain(flo.unconstrain(flo.image(one))), 256)),
        (Code.Implementation, lambda flo: flo.dither(flo.image(one, 2), 2)),
    ]
    for code, process in cases:
        flo = Flo()
        flo.export_client_histogram(process(flo))
        assert xie.failure(flo).code == code
