"""Loads that one client or host can put on the server: the work must grow with the load, not faster, and the others
must still be served."""

import contextlib
import os
import signal
import socket
import statistics
import struct
import threading
import time
from pathlib import Path

import pytest
from Xlib import X

from harness import SANITIZED, Op, wait_for
from harness.waiting import TIMEOUT

LOCAL_MANAGER = {"WinMgt": {"ManageMode": 2}}
# The kind of protocol trace record that holds a request.
TRACED_REQUEST = 1


def window_batch(client, count, place):
    """Creates and maps `count` small top-level windows with no background, the n-th at `place(n)`."""
    batch = b""
    for n in range(count):
        window = client.new_id()
        batch += client.encode(Op.CreateWindow, "IIhhHHHHII", window, client.root, *place(n), 10, 10, 0, 1, 0, 0)
        batch += client.encode(Op.MapWindow, "I", window)
    return batch


@contextlib.contextmanager
def longest_wait(client):
    """Measures, while the block runs, the longest that `client` waits for a reply. Yields a list that holds it after."""
    longest, done = [0.0], threading.Event()

    def ask():
        while not done.is_set():
            asked = time.monotonic()
            client.sync()
            longest[0] = max(longest[0], time.monotonic() - asked)

    asker = threading.Thread(target=ask)
    asker.start()
    try:
        yield longest
    finally:
        done.set()
        asker.join()


@pytest.mark.parametrize("settings", [{}, LOCAL_MANAGER], ids=["bare", "managed"])
def test_thousands_of_overlapping_windows_come_and_go_while_others_are_served(new_server, settings):
    server = new_server(screen="1280x800x24", settings=settings).start()
    maker, other = server.client(), server.client()
    before = other.tree(other.root)[1]
    batch = window_batch(maker, 3000, lambda n: (n % 700, n % 500))
    started = time.monotonic()
    with longest_wait(other) as longest:
        maker.send_bytes(batch, 6000)
        maker.sync()
        maker.leave()
    # Alone this takes seconds; the bound leaves room for a loaded machine and a sanitized build, and still fails a cost
    # that grows with the square of the windows (which took many minutes here).
    assert time.monotonic() - started < 120
    assert longest[0] < 1.5
    assert other.tree(other.root)[1] == before


def runs_of(trace, client, other):
    """The runs of requests of `client` that the protocol trace holds between two of `other`, each with the number of
    the client's requests before it."""
    # The trace names a client by its index, which its ids carry from bit 22 up.
    first, second = client.id_base >> 22, other.id_base >> 22
    data, offset, runs, run, before = trace.read_bytes(), 0, [], 0, 0
    while offset < len(data):
        _, _, length, index, kind = struct.unpack_from("<IIIHB", data, offset)
        offset += 16 + length
        if kind != TRACED_REQUEST:
            continue
        if index == first:
            run += 1
        elif index == second and run:
            runs.append((before, run))
            before, run = before + run, 0
    return runs


def test_a_client_making_managed_windows_takes_turns_of_bounded_length_with_a_busy_one(new_server):
    server = new_server("-c", screen="1280x800x24", settings=LOCAL_MANAGER).start()
    maker, other = server.client(), server.client()
    batch = window_batch(maker, 1500, lambda n: (n % 700, n % 500))
    pixmap = other.create_pixmap(128, 128)
    gc = other.create_gc(pixmap)
    fill = other.encode(Op.PolyFillRectangle, "IIhhHH", pixmap, gc, 0, 0, 128, 128)
    done = threading.Event()

    def keep_busy():
        # Always work waiting that outlasts a tick, so that both are ready in every pass and each turn ends by the
        # dispatcher's limit.
        while not done.is_set():
            other.send_bytes(fill * 64, 64)

    busy = threading.Thread(target=keep_busy)
    busy.start()
    try:
        maker.send_bytes(batch, 3000)
        maker.sync()
    finally:
        done.set()
        busy.join()
    other.sync()
    server.stop()
    runs = runs_of(server.home / "zalt.cap", maker, other)
    # A turn ends at the first tick change when both are ready, which among hundreds of frames is a few dozen requests.
    assert max(run for before, run in runs if before >= 1500) < 128


def test_the_server_ends_at_once_among_thousands_of_windows(new_server):
    server = new_server(screen="1280x800x24").start()
    maker = server.client()
    maker.send_bytes(window_batch(maker, 1500, lambda n: (n % 700, n % 500)), 3000)
    maker.sync()
    asked = time.monotonic()
    server.stop()
    assert time.monotonic() - asked < 3


def processor_seconds(pid):
    """What the process and its threads have run on a processor so far, from its kernel record."""
    fields = Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


@pytest.mark.skipif(SANITIZED, reason="making the windows takes minutes under the sanitizers")
@pytest.mark.parametrize("place", [lambda n: (n % 700, n % 500), lambda n: (n % 128 * 10, n // 128 * 10)],
                         ids=["overlapping", "on a grid"])
def test_the_server_spends_little_on_ending_among_ten_thousand_managed_windows(new_server, place):
    server = new_server(screen="1280x800x24", settings=LOCAL_MANAGER).start()
    maker = server.client()
    maker.send_bytes(window_batch(maker, 10000, place), 20000)
    maker.sync()
    process = server.process
    before = processor_seconds(process.pid)
    process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    # Nobody sees the windows go, so none of them is unmapped into view of the others: that took a second and more.
    assert usage.ru_utime + usage.ru_stime - before < 0.5


def busy_seconds(pid):
    """What the process has run on a processor so far, to the nanosecond."""
    return int(Path(f"/proc/{pid}/schedstat").read_text().split()[0]) / 1e9


OVERLAPPING, ON_A_GRID = (lambda n: (n % 700, n % 500)), (lambda n: (n % 125 * 10, n // 125 * 10 % 800))


@pytest.mark.parametrize("place", [OVERLAPPING, ON_A_GRID], ids=["overlapping", "on a grid"])
@pytest.mark.parametrize("settings", [{}, LOCAL_MANAGER], ids=["children of one window", "managed top-level"])
def test_windows_made_among_thousands_of_siblings_cost_about_what_they_do_among_a_few(new_server, settings, place):
    server = new_server(screen="1280x800x24", settings=settings).start()
    maker = server.client()
    values = {X.CWBackPixel: 0x336699, X.CWOverrideRedirect: 1}
    parent = maker.create_window(0, 0, 1280, 800, values) if not settings else maker.root

    def make(count, where):
        """The server's processor time for making and mapping them."""
        batch = b""
        for n in range(count):
            window = maker.new_id()
            fields = window, parent, *where(n), 10, 10, 0, X.InputOutput, 0, 0
            batch += maker.encode(Op.CreateWindow, "IIhhHHHHII", *fields)
            batch += maker.encode(Op.MapWindow, "I", window)
        before = busy_seconds(server.process.pid)
        maker.send_bytes(batch, 2 * count)
        maker.sync()
        return busy_seconds(server.process.pid) - before

    # The ones measured overlap one another alike both times, each time in a corner of their own.
    make(100, place)
    among_few = make(400, lambda n: (760 + n % 120, 420 + n % 100))
    make(9500, lambda n: place(100 + n))
    among_many = make(400, lambda n: (1000 + n % 120, 420 + n % 100))
    # A walk over all siblings for each window makes this fifteen and more. What is left grows with the boxes of the
    # parent's clipping, which the sanitizers make dearer.
    assert among_many < 6 * among_few, (among_few, among_many)


def test_set_ups_left_half_way_give_way_to_a_real_client(server):
    stalled = []
    # With the listener, the client that the server keeps and the probe below, every slot is taken.
    for _ in range(61):
        peer = socket.create_connection(("127.0.0.1", server.port), TIMEOUT)
        peer.sendall(b"l\0\x0b\0")
        stalled.append(peer)
    wait_for(lambda: server.backlog() == 0, "the server to take every connection")
    probe = server.client()
    probe.sync()
    assert server.admits()
    stalled[0].settimeout(TIMEOUT)
    assert stalled[0].recv(1) == b""
    for peer in stalled[1:]:
        peer.setblocking(False)
        with pytest.raises(BlockingIOError):
            peer.recv(1)
        peer.close()


def test_a_point_over_a_top_level_input_only_window_finds_it(server):
    client = server.client()
    below = client.create_window(0, 0, 300, 300)
    over_root, over_window = (client.create_window(x, 400, 50, 50, kind=X.InputOnly) for x in (400, 0))
    client.configure(over_window, {X.CWY: 100})
    for x, y, child in [(420, 420, over_root), (20, 120, over_window), (200, 200, below), (700, 700, 0)]:
        reply = client.call(Op.TranslateCoordinates, "IIhh", client.root, client.root, x, y)
        assert reply.unpack("I", 8)[0] == child, (x, y)


def test_a_newcomer_beside_a_busy_client_is_answered_about_as_soon_as_a_client_already_connected(server):
    busy, connected = server.client(), server.client()
    pixmap = busy.create_pixmap(2000, 2000)
    gc = busy.create_gc(pixmap)
    rectangles = busy.pack("hhHH", 0, 0, 2000, 2000) * (10 if SANITIZED else 40)
    fill = busy.encode(Op.PolyFillRectangle, "II", pixmap, gc, tail=rectangles)
    started = time.monotonic()
    busy.send_bytes(fill)
    busy.sync()
    one_request = time.monotonic() - started
    done = threading.Event()

    def keep_busy():
        while not done.is_set():
            busy.socket.sendall(fill)

    def round_trip(make):
        asked = time.monotonic()
        make().sync()
        return time.monotonic() - asked

    thread = threading.Thread(target=keep_busy)
    thread.start()
    newcomers, others = [], []
    try:
        for n in range(9):
            # Each is asked at another point of the busy client's requests. The reply before it came as one of those
            # ended, and so the pause after it sets the point.
            time.sleep(one_request * n / 9)
            newcomers.append(round_trip(server.client))
            time.sleep(one_request * n / 9)
            others.append(round_trip(lambda: connected))
    finally:
        done.set()
        thread.join()
    # Its set-up and first reply come within about one of the busy client's requests of what a connected client waits.
    assert statistics.median(newcomers) < statistics.median(others) + one_request, (one_request, newcomers, others)
