"""The colour spaces, the conversions to and from colormap indices, and an image's whole way to the screen."""

import numpy as np
import pytest

from harness import Op
from xie import builder as b
from xie.builder import Flo
from xie.connection import Code, Event, Request, Xie
from xie.images import check, check_floats, float_image, noise

LUMA = 0.299, 0.587, 0.114
TO_XYZ = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
RGB = noise(256, (3, 30, 101))


def times(matrix, bands):
    return np.tensordot(matrix, bands, 1)


def column(values):
    return np.reshape(values, (3, 1, 1))


@pytest.mark.parametrize("source, out", [((256,) * 3, 256), ((2, 256, 1000), 256), ((256,) * 3, 1024)])
def test_luma_and_chroma_there_and_back(either_xie, source, out):
    xie = either_xie
    rgb = np.array([noise(levels, (30, 101), seed) for seed, levels in enumerate(source)])
    red, _, blue = unit = rgb / (column(source) - 1)
    y, top = times(LUMA, unit), out - 1
    ycbcr = np.array([y, (blue - y) / (2 - 2 * LUMA[2]), (red - y) / (2 - 2 * LUMA[0])]) * top
    ycbcr += column([0, out / 2, out / 2])
    ycc = np.array([y / 1.402, (blue - y) / 1.402 / 1.3409 + 0.612, (red - y) / 1.402 / 1.6327 + 0.5373]) * top
    cases = [
        (lambda levels, *gamut: b.ycbcr(levels, LUMA, (0, out / 2, out / 2), *gamut), ycbcr),
        (lambda levels, *gamut: b.ycc(levels, LUMA, 1.402, *gamut), ycc),
    ]
    for technique, expected in cases:
        flo = Flo()
        there = xie.compute(flo, flo.convert_from_rgb(flo.image(rgb, source), technique(out)), rgb.shape)
        np.testing.assert_allclose(there, np.clip(expected, 0, top), rtol=0, atol=0.501 if source[0] == out else 0.85)
        flo = Flo()
        back = xie.compute(flo, flo.convert_to_rgb(flo.image(there, out), technique(256, b.GAMUT_NONE)), rgb.shape)
        in_range = (expected <= top).all(axis=0)  # The deepest blues are not.
        np.testing.assert_allclose(back[:, in_range], unit[:, in_range] * 255, rtol=0, atol=3)


def test_float_colours_take_no_bias_and_odd_parameters_are_limited_or_ignored(xie):
    unit = RGB / 256
    red, _, blue = unit
    y, dim = times(LUMA, unit), times((0.01, 0.587, 0.114), unit)
    cases = [
        (b.ycbcr(256, LUMA, 128), [y, (blue - y) / 1.772, (red - y) / 1.402]),
        (b.ycc(256, LUMA, 1.402), [y, blue - y, red - y]),
        (b.cie(b.CIEXYZ, TO_XYZ, b.cielab_shift((0.5, 0.00005, 0.5))), times(TO_XYZ, unit)),
    ]
    for technique, expected in cases:
        flo = Flo()
        check_floats(xie, flo, flo.convert_from_rgb(float_image(flo, RGB, 1 / 256), technique), np.array(expected), 2)
    flo = Flo()
    result = flo.convert_from_rgb(float_image(flo, RGB, 1 / 256), b.ycbcr(256, (0, 0.587, 0.114), 0))
    check_floats(xie, flo, flo.band_select(result, 0), dim, 2)


def test_white_and_black_survive_ycbcr_exactly(xie):
    rgb, technique = [[[255, 0]]] * 3, (256, LUMA, (0, 128, 128))
    ycbcr = [[[255, 0]], [[128, 128]], [[128, 128]]]
    flo = Flo()
    check(xie, flo, flo.convert_from_rgb(flo.image(rgb), b.ycbcr(*technique)), ycbcr)
    flo = Flo()
    check(xie, flo, flo.convert_to_rgb(flo.image(ycbcr), b.ycbcr(*technique, b.GAMUT_NONE)), rgb)


def test_the_cie_spaces_there_and_back(either_xie):
    xie = either_xie
    xyz, illuminant = times(TO_XYZ, RGB / 255), (0.96, 1, 0.82)

    def lab(white):
        x, y, z = np.cbrt(xyz / column(white))
        return np.array([116 * y - 16, 500 * (x - y), 200 * (y - z)])

    cases = [
        (b.CIEXYZ, b.NO_WHITE_ADJUST, xyz, 2),
        (b.CIEXYZ, b.cielab_shift(illuminant), xyz / column(illuminant), 2),
        (b.CIELAB, b.NO_WHITE_ADJUST, lab(TO_XYZ.sum(axis=1)), 128),
        (b.CIELAB, b.cielab_shift(illuminant), lab(illuminant), 128),
    ]
    for space, white, expected, limit in cases:
        flo = Flo()
        check_floats(xie, flo, flo.convert_from_rgb(flo.image(RGB), b.cie(space, TO_XYZ, white)), expected, limit)
        for gamut, colors in (b.GAMUT_NONE, RGB / 128 - 0.25), (b.CLIP_RGB, np.clip(RGB / 128 - 0.25, 0, 1)):
            flo = Flo()
            there = flo.convert_from_rgb(float_image(flo, RGB, 1 / 128, -0.25), b.cie(space, TO_XYZ, white))
            check_floats(
                xie, flo, flo.convert_to_rgb(there, b.cie(space, np.linalg.inv(TO_XYZ), white, gamut)), colors, 2
            )


def colors_of(client, colormap, count=256):
    """Indexed [primary, pixel]."""
    reply = client.call(Op.QueryColors, f"I{count}I", colormap, *range(count))
    return np.reshape(reply.unpack(f"{4 * count}H", 32), (count, 4)).T[:3]


def test_each_colour_gets_one_cell_and_converts_back(palette_server):
    xie = Xie(palette_server.client())
    for levels in [2], [52], [6, 6, 6], [2, 16, 6], [256, 256, 256], [1000, 4096, 256]:
        colormap, color_list = xie.client.create_colormap(), xie.create(Request.CreateColorList)
        palette = np.array([noise(count, 150, seed) for seed, count in enumerate(levels)])
        palette[:, 0] = np.array(levels) - 1
        bands = palette[:, noise(150)]
        flo = Flo()
        image = flo.image(bands if len(bands) == 3 else bands[0], levels)
        indices = xie.compute(flo, flo.convert_to_index(image, colormap, color_list, notify=True), bands.shape[1:])

        colors = colors_of(xie.client, colormap)
        wanted = np.broadcast_to(bands / (np.reshape(levels, (-1, 1, 1)) - 1), (3, *indices.shape))
        np.testing.assert_allclose(colors[:, indices] / 65535, wanted, rtol=0, atol=1 / 60, err_msg=str(levels))
        assert (colors[:, indices[noise(150) == 0][0]] >= 0xFC00).all()
        listed, cells = xie.query_color_list(color_list)
        assert (listed, set(cells)) == (colormap, set(indices.ravel()))
        assert len(cells) <= np.unique(palette, axis=1).shape[1]
        assert xie.events(Event.ColorAlloc) == []

        for count, precision in (3, 8), (3, 16), (1, 1):
            flo, expected = Flo(), colors[:, indices] >> 16 - precision
            check(
                xie,
                flo,
                flo.convert_from_index(flo.image(indices), colormap, count, precision),
                expected[0] if count == 1 else expected,
            )


def test_levels_of_fewer_bits_are_spread_over_the_whole_scale(palette_server, order):
    """Level v of 16 stands for v x 4369, so the top one is full intensity and shares the colormap's white."""
    xie = Xie(palette_server.client(order))
    colormap, color_list = xie.client.create_colormap(), xie.create(Request.CreateColorList)
    flo, levels = Flo(), np.arange(16).reshape(1, 16)
    indices = xie.compute(flo, flo.convert_to_index(flo.image(levels, 16), colormap, color_list), levels.shape)
    assert (colors_of(xie.client, colormap)[:, indices[0]] == levels * 4369).all()
    assert indices[0, -1] == xie.client.white


def test_colours_that_find_the_colormap_full_get_the_fill_pixel_and_one_event(palette_server, order):
    xie = Xie(palette_server.client(order))
    colormap, color_list = xie.client.create_colormap(), xie.create(Request.CreateColorList)
    row = np.array(np.unravel_index(np.arange(512), (8, 8, 8))) * 32
    flo = Flo()
    convert = flo.convert_to_index(
        flo.image(np.stack([row, row], axis=1)), colormap, color_list, b.alloc_all(77), notify=True
    )
    first, second = xie.compute(flo, convert, (2, 512))
    count = len(xie.query_color_list(color_list)[1])
    assert 200 < count <= 256 and len(set(first[:count])) == count
    assert set(first[count:]) == {77} and (first == second).all()
    events = [event.unpack("HHIH2xI", 16) for event in xie.events(Event.ColorAlloc)]
    assert events == [(convert, b.Type.ConvertToIndex, color_list, 2, count)]


def test_colours_that_crowd_the_end_of_the_colour_table_each_get_their_own_cell(palette_server):
    """Colours just below white all have their places at the end of the table, and spill over it."""
    xie = Xie(palette_server.client())
    colormap, color_list = xie.client.create_colormap(), xie.create(Request.CreateColorList)
    steps = sorted((19 * r + 23 * g + 17 * b, r, g, b) for r in range(12) for g in range(12) for b in range(12))
    row = 255 - np.array([step[1:] for step in steps[:200]]).T
    flo = Flo()
    convert = flo.convert_to_index(flo.image(np.stack([row, row], axis=1)), colormap, color_list, b.alloc_all(77))
    first, second = xie.compute(flo, convert, (2, 200))
    assert len(set(first)) == 200 and (first == second).all()


def test_a_colormap_that_is_freed_in_the_middle_of_a_run_is_noticed(palette_server):
    xie = Xie(palette_server.client())
    colormap, flo = xie.client.create_colormap(), Flo()
    image = flo.import_client_photo(8192, 2, 256, b.decode_single())
    flo.export_client_photo(flo.convert_to_index(image, colormap, xie.create(Request.CreateColorList)))
    name = xie.immediate(flo)
    xie.put(name, image, bytes(8192), final=False)
    xie.client.send(Op.FreeColormap, "I", colormap)
    xie.put(name, image, b"\1" * 8192)
    assert [(error.code, error.value) for error in xie.errors()] == [(Code.Colormap, colormap)]


def test_true_colour_pixels_are_taken_apart(xie):
    flo = Flo()
    image = flo.image(RGB[0] | RGB[1] << 8 | RGB[2] << 16, 1 << 24)
    check(xie, flo, flo.convert_from_index(image, xie.client.create_colormap()), RGB)


def test_the_sixteen_fixed_colours_are_looked_up(new_server):
    xie, flo, pixels = Xie(new_server(screen="640x480x4").start().client()), Flo(), noise(16)
    colormap = xie.client.create_colormap()
    expected = colors_of(xie.client, colormap, 16)[:, pixels] >> 8
    check(xie, flo, flo.convert_from_index(flo.image(pixels, 16), colormap), expected)


def test_a_jpeg_is_scaled_dithered_and_shown_on_a_palette_screen(palette_server, tmp_path):
    xie, viewer = Xie(palette_server.client()), palette_server.viewer()
    y, x = np.indices((480, 640))
    disc = np.clip(1.5 - np.hypot(x - 320, y - 240) / 120, 0, 1)
    picture = np.array([x / 639 * 255, y / 479 * 255, disc * 255]).astype(int)
    ycbcr = 256, LUMA, (0, 128, 128)
    flo = Flo()
    export = flo.export_client_photo(flo.convert_from_rgb(flo.image(picture), b.ycbcr(*ycbcr)), b.encode_jpeg())
    (jpeg,) = xie.run(flo)[export]

    client = xie.client
    window = client.create_window(40, 40, 320, 240)
    colormap = client.call(Op.GetWindowAttributes, "I", window).unpack("I", 28)[0]
    flo = Flo()
    image = flo.convert_to_rgb(
        flo.import_client_photo(640, 480, 256, b.decode_jpeg(), 3, data=jpeg), b.ycbcr(*ycbcr, b.CLIP_RGB)
    )
    image = flo.dither(flo.geometry(image, 320, 240, (2, 0, 0, 2, 0, 0), b.ANTIALIAS), 6, b.ERROR_DIFFUSION)
    flo.export_drawable(
        flo.convert_to_index(image, colormap, xie.create(Request.CreateColorList)), window, client.create_gc(window)
    )
    xie.run(flo)

    def looks_like_the_picture(screen):
        shown = screen[40:280, 40:360] >> column([0, 8, 16]) & 255
        difference = shown.reshape(3, 30, 8, 40, 8).mean((2, 4)) - picture.reshape(3, 30, 16, 40, 16).mean((2, 4))
        return np.abs(difference).max() < 12

    assert len(np.unique(viewer.wait_until(looks_like_the_picture)[40:280, 40:360])) <= 216
    viewer.save(tmp_path / "screen.png")
