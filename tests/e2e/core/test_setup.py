"""A connection's first exchange, and the extension registry that a client meets next."""

import pytest
from Xlib import X

from harness import Op, Refused, XError


def described(client):
    """The set-up reply's fields, but for the client's own id base."""
    screen = "IIIIIHHHHHHIBBBB"
    return client.setup.prefix.unpack("BBHHH"), client.setup.body.unpack("I4xIIHH8BI20s" + "8B" * 2 + screen)


def test_both_byte_orders_get_the_same_description_however_the_greeting_is_cut(server):
    little, big = server.client("<"), server.client(">")
    prefix, body = described(little)
    assert prefix == (1, 0, 11, 0, 37)
    assert body[:7] == (506, 0x3FFFFF, 0, 18, 8190, 1, 2)
    assert body[7:15] == (X.MSBFirst, X.MSBFirst, 32, 32, 8, 254, 0, b"Orrindale ver. 5.6\0\0")
    assert described(big) == (prefix, body)
    assert (little.id_base, big.id_base) == (2 << 22, 3 << 22)

    for order in "<>":
        slow = server.client(order, set_up=False)
        for byte in slow.greeting((b"OTHER", b"secret!")):
            slow.socket.sendall(bytes([byte]))
            little.sync()
        slow.read_setup()
        assert described(slow) == (prefix, body)


def test_the_reply_shows_what_others_have_selected_on_the_root(server):
    for mask in X.PropertyChangeMask, X.KeyPressMask:
        client = server.client()
        client.change_window(client.root, {X.CWEventMask: mask})
        client.sync()
    assert server.client().setup.body.unpack("I", 84) == (X.PropertyChangeMask | X.KeyPressMask,)


def test_requests_may_come_with_the_greeting(server, order):
    client = server.client(order, set_up=False)
    client.send_bytes(client.greeting() + client.encode(Op.GetInputFocus))
    client.read_setup()
    assert client.reply().unpack("H", 2) == (1,)


def test_a_bad_greeting_ends_the_connection_and_nothing_behind_it_runs(server, order):
    probe = server.client(order)
    behind = probe.encode(Op.InternAtom, "H2x", 4, tail=b"JUNK") * 8
    mismatch = probe.pack("BBHHH", 0, 25, 11, 0, 7) + b"Protocol version mismatch\0\0\0"
    cases = [
        (probe.greeting(version=(11, 1)), mismatch),
        (b"x" + probe.greeting()[1:], b""),
        (probe.greeting((b"", bytes(32764 - 16))), b""),
        (probe.greeting((bytes(65535), bytes(65535)))[:12], b""),
    ]
    for greeting, answer in cases:
        client = server.client(order, set_up=False)
        client.socket.sendall(greeting + behind)
        assert client.read_to_end() == answer
    assert probe.call(Op.InternAtom, "H2x", 4, data=True, tail=b"JUNK").unpack("I", 8) == (X.NONE,)


def test_a_full_client_table_refuses_with_a_reason_until_there_is_room(server):
    keeper = server.client()
    for _ in range(125):
        client = server.client()
        client.send(Op.SetCloseDownMode, data=X.RetainTemporary)
        client.leave()
    for order in "<>":
        with pytest.raises(Refused, match="^Maximum number of clients reached$"):
            server.client(order)
    keeper.send(Op.KillClient, "I", X.AllTemporary)
    keeper.sync()
    assert server.client().id_base == 3 << 22


def test_the_one_extension_is_found_by_its_exact_name(server, order):
    client = server.client(order)
    listing = client.call(Op.ListExtensions)
    assert (listing.detail, listing.tail) == (1, b"\x03XIE")
    for name, answer in (b"XIE", (1, 128, 64, 128)), (b"xie", (0, 0, 0, 0)), (b"XI", (0, 0, 0, 0)):
        assert client.call(Op.QueryExtension, "H2x", len(name), tail=name).unpack("4B", 8) == answer
    with pytest.raises(XError) as raised:
        client.call(Op.QueryExtension, "H2x", 5, tail=b"XIE")
    assert raised.value.code == X.BadLength

    for opcode in 0, 120, 128, 129:
        client.send(opcode, data=200)
    errors = client.errors()
    assert [(error.code, error.major, error.minor) for error in errors] == [
        (X.BadRequest, 0, 0),
        (X.BadRequest, 120, 0),
        (X.BadRequest, 128, 200),
        (X.BadRequest, 129, 0),
    ]
    assert all(error.packet.data[11:] == bytes(21) for error in errors)
