"""No client can stall, crash or spin the server, and none loses a byte that was meant for it."""

import contextlib
import select
import socket
import struct
import threading
from pathlib import Path

import numpy as np
import pytest
from Xlib import X, Xatom

from harness import Op, XError, wait_for


def get_image(client, pixmap, width, height):
    return client.encode(Op.GetImage, "IhhHHI", pixmap, 0, 0, width, height, 0xFFFFFFFF, data=X.ZPixmap)


def append(client, text):
    fields = client.root, Xatom.CUT_BUFFER0, Xatom.STRING, 8, len(text)
    return client.encode(Op.ChangeProperty, "IIIB3xI", *fields, data=X.PropModeAppend, tail=text)


def appended(client):
    return client.get_property(client.root, Xatom.CUT_BUFFER0)


def is_gone(client, drawable):
    client.send(Op.GetGeometry, "I", drawable)
    return [error.code for error in client.errors()] == [X.BadDrawable]


def wait_until_asleep(server):
    """A process that spins is always runnable, however busy the machine is."""
    states = []

    def settled():
        states.append(Path(f"/proc/{server.process.pid}/stat").read_text().split()[2])
        return states[-10:] == ["S"] * 10

    wait_for(settled, "the server to sleep")


def over_long_append(client, units):
    """A ChangeProperty of `units` four-byte units whose data, read as requests, would append to the cut buffer."""
    fields = client.root, Xatom.CUT_BUFFER0, Xatom.STRING, 8, 4 * units - 24
    header = client.pack("BBHIIIB3xI", Op.ChangeProperty, X.PropModeAppend, units, *fields)
    return header + (append(client, b"x") * units)[: 4 * units - len(header)]


def test_the_longest_request_runs_and_longer_ones_are_refused_without_closing(server, order):
    client = server.client(order)
    for units in 8190, 8191:
        client.send(Op.NoOperation, tail=bytes(4 * units - 4))
    client.send_bytes(client.pack("BxH", Op.GetInputFocus, 0))
    assert [(error.code, error.sequence) for error in client.errors()] == [(X.BadLength, 2), (X.BadLength, 3)]

    lengths, before = (8191, 8192, 8196, 16384, 65535), client.sequence
    for units in lengths:
        client.send_bytes(over_long_append(client, units) + append(client, b"y"), requests=2)
    refused = [(error.code, error.major, error.minor, error.sequence) for error in client.errors()]
    assert refused == [(X.BadLength, Op.ChangeProperty, 0, before + 1 + 2 * n) for n in range(len(lengths))]
    assert appended(client) == b"y" * len(lengths)


def test_a_refused_request_is_answered_before_the_rest_of_it_comes(server, order):
    client = server.client(order)
    request = over_long_append(client, 65535)
    client.send_bytes(request[:4096])
    assert XError(client.read_packet()).code == X.BadLength
    client.send_bytes(request[4096:] + append(client, b"y"))
    assert client.errors() == [] and appended(client) == b"y"


def test_sequence_numbers_wrap(server, order):
    client = server.client(order)
    client.send_bytes(client.encode(Op.NoOperation) * 70000, 70000)
    assert client.call(Op.GetInputFocus).unpack("H", 2) == (70001 - 65536,)


def test_a_client_that_floods_does_not_keep_others_waiting(server):
    flooder, other = server.client(), server.client()
    burst, done = flooder.encode(Op.NoOperation) * 10000, threading.Event()

    def flood():
        while not done.is_set():
            flooder.socket.sendall(burst)

    thread = threading.Thread(target=flood)
    thread.start()
    try:
        for _ in range(200):
            other.sync()
        server.client().sync()
    finally:
        done.set()
        thread.join()


def test_a_late_reader_gets_every_byte_even_after_closing_its_own_direction(server):
    reader, other = server.client(), server.client()
    pixmap = reader.create_pixmap(1024, 1024)
    gc = reader.create_gc(pixmap)
    expected = np.zeros((1024, 1024), ">u4")
    for row in range(0, 1024, 8):
        reader.change_gc(gc, {X.GCForeground: row * 4099})
        reader.fill(pixmap, gc, (0, row, 1024, 8))
        expected[row : row + 8] = row * 4099
    reader.socket.sendall(append(reader, b"begun") + get_image(reader, pixmap, 1024, 1024) * 8 + append(reader, b"!"))
    reader.socket.shutdown(socket.SHUT_WR)

    wait_for(lambda: appended(other))
    wait_until_asleep(server)
    assert appended(other) == b"begun", "requests wait behind a large backlog"
    for _ in range(8):
        assert reader.read_packet().tail == expected.tobytes()
    assert reader.read_to_end() == b""
    assert appended(other) == b"begun!"


def test_a_client_whose_unread_output_passes_the_limit_is_closed(server):
    hoarder, other = server.client(), server.client()
    pixmap = hoarder.create_pixmap(8192, 8192)
    hoarder.sync()
    # The first reply is too small to hold the second request back, and more than the sockets take.
    hoarder.socket.sendall(get_image(hoarder, pixmap, 8192, 255) + get_image(hoarder, pixmap, 8192, 8192))
    wait_for(lambda: "the limit is 256 MB" in server.log)
    other.send(Op.GetGeometry, "I", pixmap)
    assert [error.code for error in other.errors()] == [X.BadDrawable]


def test_an_event_for_one_client_is_not_held_back_by_a_large_reply_to_another(server):
    watcher, busy = server.client(), server.client()
    watcher.change_window(watcher.root, {X.CWEventMask: X.PropertyChangeMask})
    watcher.sync()
    pixmap = busy.create_pixmap(300, 300)
    busy.sync()
    busy.send_bytes(append(busy, b"x") + get_image(busy, pixmap, 300, 300), requests=2)
    assert select.select([watcher.socket], [], [], 10)[0], "the PropertyNotify was held back"
    assert watcher.wait_event(X.PropertyNotify)
    assert len(busy.reply().data) == 32 + 300 * 300 * 4


def test_a_client_that_dies_with_its_replies_unread_is_closed_at_once(server, order):
    dying, other = server.client(order), server.client()
    pixmap = dying.create_pixmap(800, 600)
    dying.sync()
    # Far more than the sockets and the output limit take, so that most of it is still to run when the client dies.
    dying.socket.sendall(get_image(dying, pixmap, 800, 600) * 1000 + append(dying, b"late"))
    wait_until_asleep(server)
    dying.close()
    wait_for(lambda: is_gone(other, pixmap), "the client to be closed")
    assert appended(other) is None


# A client that has only closed its own direction, or that asked for nothing, still has every request run; one that
# reset its connection, or that can no longer be given the replies that it asked for, has the rest dropped.
@pytest.mark.parametrize(
    "reset, asking, all_done",
    [(False, False, True), (False, True, False), (True, False, False)],
    ids=["close", "close-asking", "reset"],
)
def test_what_a_client_sent_before_it_left_is_done_while_it_can_be_answered(server, reset, asking, all_done):
    writer, other = server.client(), server.client()
    pixmap = writer.create_pixmap(1, 1)
    texts = [b"%04d" % number for number in range(1000)]
    # The grab holds the requests back until their sender has gone.
    other.send(Op.GrabServer)
    other.sync()
    question = writer.encode(Op.GetInputFocus) if asking else b""
    writer.socket.sendall(b"".join(append(writer, text) + question for text in texts))
    wait_until_asleep(server)
    writer.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", reset, 0))
    writer.close()
    other.send(Op.UngrabServer)
    wait_for(lambda: is_gone(other, pixmap), "the client to be closed")
    done = appended(other) or b""
    assert (done == b"".join(texts)) == all_done, len(done) // 4
    assert b"".join(texts).startswith(done)


def test_a_client_that_resets_while_its_requests_fill_the_server_is_closed_at_once(server):
    writer, other = server.client(), server.client()
    pixmap = writer.create_pixmap(2000, 2000)
    gc = writer.create_gc(pixmap)
    writer.sync()
    # Slow requests with no replies, thousands more than the server holds of a client at a time: it reads no more of
    # the socket until those have run, but must hear of the reset at once.
    fill = writer.encode(Op.PolyFillRectangle, "IIhhHH", pixmap, gc, 0, 0, 2000, 2000)
    pair = fill + append(writer, b"x")
    writer.socket.setblocking(False)
    with contextlib.suppress(BlockingIOError):
        while True:
            writer.socket.send(pair * 1000)
    run_before = len(appended(other) or b"")
    writer.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    writer.close()

    def run_since():
        return len(appended(other) or b"") - run_before

    wait_for(lambda: is_gone(other, pixmap) or run_since() > 100, "the client to be closed")
    assert run_since() <= 100, f"{run_since()} requests ran after the reset"


def test_the_server_sleeps_while_clients_are_silent_half_way_or_held_by_a_grab(server):
    server.client(set_up=False)
    server.client(set_up=False).socket.sendall(b"l\0\x0b")
    halting, held, grabber = server.client(), server.client(), server.client()
    request = halting.encode(Op.GetGeometry, "I", halting.root)
    halting.send_bytes(request[:6])
    wait_until_asleep(server)

    grabber.send(Op.GrabServer)
    grabber.sync()
    held.send_bytes(held.encode(Op.NoOperation) * 40000, 40000)
    wait_until_asleep(server)

    grabber.close()
    halting.socket.sendall(request[6:])
    assert halting.reply().unpack("HH", 16) == (800, 600)
    held.sync()


@pytest.mark.parametrize("greeting", ["at once", "late", "never", "behind silent ones"])
def test_a_connection_beyond_the_socket_table_is_told_why_in_its_own_byte_order(server, order, greeting):
    clients = [server.client() for _ in range(62)]
    if greeting == "behind silent ones":
        # As many as may wait for their first byte: a peer that keeps them so must not silence those that follow.
        for _ in range(16):
            server.client(set_up=False)
        wait_for(lambda: server.backlog() == 0, "the server to take the silent connections")
    refused = server.client(order, set_up=False)
    if greeting != "at once":
        wait_for(lambda: server.backlog() == 0, "the server to take the connection")
        # Waiting for its first byte holds nobody up.
        clients[0].sync()
    if greeting != "never":
        refused.socket.sendall(refused.greeting())
    reason = b"Maximum number of clients reached"
    told = refused.pack("BBHHH", 0, len(reason), 11, 0, 9) + reason + bytes(3)
    assert refused.read_to_end() == (b"" if greeting == "never" else told)
    clients.pop().leave()
    server.client().sync()
