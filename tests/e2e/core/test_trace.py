"""The protocol trace holds exactly what went over the wire."""

import re
import struct

from Xlib import X, Xatom

from harness import Op

REQUEST, ERROR, EVENT, REPLY, SETUP_REPLY, SETUP_REQUEST, FILE_HEADER = range(1, 8)


def records(path):
    """The client, kind, swapped flag and body of each."""
    data, found = path.read_bytes(), []
    while data:
        magic, _, length, *fields = struct.unpack_from("<IIIHBB", data)
        assert magic == 0xAABBCCDD and len(data) >= 16 + length
        found.append((*fields, data[16 : 16 + length]))
        data = data[16 + length :]
    return found


def test_a_session_is_recorded_in_order_for_its_owner_alone(new_server):
    server = new_server("-c", hold=False, files={"zalt.cap": "an older trace that anyone may read"}).start()
    client = server.client(auth=(b"NAME", b"cookie"))
    requests = [
        client.encode(Op.GetAtomName, "I", Xatom.PRIMARY),
        client.encode(Op.MapWindow, "I", 7),
        client.encode(Op.ConvertSelection, "IIIII", client.root, Xatom.ARC, Xatom.STRING, 0, X.CurrentTime),
    ]
    expected = [(1, SETUP_REPLY, 0, client.setup.prefix.data + client.setup.body.data)]
    for request, kind in zip(requests, (REPLY, ERROR, EVENT)):
        client.send_bytes(request)
        expected += [(1, REQUEST, 0, request), (1, kind, 0, client.read_packet().data)]
    server.stop()

    trace = server.home / "zalt.cap"
    header, first, second, *rest = records(trace)
    assert header[:3] == (0, FILE_HEADER, 0)
    assert re.fullmatch(rb"\x01\x01\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\n\0{5}", header[3])
    assert first == (1, SETUP_REQUEST, 0, b"\1\0\4\0" + client.greeting((b"NAME", b"cookie"))[:12])
    assert second == (1, SETUP_REQUEST, 0, b"\2\0\7\0" + client.greeting((b"NAME", b"cookie")))
    assert rest == expected
    assert trace.stat().st_mode & 0o777 == 0o600


def test_a_swapped_client_has_its_requests_as_sent_and_its_replies_in_the_servers_order(new_server):
    server = new_server("-c").start()
    client = server.client(">")
    request = client.encode(Op.InternAtom, "H2x", 6, tail=b"STRING")
    client.send_bytes(request)
    client.reply()
    server.stop()
    assert records(server.home / "zalt.cap")[-2:] == [
        (2, REQUEST, 1, request),
        (2, REPLY, 0, struct.pack("<BxHII20x", 1, 1, 0, Xatom.STRING)),
    ]
