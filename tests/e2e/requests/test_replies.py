"""Replies say the same to both byte orders, and their unused bytes are zero."""

import struct

from Xlib import X

from harness import Op
from harness.events import heard

FONT_INFO = "x6x6h4x6h4x4H4Bhh"


def queries(client, window, font):
    """Rows of the reply's layout after its first byte, the layout of its list's items, and the request, which may end
    with the options of `call`."""
    name = "IH2x3s", client.colormap, 3, b"red"
    return [
        ("B6xIHBBII4BIIIH2x", "", Op.GetWindowAttributes, "I", window),
        ("B6xIhh3H", "", Op.GetGeometry, "I", window),
        ("x6xIIH14x", "I", Op.QueryTree, "I", client.root),
        ("x6xI", "", Op.InternAtom, "H2x7s", 7, b"PRIMARY"),
        ("x6xH22x", "B", Op.GetAtomName, "I", 1),
        ("B6xIII12x", "I", Op.GetProperty, "5I", window, 39, 0, 0, 9),
        ("x6xH22x", "I", Op.ListProperties, "I", window),
        ("x6xI", "", Op.GetSelectionOwner, "I", 1),
        ("B6xII4hH", "", Op.QueryPointer, "I", window),
        ("x6xI", "", Op.GetMotionEvents, "III", window, 0, 0),
        ("B6xIhh", "", Op.TranslateCoordinates, "IIhh", window, client.root, 1, -300),
        ("B6xI", "", Op.GetInputFocus, ""),
        (FONT_INFO + "I", "", Op.QueryFont, "I", font),
        ("B6x4h3i", "", Op.QueryTextExtents, "I4s", font, b"\0a\0b"),
        ("x6xH22x", "B", Op.ListFonts, "HH6s", 9, 6, b"cursor"),
        ("x6xH22x", "B", Op.GetFontPath, ""),
        ("x6xI20x", "B", Op.GetImage, "IhhHHI", window, 10, 10, 3, 2, 0xFFFFFF, {"data": X.ZPixmap}),
        ("x6xH22x", "I", Op.ListInstalledColormaps, "I", window),
        ("x6x3H2xI", "", Op.AllocColor, "I3H", client.colormap, 0x1234, 0x5678, 0x9ABC),
        ("x6xI6H", "", Op.AllocNamedColor, *name),
        ("x6xH22x", "3H2x", Op.QueryColors, "III", client.colormap, 0x123456, 0xFF),
        ("x6x6H", "", Op.LookupColor, *name),
        ("x6xHH", "", Op.QueryBestSize, "IHH", window, 300, 300),
        ("x6x4B", "", Op.QueryExtension, "H2x3s", 3, b"XIE"),
        ("B30x", "B", Op.ListExtensions, ""),
        ("B30x", "I", Op.GetKeyboardMapping, "BB2x", 8, 100),
        ("B6xIBBHH2x32s", "", Op.GetKeyboardControl, ""),
        ("x6x3H", "", Op.GetPointerControl, ""),
        ("x6xHHBB", "", Op.GetScreenSaver, ""),
        ("B6xH22x", "BxH4s", Op.ListHosts, ""),
        ("B30x", "B", Op.GetPointerMapping, ""),
        ("B30x", "B", Op.GetModifierMapping, ""),
    ]


def fields_of(reply, layout, item):
    """Fails unless packing the fields again, with zeros between them, gives the reply back."""
    layout = "B" + layout
    rest = len(reply.data) - struct.calcsize("<" + layout)
    if FONT_INFO in layout:
        properties = reply.unpack("H", 46)[0]
        layout += f"{2 * properties}I{rest // 2 - 4 * properties}h"
    else:
        layout += item * (rest // struct.calcsize("<" + item)) if item else f"{rest}x"
    fields = reply.unpack(layout)
    assert struct.pack(reply.order + layout, *fields)[8:] == reply.data[8:], reply
    return fields


def test_both_byte_orders_get_the_same_answers(server):
    little, big = server.client("<"), server.client(">")
    owner = server.client()
    window = owner.create_window(-3, 260, 300, 400, {X.CWBackingPixel: 0x1234, X.CWDontPropagate: 0x104}, border=2)
    font = owner.open_font("cursor")
    owner.set_property(window, 39, 6, [1, 0x20304, 5], 32)
    owner.set_property(window, 40, 31, b"text")
    owner.send(Op.SetSelectionOwner, "III", window, 1, 0)
    owner.sync()
    for layout, item, *request in queries(owner, window, font):
        *request, options = request if isinstance(request[-1], dict) else (*request, {})
        one, other = (fields_of(client.call(*request, **options), layout, item) for client in (little, big))
        assert one == other, request


def test_controls_change_whole_or_not_at_all(server, order):
    client = server.client(order)

    def control(values):
        mask, tail = client.values(values)
        client.send(Op.ChangeKeyboardControl, "I", mask, tail=tail)
        return len(client.errors()), client.call(Op.GetKeyboardControl).unpack("IBBHH", 8)

    assert control({X.KBBellPercent: 9, X.KBBellPitch: 999, X.KBLed: 3, X.KBLedMode: 1}) == (0, (4, 0, 9, 999, 100))
    assert control({X.KBKeyClickPercent: 5, X.KBBellPercent: 101}) == (1, (4, 0, 9, 999, 100))
    assert control({X.KBBellPercent: -1, X.KBLedMode: 0}) == (0, (0, 0, 50, 999, 100))
    client.send(Op.ChangePointerControl, "hhhBB", 5, -1, 7, True, False)
    assert client.call(Op.GetPointerControl).unpack("3H", 8) == (5, 1, 20)


def test_a_wider_keyboard_map_keeps_every_keysym_and_all_clients_are_told(server, order):
    client, bystander = server.client(order), server.client()

    def rows():
        reply = client.call(Op.GetKeyboardMapping, "BB2x", 38, 2)
        return [list(reply.unpack(f"{reply.detail}I", 32 + 4 * reply.detail * row)) for row in range(2)]

    before = rows()
    wider = list(range(0x100, 0x101 + len(before[0])))
    client.send(Op.ChangeKeyboardMapping, f"BB2x{len(wider)}I", 39, len(wider), *wider, data=1)
    assert rows() == [before[0] + [X.NoSymbol], wider]
    client.send(Op.ChangeKeyboardMapping, "BB2xI", 39, 1, 0x61, data=1)
    assert rows()[1] == [0x61] + len(before[0]) * [X.NoSymbol]
    assert heard(bystander, "request", "first", "keycodes") == 2 * [(X.MappingNotify, X.MappingKeyboard, 39, 1)]
