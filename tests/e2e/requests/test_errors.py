"""A bad request draws its error, in both byte orders, and the connection goes on."""

import struct
from types import SimpleNamespace

from Xlib import X

from harness import Op
from harness.request_shapes import layout_of

BAD = 0x1BADBAD  # Names nothing.
ANY = object()  # An error that carries no value.


def furnish(client):
    ids = SimpleNamespace(root=client.root, colormap=client.colormap, visual=client.visual)
    ids.window = client.create_window(10, 10, 100, 100)
    ids.hidden = client.create_window(0, 0, 10, 10, parent=ids.window, mapped=False)
    ids.input_only = client.create_window(0, 0, 10, 10, parent=ids.window, kind=X.InputOnly)
    ids.pixmap, ids.bitmap = client.create_pixmap(8, 8), client.create_pixmap(8, 8, 1)
    ids.gc, ids.bitmap_gc = client.create_gc(ids.window), client.create_gc(ids.bitmap)
    ids.font, ids.new = client.open_font("cursor"), client.new_id()
    client.set_property(ids.window, 39, 31, b"name")
    client.sync()
    return ids


def bad_requests(i):
    """Rows of the error, its value, the request's second byte, and the request."""
    create, event = (Op.CreateWindow, "IIhhHHHHII"), "B31x"
    put, get = (Op.PutImage, "IIHHhhBB2x"), (Op.GetImage, "IhhHHI")
    attribute, configure = (Op.ChangeWindowAttributes, "III"), (Op.ConfigureWindow, "IH2xI")
    component, cursor = (Op.ChangeGC, "III"), (Op.CreateCursor, "III12xHH")
    return [
        (X.BadRequest, ANY, 0, 120, ""),
        (X.BadRequest, ANY, 0, 200, ""),
        (X.BadValue, 0, 0, *create, i.new, i.root, 0, 0, 0, 1, 0, 0, 0, 0),
        (X.BadIDChoice, BAD, 0, *create, BAD, i.root, 0, 0, 1, 1, 0, 0, 0, 3),
        (X.BadIDChoice, i.gc, 0, *create, i.gc, i.root, 0, 0, 1, 1, 0, 0, 0, 0),
        (X.BadWindow, i.pixmap, 0, *create, i.new, i.pixmap, 0, 0, 1, 1, 0, 0, 0, 3),
        (X.BadLength, ANY, 0, *create, i.new, i.root, 0, 0, 0, 1, 0, 0, 0, 3),
        (X.BadValue, 3, 0, *create, i.new, i.root, 0, 0, 1, 1, 0, 3, 0, 0),
        (X.BadMatch, ANY, 0, *create, i.new, i.root, 0, 0, 1, 1, 1, X.InputOnly, 0, 0),
        (X.BadMatch, ANY, 0, *create, i.new, i.input_only, 0, 0, 1, 1, 0, X.InputOutput, 0, 0),
        (X.BadMatch, ANY, 7, *create, i.new, i.root, 0, 0, 1, 1, 0, 0, 0, 0),
        (X.BadValue, 11, 0, *attribute, i.window, X.CWBitGravity, 0x10B),
        (X.BadValue, 0x8000, 0, *attribute, i.window, 0x8000, 0),
        (X.BadValue, 1 << 25, 0, *attribute, i.window, X.CWEventMask, 1 << 25),
        (X.BadMatch, ANY, 0, *attribute, i.input_only, X.CWBackPixel, 0),
        (X.BadMatch, ANY, 0, *attribute, i.window, X.CWBackPixmap, i.bitmap),
        (X.BadMatch, ANY, 0, *attribute, i.root, X.CWColormap, X.CopyFromParent),
        (X.BadPixmap, BAD, 0, *attribute, i.window, X.CWBorderPixmap, BAD),
        (X.BadColor, BAD, 0, *attribute, i.window, X.CWColormap, BAD),
        (X.BadCursor, BAD, 0, *attribute, i.window, X.CWCursor, BAD),
        (X.BadMatch, ANY, 0, Op.ChangeSaveSet, "I", i.window),
        (X.BadValue, 2, 2, Op.ChangeSaveSet, "I", i.root),
        (X.BadMatch, ANY, 0, Op.ReparentWindow, "II4x", i.window, i.hidden),
        (X.BadMatch, ANY, 0, Op.ReparentWindow, "II4x", i.root, i.window),
        (X.BadMatch, ANY, 0, Op.ReparentWindow, "II4x", i.hidden, i.input_only),
        (X.BadValue, 0, 0, *configure, i.window, X.CWHeight, 0),
        (X.BadValue, 5, 0, *configure, i.window, X.CWStackMode, 5),
        (X.BadValue, 0x80, 0, *configure, i.window, 0x80, 0),
        (X.BadMatch, ANY, 0, *configure, i.hidden, X.CWSibling, i.input_only),
        (X.BadMatch, ANY, 0, *configure, i.input_only, X.CWBorderWidth, 0),
        (X.BadWindow, BAD, 0, Op.ConfigureWindow, "IH2xII", i.window, X.CWSibling | X.CWStackMode, BAD, 9),
        (X.BadValue, 2, 2, Op.CirculateWindow, "I", BAD),
        (X.BadDrawable, BAD, 0, Op.GetGeometry, "I", BAD),
        (X.BadValue, 2, 2, Op.InternAtom, "H2x4s", 4, b"name"),
        (X.BadLength, ANY, 0, Op.InternAtom, "H2x", 0xFFFF),
        (X.BadAtom, 0, 0, Op.GetAtomName, "I", 0),
        (X.BadValue, 3, 3, Op.ChangeProperty, "IIIB3xI", BAD, 1, 1, 7, 0),
        (X.BadValue, 7, 0, Op.ChangeProperty, "IIIB3xI", BAD, 1, 1, 7, 0),
        (X.BadLength, ANY, 0, Op.ChangeProperty, "IIIB3xI", i.window, 1, 1, 32, 1 << 30),
        (X.BadMatch, ANY, X.PropModePrepend, Op.ChangeProperty, "IIIB3xI", i.window, 39, 31, 16, 0),
        (X.BadAtom, BAD, 0, Op.DeleteProperty, "II", i.window, BAD),
        (X.BadValue, 1 << 30, 0, Op.GetProperty, "5I", i.window, 39, 0, 1 << 30, 1),
        (X.BadMatch, ANY, 0, Op.RotateProperties, "IHhII", i.window, 2, 1, 39, 39),
        (X.BadAtom, BAD, 0, Op.ConvertSelection, "5I", i.window, 1, BAD, BAD + 1, 0),
        (X.BadValue, 1, 0, Op.SendEvent, "II" + event, i.window, 0, 1),
        (X.BadValue, 35, 0, Op.SendEvent, "II" + event, i.window, 0, 35),
        (X.BadValue, 2, 2, Op.SendEvent, "II" + event, i.window, 0, X.Expose),
        (X.BadValue, 2, 3, Op.GrabPointer, "IHBBIII", BAD, 0, 2, 1, 0, 0, 0),
        (X.BadCursor, BAD, 0, Op.GrabPointer, "IHBBIII", i.window, 0x8000, 1, 1, 0, BAD, 0),
        (X.BadValue, 0x8000, 0, Op.GrabButton, "IHBBIIBxH", BAD, 0x8000, 1, 1, 0, 0, 1, 0),
        (X.BadValue, 7, 0, Op.GrabKey, "IHBBB3x", BAD, 0x100, 7, 1, 1),
        (X.BadValue, 0x100, 1, Op.UngrabButton, "IH2x", BAD, 0x100),
        (X.BadValue, 8, 8, Op.AllowEvents, "I", 0),
        (X.BadValue, 3, 3, Op.SetInputFocus, "II", BAD, 0),
        (X.BadMatch, ANY, 0, Op.SetInputFocus, "II", i.hidden, 0),
        (X.BadFont, i.window, 0, Op.QueryFont, "I", i.window),
        (X.BadLength, ANY, 1, Op.QueryTextExtents, "I", i.font),
        (X.BadLength, ANY, 0, Op.SetFontPath, "H2x8s", 1, b"\3abc"),
        (X.BadValue, 7, 7, Op.CreatePixmap, "IIHH", i.new, i.input_only, 1, 1),
        (X.BadAlloc, ANY, 24, Op.CreatePixmap, "IIHH", i.new, i.root, 0xFFFF, 0xFFFF),
        (X.BadDrawable, i.input_only, 0, Op.CreateGC, "III", i.new, i.input_only, 1),
        (X.BadValue, 16, 0, *component, i.gc, X.GCFunction, 0x110),
        (X.BadValue, 0, 0, *component, i.gc, X.GCDashList, 0x100),
        (X.BadValue, 1 << 23, 0, *component, i.gc, 1 << 23, 0),
        (X.BadMatch, ANY, 0, *component, i.gc, X.GCStipple, i.pixmap),
        (X.BadMatch, ANY, 0, Op.CopyGC, "III", i.gc, i.bitmap_gc, 1),
        (X.BadValue, 0, 0, Op.SetDashes, "IHH", BAD, 0, 0),
        (X.BadMatch, ANY, X.YXBanded, Op.SetClipRectangles, "I4x8H", i.gc, 0, 0, 10, 10, 20, 0, 10, 5),
        (X.BadMatch, i.input_only, 2, Op.ClearArea, "I8x", i.input_only),
        (X.BadMatch, i.bitmap, 0, Op.CopyArea, "III12x", i.pixmap, i.bitmap, i.bitmap_gc),
        (X.BadMatch, ANY, 0, Op.CopyArea, "III12x", i.input_only, i.window, i.gc),
        (X.BadMatch, ANY, 0, Op.CopyPlane, "III12xI", i.input_only, i.window, i.gc, 1),
        (X.BadValue, 3, 0, Op.CopyPlane, "III12xI", i.pixmap, i.bitmap, i.bitmap_gc, 3),
        (X.BadValue, 2, 0, Op.CopyPlane, "III12xI", i.bitmap, i.pixmap, i.gc, 2),
        (X.BadValue, 2, 2, Op.PolyLine, "II", BAD, BAD),
        (X.BadDrawable, BAD, 0, Op.PolyFillRectangle, "II4x", BAD, BAD + 1),
        (X.BadGC, 0, 0, Op.PolyFillRectangle, "II", i.window, 0),
        (X.BadLength, ANY, 0, Op.PolyFillRectangle, "II4x", i.window, i.gc),
        (X.BadLength, ANY, 0, Op.PolyArc, "II8x", i.window, i.gc),
        (X.BadMatch, ANY, 0, Op.PolySegment, "II", i.input_only, i.gc),
        (X.BadValue, 3, 3, *put, i.window, i.gc, 0, 0, 0, 0, 0, 24),
        (X.BadMatch, ANY, X.XYBitmap, *put, i.window, i.gc, 0, 0, 0, 0, 0, 24),
        (X.BadLength, ANY, X.ZPixmap, *put, i.window, i.gc, 32768, 32768, 0, 0, 0, 24),
        (X.BadValue, 0, X.XYBitmap, *get, BAD, 0, 0, 1, 1, 1),
        (X.BadMatch, ANY, X.ZPixmap, *get, i.hidden, 0, 0, 1, 1, 1),
        (X.BadMatch, ANY, X.ZPixmap, *get, i.pixmap, 4, 0, 0xFFFE, 1, 1),
        (X.BadFont, BAD, 0, Op.PolyText8, "II4x5s", i.window, i.gc, b"\xff" + BAD.to_bytes(4, "big")),
        (X.BadLength, ANY, 0, Op.PolyText16, "II4x4s", i.window, i.gc, b"\2\0ab"),
        (X.BadValue, BAD, 0, Op.CreateColormap, "III", i.new, i.root, BAD),
        (X.BadMatch, ANY, X.AllocAll, Op.CreateColormap, "III", i.new, i.root, i.visual),
        (X.BadName, ANY, 0, Op.LookupColor, "IH2x4s", i.colormap, 4, b"nosh"),
        (X.BadValue, 0, 2, Op.AllocColorCells, "IHH", i.colormap, 0, 0),
        (X.BadAlloc, ANY, 0, Op.AllocColorCells, "IHH", i.colormap, 1, 0),
        (X.BadValue, 0x1000005, 0, Op.FreeColors, "III", i.colormap, 0x1000000, 5),
        (X.BadAccess, ANY, 0, Op.StoreColors, "I12x", i.colormap),
        (X.BadValue, 1 << 24, 0, Op.QueryColors, "III", i.colormap, 1 << 24, 0),
        (X.BadMatch, ANY, 0, *cursor, i.new, i.pixmap, 0, 0, 0),
        (X.BadMatch, ANY, 0, *cursor, i.new, i.bitmap, 0, 9, 0),
        (X.BadPixmap, BAD, 0, *cursor, i.new, i.bitmap, BAD, 0, 0),
        (X.BadValue, 999, 0, Op.CreateGlyphCursor, "IIIHH12x", i.new, i.font, i.font, 0, 999),
        (X.BadMatch, ANY, X.TileShape, Op.QueryBestSize, "I4x", i.input_only),
        (X.BadLength, ANY, 0, Op.QueryExtension, "H2x4x", 5),
        (X.BadValue, 250, 0, Op.GetKeyboardMapping, "BB2x", 8, 250),
        (X.BadAlloc, ANY, 1, Op.ChangeKeyboardMapping, "BB2x280x", 8, 70),
        (X.BadMatch, ANY, 0, Op.ChangeKeyboardControl, "II", X.KBLed, 1),
        (X.BadValue, -101, 256 - 101, Op.Bell, ""),
        (X.BadValue, 0, 0, Op.ChangePointerControl, "hhhBB", 1, 0, 0, 1, 0),
        (X.BadValue, -2, 0, Op.SetScreenSaver, "hh4x", -2, 0),
        (X.BadValue, i.root, 0, Op.KillClient, "I", i.root),
        (X.BadValue, 2, 3, Op.SetPointerMapping, "3B", 1, 2, 2),
        (X.BadValue, 7, 1, Op.SetModifierMapping, "8B", 6, 7, 0, 0, 0, 0, 0, 0),
    ]


def test_each_bad_request_draws_its_error(server, order):
    client = server.client(order)
    ids = furnish(client)
    for code, value, data, *request in bad_requests(ids):
        client.send(*request, data=data)
        sequence = client.sequence
        errors = client.errors()
        assert [(e.code, e.major, e.minor, e.sequence) for e in errors] == [(code, request[0], 0, sequence)], request
        assert value is ANY or errors[0].value == value & 0xFFFFFFFF, request
        assert not any(errors[0].packet.data[11:])
    assert client.geometry(ids.window) == (10, 10, 100, 100, 0)
    assert client.tree(ids.window)[1] == [ids.hidden, ids.input_only]
    assert client.get_property(ids.window, 39) == b"name"
    client.send(Op.CreateGC, "III", ids.new, ids.root, 0)
    client.sync()


def test_every_request_that_is_one_unit_short_is_bad_length(server, order):
    client = server.client(order)
    for opcode in Op:
        if units := struct.calcsize("<" + layout_of(opcode)) // 4:
            client.send(opcode, f"{4 * (units - 1)}x")
        else:
            client.send_bytes(client.pack("BxH", opcode, 0))
        # A swapped client's NoOperation is never measured.
        refused = [] if opcode == Op.NoOperation and order == ">" else [(X.BadLength, opcode)]
        assert [(e.code, e.major) for e in client.errors()] == refused


def test_two_queries_are_answered_whatever_their_length(server, order):
    client = server.client(order)
    assert client.call(Op.GetScreenSaver, "8x").unpack("HHBB", 8) == (600, 600, 1, 1)
    assert client.call(Op.QueryKeymap, "8x").data[8:] == bytes(32)


def test_a_gc_is_checked_again_once_its_last_drawable_is_freed(server):
    client = server.client()
    bitmap = client.create_pixmap(8, 8, 1)
    gc = client.create_gc(bitmap)
    client.fill(bitmap, gc, (0, 0, 8, 8))
    client.send(Op.FreePixmap, "I", bitmap)
    client.fill(client.root, gc, (0, 0, 8, 8))
    client.fill(bitmap, gc, (0, 0, 8, 8))
    assert [error.code for error in client.errors()] == [X.BadMatch, X.BadDrawable]
