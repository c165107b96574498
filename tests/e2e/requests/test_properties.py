"""Atoms, properties, selections and sent events, between clients of both byte orders."""

import contextlib
import struct

from Xlib import X, Xatom

from harness import Op, wait_for
from harness.events import LAYOUTS, decode, heard

A, B, C = Xatom.CUT_BUFFER0, Xatom.CUT_BUFFER1, Xatom.CUT_BUFFER2
WATCH = {X.CWEventMask: X.PropertyChangeMask}


def find_atom(client, name):
    return client.call(Op.InternAtom, "H2x", len(name), data=True, tail=name).unpack("I", 8)[0]


def read(client, window, name, kind=X.AnyPropertyType, offset=0, length=1 << 30, delete=False):
    """The format, type, bytes after and number of items, and the data."""
    reply = client.call(Op.GetProperty, "5I", window, name, kind, offset, length, data=delete)
    return reply.unpack("xB6xIII"), reply.tail


def test_atoms_are_numbered_in_turn_and_forgotten_at_a_reset(new_server, order):
    server = new_server(hold=False).start()
    client = server.client(order)
    assert [find_atom(client, name) for name in (b"PRIMARY", b"WM_TRANSIENT_FOR", b"primary")] == [1, 68, X.NONE]
    first = client.intern("first")
    assert (client.intern("firs"), client.intern("first")) == (first + 1, first)
    reply = client.call(Op.GetAtomName, "I", first)
    assert reply.data[8:] == client.pack("H22x8s", 5, b"first")
    client.close()

    def made_afresh():
        with contextlib.suppress(EOFError, ConnectionError), contextlib.closing(server.client(order)) as later:
            return find_atom(later, b"first") == X.NONE and later.intern("second")

    assert wait_for(made_afresh, "the reset") == first


def test_the_last_atom_is_12799(server):
    client = server.client()
    first = client.intern("first")
    names = [b"%d" % number for number in range(first + 1, 12801)]
    client.send_bytes(b"".join(client.encode(Op.InternAtom, "H2x", len(name), tail=name) for name in names), len(names))
    assert [(error.code, error.major, error.sequence) for error in client.errors()] == [
        (X.BadAlloc, Op.InternAtom, client.sequence - 1)
    ]
    assert (find_atom(client, b"12799"), find_atom(client, b"12800"), client.intern("first")) == (12799, X.NONE, first)


def test_values_reach_each_client_in_its_own_order(server, order):
    writer, readers = server.client(order), [server.client("<"), server.client(">")]
    for width, parts in {8: [b"b", b"cd", b"a"], 16: [[0x102], [3], [4]], 32: [[0x1020304], [5, 6], [7]]}.items():
        for part, mode in zip(parts, (X.PropModeReplace, X.PropModeAppend, X.PropModePrepend)):
            writer.set_property(writer.root, A, Xatom.INTEGER, part, width, mode)
        writer.sync()
        assert [reader.get_property(reader.root, A) for reader in readers] == 2 * [parts[2] + parts[0] + parts[1]]


def test_a_property_is_read_in_parts_and_deleted_with_the_last(server, order):
    client = server.client(order)
    window = client.create_window(0, 0, 5, 5, WATCH)
    client.set_property(window, A, Xatom.INTEGER, [1, 2, 3], 32)
    assert read(client, window, A, Xatom.STRING, delete=True) == ((32, Xatom.INTEGER, 12, 0), b"")
    assert read(client, window, A, offset=1, length=1, delete=True) == ((32, Xatom.INTEGER, 4, 1), client.pack("I", 2))
    assert read(client, window, A) == ((32, Xatom.INTEGER, 0, 3), client.pack("3I", 1, 2, 3))
    assert read(client, window, A, offset=3, delete=True) == ((32, Xatom.INTEGER, 0, 0), b"")
    assert read(client, window, A) == ((0, X.NONE, 0, 0), b"")
    assert heard(client, "atom", "state") == [(X.PropertyNotify, A, 0), (X.PropertyNotify, A, X.PropertyDelete)]


def test_a_property_holds_65532_bytes(server):
    client = server.client()
    for size in (30000, 30000, 5532, 1):
        client.set_property(client.root, A, Xatom.STRING, size * b"x", mode=X.PropModeAppend)
    assert [error.code for error in client.errors()] == [X.BadAlloc]
    assert client.get_property(client.root, A) == 65532 * b"x"


def test_properties_are_listed_newest_first_and_rotate(server, order):
    client = server.client(order)
    window = client.create_window(0, 0, 5, 5, WATCH)
    for name, value in zip((A, B, C), (b"a", b"b", b"c")):
        client.set_property(window, name, Xatom.STRING, value)
    assert client.call(Op.ListProperties, "I", window).unpack("H22x3I", 8) == (3, C, B, A)
    client.events()
    for positions in (3, -1):
        client.send(Op.RotateProperties, "IHh3I", window, 3, positions, A, B, C)
    assert heard(client, "atom") == [(X.PropertyNotify, name) for name in (A, B, C)]
    assert [client.get_property(window, name) for name in (A, B, C)] == [b"b", b"c", b"a"]


def test_a_selection_passes_from_owner_to_owner(server, order):
    first, second = server.client(), server.client(order)
    old, new = first.create_window(0, 0, 5, 5, WATCH), second.create_window(0, 0, 5, 5)

    def own(client, window, time):
        client.send(Op.SetSelectionOwner, "III", window, Xatom.SECONDARY, time)
        return client.call(Op.GetSelectionOwner, "I", Xatom.SECONDARY).unpack("I", 8)[0]

    def convert():
        first.send(Op.ConvertSelection, "5I", old, Xatom.SECONDARY, Xatom.STRING, A, 77)
        return list(map(decode, first.events()))

    first.set_property(old, A, Xatom.STRING, b"")
    now = decode(first.wait_event(X.PropertyNotify)).time
    assert own(first, old, now) == old
    assert [own(second, new, time) for time in (now - 1, now + 10**8, now)] == [old, old, new]
    assert convert() == [(X.SelectionClear, 0, now, old, Xatom.SECONDARY)]
    assert list(map(decode, second.events())) == [(X.SelectionRequest, 0, 77, new, old, 2, Xatom.STRING, A)]
    first.send(Op.KillClient, "I", new)
    assert convert() == [(X.SelectionNotify, 0, 77, old, Xatom.SECONDARY, Xatom.STRING, X.NONE)]


def test_every_sent_event_crosses_the_byte_orders_field_by_field(server, order):
    sender, receiver = server.client(order), server.client("<" if order == ">" else ">")
    window = receiver.create_window(0, 0, 5, 5)
    receiver.sync()
    noise = bytes(range(1, 29))
    cases = [(kind, 0, layout) for kind, (layout, _) in LAYOUTS.items() if kind != X.ClientMessage]
    cases += [(X.ClientMessage, *case) for case in [(8, "II20B"), (16, "II10H"), (32, "7I"), (7, "II")]]
    for kind, detail, layout in cases:
        fields = struct.unpack_from(order + layout, noise)
        tail = noise if detail == 7 else sender.pack(layout, *fields).ljust(28, b"\0")
        sender.send(Op.SendEvent, "IIBB2x", window, 0, kind, detail, tail=tail)
        event = receiver.wait_event(kind)
        assert event.data == receiver.pack("BBH" + layout, kind | 0x80, detail, 3, *fields).ljust(32, b"\0")
    sender.send(Op.SendEvent, "IIB3s", window, 0, X.KeymapNotify, b"abc", tail=noise)
    assert receiver.wait_event(X.KeymapNotify).data[1:] == b"abc" + noise


def test_a_sent_event_propagates_only_when_asked_and_allowed(server):
    client = server.client()
    parent = client.create_window(0, 0, 9, 9, {X.CWEventMask: X.KeyPressMask})
    child = client.create_window(0, 0, 5, 5, parent=parent)
    for propagate, barrier, expected in [(0, 0, []), (1, 0, [(X.KeyPress,)]), (1, X.KeyPressMask, [])]:
        client.change_window(child, {X.CWDontPropagate: barrier})
        client.send(Op.SendEvent, "IIB31x", child, X.KeyPressMask, X.KeyPress, data=propagate)
        assert heard(client) == expected
