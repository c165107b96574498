"""The image extension's requests on a raw client. A flo's name is (photospace, id), with photospace 0 when stored."""

import enum
from types import SimpleNamespace

import numpy as np

from harness import Op, XError
from xie.builder import Fields, encode_single, encode_triple

Request = enum.IntEnum(
    "Request",
    """QueryImageExtension QueryTechniques CreateColorList DestroyColorList PurgeColorList QueryColorList CreateLUT
    DestroyLUT CreatePhotomap DestroyPhotomap QueryPhotomap CreateROI DestroyROI CreatePhotospace DestroyPhotospace
    ExecuteImmediate CreatePhotoflo DestroyPhotoflo ExecutePhotoflo ModifyPhotoflo RedefinePhotoflo PutClientData
    GetClientData QueryPhotoflo Await Abort""",
)
Code = enum.IntEnum(
    "Code",
    """Access Alloc Colormap ColorList Domain Drawable Element GC ID Length LUT Match Operator Photomap ROI Source
    Technique Value Implementation""",
)
Event = enum.IntEnum("Event", "ColorAlloc DecodeNotify ExportAvailable ImportObscured PhotofloDone", start=0)

DONE, MORE, EMPTY = 1, 2, 3
INACTIVE, ACTIVE, NONEXISTENT = 1, 2, 3
FLO_ERROR = 6
LARGEST_PIECE = 32000


class FloError(Exception):
    """`value` is the id, value, operator or phototag, or (group, number, length) for a technique."""

    def __init__(self, packet):
        flo, code, photospace, self.phototag, self.type = packet.unpack("I3xBIHH", 4)
        self.name, self.code = (photospace, flo), Code(code)
        if self.code == Code.Technique:
            number, length, group = packet.unpack("HHB", 20)
            self.value = group, number, length
        else:
            (self.value,) = packet.unpack({Code.Domain: "H", Code.Operator: "B"}.get(self.code, "I"), 20)
        super().__init__(f"Flo{self.code.name} {self.value} at element {self.phototag} of type {self.type}")


class Xie:
    def __init__(self, client):
        self.client = client
        reply = client.call(Op.QueryExtension, "H2x", 3, tail=b"XIE")
        self.opcode, self.event_base, self.error_base = reply.unpack("3B", 9)
        self.photospace = self.create(Request.CreatePhotospace)

    def send(self, request, layout="", *fields, tail=b""):
        self.client.send(self.opcode, layout, *fields, data=request, tail=tail)

    def _translated(self, error):
        return FloError(error.packet) if error.code == self.error_base + FLO_ERROR else error

    def call(self, request, layout="", *fields):
        self.send(request, layout, *fields)
        try:
            return self.client.reply()
        except XError as error:
            raise self._translated(error) from None

    def errors(self):
        return [self._translated(error) for error in self.client.errors()]

    def sync(self):
        """Raises the first error so far."""
        for error in self.errors():
            raise error

    def events(self, kind):
        """The events of one kind so far; all others are dropped."""
        return [event for event in self.client.events() if event.type == self.event_base + kind]

    def create(self, request):
        resource = self.client.new_id()
        self.send(request, "I", resource)
        return resource

    def query_photomap(self, photomap):
        reply = self.call(Request.QueryPhotomap, "I", photomap)
        band_class, data_type, technique, *sizes = reply.unpack("BBH9I", 8)
        sizes = {"width": sizes[:3], "height": sizes[3:6], "levels": sizes[6:]}
        return SimpleNamespace(
            populated=reply.detail, band_class=band_class, data_type=data_type, technique=technique, **sizes
        )

    def query_color_list(self, color_list):
        """The colormap and the cells."""
        reply = self.call(Request.QueryColorList, "I", color_list)
        return reply.unpack("I", 8)[0], list(reply.unpack(f"{len(reply.tail) // 4}I", 32))

    def store(self, flo):
        name = 0, self.client.new_id()
        self.send(Request.CreatePhotoflo, "IH2x", name[1], len(flo.elements), tail=flo.pack(self.client.order))
        return name

    def modify(self, name, flo, first=1):
        """Replaces the elements from `first` on with those of `flo`."""
        count = len(flo.elements) - first + 1
        self.send(Request.ModifyPhotoflo, "IHH", name[1], first, count, tail=flo.pack(self.client.order, first))

    def execute(self, name, notify=False):
        self.send(Request.ExecutePhotoflo, "IB3x", name[1], notify)

    def immediate(self, flo, notify=False):
        name = self.photospace, self.client.new_id()
        self.send(Request.ExecuteImmediate, "IIHBx", *name, len(flo.elements), notify, tail=flo.pack(self.client.order))
        return name

    def query(self, name):
        """The state, the imports that expect data and the exports that hold some."""
        reply = self.call(Request.QueryPhotoflo, "II", *name)
        expected, available = reply.unpack("HH", 8)
        tags = reply.unpack(f"{len(reply.tail) // 2}H", 32)
        return reply.detail, list(tags[:expected]), list(tags[expected + expected % 2 :][:available])

    def put(self, name, tag, data, final=True, band=0, piece=LARGEST_PIECE):
        data = data.pack(self.client.order) if isinstance(data, Fields) else data
        for start in range(0, max(len(data), 1), piece):
            part, last = data[start : start + piece], start + piece >= len(data)
            self.send(Request.PutClientData, "IIHBBI", *name, tag, final and last, band, len(part), tail=part)

    def get(self, name, tag, band=0, limit=1 << 20, terminate=False):
        """The new state and the bytes."""
        reply = self.call(Request.GetClientData, "IIIHBB", *name, limit, tag, terminate, band)
        return reply.detail, reply.tail[: reply.unpack("I", 8)[0]]

    def drain(self, name, tag, band=0):
        """Fetches until the band is done. A band may run empty while the flo still makes more of it (the other bands
        of the export holding all it may keep), but a fetch that finds it empty must leave it some."""
        parts, state, part = [], MORE, b""
        while state == MORE or state == EMPTY and part:
            state, part = self.get(name, tag, band)
            parts.append(part)
        assert state == DONE
        return b"".join(parts)

    def run(self, flo, name=None, piece=LARGEST_PIECE, notify=False):
        """Runs a flo, or the stored one of that name, to its end, sending photo data in pieces of the given size.
        Returns a list of byte strings, one for each band, for each client export's phototag."""
        if name:
            self.execute(name, notify)
        else:
            name = self.immediate(flo, notify)
        for tag, bands in flo.inputs.items():
            for band, data in enumerate(bands):
                self.put(name, tag, data, band=band, piece=piece if isinstance(data, bytes) else LARGEST_PIECE)
        self.sync()
        results = {tag: [self.drain(name, tag, band) for band in range(count)] for tag, count in flo.outputs.items()}
        assert self.query(name)[0] != ACTIVE
        return results

    def compute(self, flo, src, shape, **options):
        """Exports a constrained image and returns its pixels. `shape` is (height, width) for one band; for three it is
        (3, height, width), or a list of three shapes, which gives a list."""
        shapes = shape if isinstance(shape, list) else [shape[-2:]] * (3 if len(shape) == 3 else 1)
        tag = flo.export_client_photo(src, encode_single(32) if len(shapes) == 1 else encode_triple(32), len(shapes))
        streams = self.run(flo, **options)[tag]
        bands = [np.frombuffer(data, "<u4").reshape(size).astype(np.int64) for data, size in zip(streams, shapes)]
        return bands if isinstance(shape, list) else np.array(bands).reshape(shape)

    def failure(self, flo, **options):
        """The error with which a flo fails."""
        try:
            self.run(flo, **options)
        except FloError as error:
            return error
        raise AssertionError("the flo ran to its end")
