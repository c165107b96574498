"""Builds photoflos, for either byte order. Each method of `Flo` adds an element and returns its phototag:

    flo = Flo()
    inverse = flo.point(flo.image(pixels), flo.table(range(255, -1, -1)))
    assert (xie.compute(flo, inverse, pixels.shape) == 255 - pixels).all()

A value for each band may be one number for all three. A domain is a phototag or (phototag, x offset, y offset).
`connection.py` runs the flos.
"""

import enum
import struct

import numpy as np

LS, MS = 1, 2
BY_PIXEL, BY_PLANE = 1, 2
DISABLE, FIRST_DATA, NEW_DATA = 1, 2, 3

Type = enum.IntEnum(
    "Type",
    """ImportClientLUT ImportClientPhoto ImportClientROI ImportDrawable ImportDrawablePlane ImportLUT ImportPhotomap
    ImportROI Arithmetic BandCombine BandExtract BandSelect Blend Compare Constrain ConvertFromIndex ConvertFromRGB
    ConvertToIndex ConvertToRGB Convolve Dither Geometry Logical MatchHistogram Math PasteUp Point Unconstrain
    ExportClientHistogram ExportClientLUT ExportClientPhoto ExportClientROI ExportDrawable ExportDrawablePlane
    ExportLUT ExportPhotomap ExportROI""",
)
ArithmeticOp = enum.IntEnum("ArithmeticOp", "Add Sub SubRev Mul Div DivRev Min Max Gamma")
CompareOp = enum.IntEnum("CompareOp", "LT LE EQ NE GT GE")
MathOp = enum.IntEnum("MathOp", "Exp Ln Log2 Log10 Square Sqrt")

G31D, G32D, G42D, JPEG, TIFF2, PACKBITS = 4, 6, 8, 10, 14, 16
CIELAB, CIEXYZ = 2, 4
GAMUT_NONE, CLIP_RGB = 1, 2


def three(value):
    return (value,) * 3 if np.isscalar(value) else (*value, 0, 0)[:3]


def entry_code(levels):
    """The struct and NumPy code of a value of so many levels."""
    return "B" if levels <= 1 << 8 else "H" if levels <= 1 << 16 else "I"


class Fields:
    """A struct layout without its order mark, and its values. A float given as bytes is that big-endian bit pattern."""

    def __init__(self, layout="", *values):
        self.layout, self.values = layout, values

    def __add__(self, other):
        return Fields(self.layout + other.layout, *self.values, *other.values)

    @property
    def words(self):
        return struct.calcsize("<" + self.layout) // 4

    def pack(self, order):
        return struct.pack(order + self.layout, *self.values)


def floats(values):
    fields = Fields()
    for value in values:
        fields += Fields("I", int.from_bytes(value, "big")) if isinstance(value, bytes) else Fields("f", value)
    return fields


class Technique:
    """`length` overrides the number of parameter words that the element announces."""

    def __init__(self, number, params=Fields(), length=None):
        self.number, self.params = number, params
        self.choice = Fields("HH", number, params.words if length is None else length)
        self.fields = self.choice + params


DEFAULT = Technique(0)
HARD_CLIP = Technique(4)
ERROR_DIFFUSION = Technique(2)
ANTIALIAS, BILINEAR = Technique(2), Technique(8)
FLAT = Technique(2)
NO_WHITE_ADJUST = Technique(1)


def alloc_all(fill=0):
    return Technique(2, Fields("I", fill))


def clip_scale(input_low, input_high, output_low, output_high):
    outputs = Fields("6I", *three(output_low), *three(output_high))
    return Technique(2, floats(three(input_low) + three(input_high)) + outputs)


def _gamut(gamut):
    """The colour spaces take a gamut technique number when they convert to RGB, and None when they convert from it."""
    return Fields() if gamut is None else Fields("HH", gamut, 0)


def cie(number, matrix, white=NO_WHITE_ADJUST, gamut=None):
    return Technique(number, floats(np.ravel(matrix)) + white.choice + _gamut(gamut) + white.params)


def cielab_shift(illuminant):
    return Technique(2, floats(illuminant))


def ycbcr(levels, luma, bias, gamut=None):
    return Technique(6, Fields("3I", *three(levels)) + floats((*luma, *three(bias))) + _gamut(gamut))


def ycc(levels, luma, scale, gamut=None):
    return Technique(8, Fields("3I", *three(levels)) + floats((*luma, scale)) + _gamut(gamut))


def edge_constant(constant):
    return Technique(2, floats(three(constant)))


def ordered(threshold_order):
    return Technique(4, Fields("B3x", threshold_order))


def gaussian_geometry(radius, sigma, normalize, simple=False):
    return Technique(10, Fields("BB2x", radius, simple) + floats((sigma, normalize)))


def nearest_neighbor(modify=2):
    return Technique(12, Fields("B3x", modify))


def gaussian_histogram(mean, sigma):
    return Technique(4, floats((mean, sigma)))


def hyperbolic(constant, shape_factor=0):
    return Technique(6, Fields("B3x", shape_factor) + floats([constant]))


def decode_single(stride=8, fill=LS, pixel=LS, pad=1, left=0):
    return Technique(2, Fields("5B3x", fill, pixel, stride, left, pad))


def decode_triple(stride=8, fill=LS, pixel=LS, pad=1, left=0, band_order=LS, interleave=BY_PLANE):
    values = *three(left), fill, *three(stride), pixel, *three(pad), band_order, interleave
    return Technique(3, Fields("13B3x", *values))


def decode_bitonal(number, order=MS, normal=True, radiometric=False):
    """The fax techniques and PackBits."""
    return Technique(number, Fields("3Bx", order, normal, radiometric))


def decode_jpeg(interleave=BY_PIXEL, band_order=LS, upsample=True):
    return Technique(JPEG, Fields("3Bx", interleave, band_order, upsample))


def server_choice(preference=None):
    return Technique(1, Fields() if preference is None else Fields("B3x", preference))


def encode_single(stride=8, fill=LS, pixel=LS, pad=1):
    return Technique(2, Fields("4B", fill, pixel, stride, pad))


def encode_triple(stride=8, fill=LS, pixel=LS, pad=1, band_order=LS, interleave=BY_PLANE):
    return Technique(3, Fields("10B2x", *three(stride), pixel, *three(pad), fill, band_order, interleave))


def encode_bitonal(number, order=MS, radiometric=False, align_eol=False, k=2):
    """The fax techniques and PackBits."""
    if number not in (G31D, G32D):
        return Technique(number, Fields("BB2x", order, radiometric))
    return Technique(
        number, Fields("3Bx", order, align_eol, radiometric) + (Fields("I", k) if number == G32D else Fields())
    )


def encode_jpeg(interleave=BY_PIXEL, band_order=LS, horizontal=1, vertical=1, q=b"", ac=b"", dc=b""):
    tables = q + ac + dc + bytes(-len(q + ac + dc) % 4)
    values = interleave, band_order, *three(horizontal), *three(vertical), len(q), len(ac), len(dc), tables
    return Technique(JPEG, Fields(f"8B3H2x{len(tables)}s", *values))


def _domain(domain):
    tag, x, y = (domain, 0, 0) if np.isscalar(domain) else domain
    return Fields("iiH", x, y, tag)


class Flo:
    def __init__(self):
        self.elements = []
        self.inputs = {}  # By phototag: for each band, bytes or Fields that running the flo sends.
        self.outputs = {}  # By phototag: the number of bands that running the flo fetches.

    def add(self, kind, fields, length=None):
        """`length` overrides the element's own."""
        self.elements.append(Fields("HH", kind, 1 + fields.words if length is None else length) + fields)
        return len(self.elements)

    def pack(self, order, first=1):
        return b"".join(element.pack(order) for element in self.elements[first - 1 :])

    def _feed(self, tag, data):
        if data is not None:
            self.inputs[tag] = data if isinstance(data, list) else [data]
        return tag

    def _fetch(self, tag, bands=1):
        self.outputs[tag] = bands
        return tag

    # Imports that bring their data along.

    def image(self, pixels, levels=256):
        """`pixels` is an array indexed [y, x], or three of them."""
        bands = [np.asarray(band) for band in ([pixels] if np.ndim(pixels[0]) == 1 else pixels)]
        levels = three(levels)
        data = [band.astype("<" + entry_code(count)).tobytes() for band, count in zip(bands, levels)]
        strides = [8 * struct.calcsize(entry_code(count)) for count in levels]
        decode = decode_single(strides[0]) if len(bands) == 1 else decode_triple(strides)
        heights, widths = zip(*(band.shape for band in bands))
        return self.import_client_photo(widths, heights, levels, decode, len(bands), data=data)

    def table(self, entries, levels=256, band_order=LS):
        """`entries` is a sequence of numbers, or three of them."""
        bands = [entries] if np.isscalar(entries[0]) else entries
        data = [Fields(f"{len(band)}{entry_code(count)}", *band) for band, count in zip(bands, three(levels))]
        return self.import_client_lut([len(band) for band in bands], levels, len(bands), band_order, data=data)

    def region(self, *rectangles):
        data = Fields("iiII" * len(rectangles), *(value for rectangle in rectangles for value in rectangle))
        return self.import_client_roi(len(rectangles), data=data)

    # The 37 element types.

    def import_client_lut(self, length, levels, bands=1, band_order=LS, data=None):
        fields = Fields("BB2x6I", 1 + bands // 3, band_order, *three(length), *three(levels))
        return self._feed(self.add(Type.ImportClientLUT, fields), data)

    def import_client_photo(self, width, height, levels, decode, bands=1, notify=False, data=None):
        """`data` is the coded bytes, or a list of them for each stream."""
        fields = Fields("BB2x9I", notify, 1 + bands // 3, *three(width), *three(height), *three(levels))
        return self._feed(self.add(Type.ImportClientPhoto, fields + decode.fields), data)

    def import_client_roi(self, count, data=None):
        return self._feed(self.add(Type.ImportClientROI, Fields("I", count)), data)

    def import_drawable(self, drawable, x, y, width, height, fill=0, notify=False):
        return self.add(Type.ImportDrawable, Fields("IhhHHIB3x", drawable, x, y, width, height, fill, notify))

    def import_drawable_plane(self, drawable, x, y, width, height, plane, fill=0, notify=False):
        fields = Fields("IhhHHIIB3x", drawable, x, y, width, height, fill, plane, notify)
        return self.add(Type.ImportDrawablePlane, fields)

    def import_lut(self, lut):
        return self.add(Type.ImportLUT, Fields("I", lut))

    def import_photomap(self, photomap, notify=False):
        return self.add(Type.ImportPhotomap, Fields("IB3x", photomap, notify))

    def import_roi(self, roi):
        return self.add(Type.ImportROI, Fields("I", roi))

    def _dyadic(self, kind, src, op, src2, constant, mask, domain):
        return self.add(
            kind, Fields("HH", src, src2) + _domain(domain) + Fields("BB", op, mask) + floats(three(constant))
        )

    def arithmetic(self, src, op, src2=0, constant=0, mask=7, domain=0):
        return self._dyadic(Type.Arithmetic, src, op, src2, constant, mask, domain)

    def band_combine(self, src1, src2, src3):
        return self.add(Type.BandCombine, Fields("3H2x", src1, src2, src3))

    def band_extract(self, src, levels, coefficients, bias=0):
        return self.add(Type.BandExtract, Fields("H2xI", src, levels) + floats((bias, *coefficients)))

    def band_select(self, src, band):
        return self.add(Type.BandSelect, Fields("HBx", src, band))

    def blend(self, src, alpha_constant, src2=0, constant=0, alpha=0, mask=7, domain=0):
        fields = Fields("3H2x", src, src2, alpha) + _domain(domain) + Fields("Bx", mask)
        return self.add(Type.Blend, fields + floats((*three(constant), alpha_constant)))

    def compare(self, src, op, src2=0, constant=0, combine=False, mask=7, domain=0):
        fields = Fields("HH", src, src2) + _domain(domain) + Fields("BB", op, combine)
        return self.add(Type.Compare, fields + floats(three(constant)) + Fields("B3x", mask))

    def constrain(self, src, levels, technique=HARD_CLIP):
        return self.add(Type.Constrain, Fields("H2x3I", src, *three(levels)) + technique.fields)

    def convert_from_index(self, src, colormap, bands=3, precision=8):
        return self.add(Type.ConvertFromIndex, Fields("HBBI", src, 1 + bands // 3, precision, colormap))

    def convert_from_rgb(self, src, technique):
        return self.add(Type.ConvertFromRGB, Fields("H2x", src) + technique.fields)

    def convert_to_index(self, src, colormap, color_list, technique=alloc_all(), notify=False):
        return self.add(Type.ConvertToIndex, Fields("HBxII", src, notify, colormap, color_list) + technique.fields)

    def convert_to_rgb(self, src, technique):
        return self.add(Type.ConvertToRGB, Fields("H2x", src) + technique.fields)

    def convolve(self, src, kernel, technique=DEFAULT, mask=7, domain=0):
        fields = Fields("H2x", src) + _domain(domain) + Fields("BB", mask, len(kernel)) + technique.choice
        return self.add(Type.Convolve, fields + floats([weight for row in kernel for weight in row]) + technique.params)

    def dither(self, src, levels, technique=DEFAULT, mask=7):
        return self.add(Type.Dither, Fields("HBx3I", src, mask, *three(levels)) + technique.fields)

    def geometry(self, src, width, height, coefficients=(1, 0, 0, 1, 0, 0), technique=DEFAULT, constant=0, mask=7):
        """The coefficients are a, b, c, d, tx and ty."""
        fields = Fields("HBxII", src, mask, width, height) + floats((*coefficients, *three(constant)))
        return self.add(Type.Geometry, fields + technique.fields)

    def logical(self, src, op, src2=0, constant=0, mask=7, domain=0):
        return self._dyadic(Type.Logical, src, op, src2, constant, mask, domain)

    def match_histogram(self, src, technique=FLAT, domain=0):
        return self.add(Type.MatchHistogram, Fields("H2x", src) + _domain(domain) + Fields("2x") + technique.fields)

    def math(self, src, op, mask=7, domain=0):
        return self.add(Type.Math, Fields("H2x", src) + _domain(domain) + Fields("BB", op, mask))

    def paste_up(self, width, height, tiles, constant=0):
        """A tile is (phototag, x, y)."""
        fields = Fields("H2xII", len(tiles), width, height) + floats(three(constant))
        return self.add(Type.PasteUp, sum((Fields("H2xii", *tile) for tile in tiles), fields))

    def point(self, src, lut, mask=7, domain=0):
        return self.add(Type.Point, Fields("HH", src, lut) + _domain(domain) + Fields("Bx", mask))

    def unconstrain(self, src):
        return self.add(Type.Unconstrain, Fields("H2x", src))

    def export_client_histogram(self, src, domain=0, notify=DISABLE):
        fields = Fields("HBx", src, notify) + _domain(domain) + Fields("2x")
        return self._fetch(self.add(Type.ExportClientHistogram, fields))

    def export_client_lut(self, src, start=0, length=0, bands=1, band_order=LS, notify=DISABLE):
        fields = Fields("HBB6I", src, notify, band_order, *three(start), *three(length))
        return self._fetch(self.add(Type.ExportClientLUT, fields), bands)

    def export_client_photo(self, src, encode=encode_single(), streams=1, notify=DISABLE):
        return self._fetch(self.add(Type.ExportClientPhoto, Fields("HBx", src, notify) + encode.fields), streams)

    def export_client_roi(self, src, notify=DISABLE):
        return self._fetch(self.add(Type.ExportClientROI, Fields("HBx", src, notify)))

    def export_drawable(self, src, drawable, gc, x=0, y=0):
        return self.add(Type.ExportDrawable, Fields("Hhh2xII", src, x, y, drawable, gc))

    def export_drawable_plane(self, src, drawable, gc, x=0, y=0):
        return self.add(Type.ExportDrawablePlane, Fields("Hhh2xII", src, x, y, drawable, gc))

    def export_lut(self, src, lut, merge=False, start=0):
        return self.add(Type.ExportLUT, Fields("HBxI3I", src, merge, lut, *three(start)))

    def export_photomap(self, src, photomap, encode=server_choice()):
        return self.add(Type.ExportPhotomap, Fields("H2xI", src, photomap) + encode.fields)

    def export_roi(self, src, roi):
        return self.add(Type.ExportROI, Fields("H2xI", src, roi))
