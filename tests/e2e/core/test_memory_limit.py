"""With its memory taken, the server refuses what it cannot make, and lives on for the clients that come later.

The sanitizers reserve more address space than any limit leaves, so this runs against the release build."""

import pytest
from Xlib import X, Xatom

from harness import SANITIZED, Client, Op, wait_for
from harness.protocol import Refused

pytestmark = pytest.mark.skipif(SANITIZED, reason="the sanitizers cannot start under a memory limit")

LIMIT = 400 << 20
REQUESTS = 1000
BAD_ALLOC = 11


def fill_memory(client):
    """Takes what there is with pixmaps, larger ones first, until even a small one is refused. Returns the pixmaps that
    were made, larger ones first."""
    made = []
    for side in (1024, 128, 16, 2):
        while True:
            batch = [(client.create_pixmap(side, side), client.sequence & 0xFFFF) for _ in range(20)]
            refused = {error.sequence for error in client.errors()}
            made += [pixmap for pixmap, sequence in batch if sequence not in refused]
            if refused:
                break
    return made


def free_pixmaps(client, pixmaps):
    for pixmap in pixmaps:
        client.send(Op.FreePixmap, "I", pixmap)


def send_until_done(client, pixmaps, opcode, window):
    """Sends a request on `window` until memory is no longer short for it, freeing a pixmap before each new try.
    Returns the tries that memory ran out for. Errors drawn by requests sent before it are not its own."""
    tries = 0
    while True:
        client.send(opcode, "I", window)
        sequence = client.sequence & 0xFFFF
        if all(error.sequence != sequence for error in client.errors()):
            return tries
        tries += 1
        free_pixmaps(client, [pixmaps.pop()])


def window(server, client, n):
    values = {X.CWBackPixel: n, X.CWEventMask: X.ExposureMask | X.StructureNotifyMask}
    client.create_window(n % 700, n % 500, 20, 20, values, mapped=n % 2 == 1)


def gc(server, client, n):
    client.create_gc(client.root, {X.GCForeground: n, X.GCLineWidth: n % 9})


def atom(server, client, n):
    name = f"QUORIX_MEMORY_{n}".encode()
    client.send(Op.InternAtom, "H2x", len(name), tail=name)


def property_(server, client, n):
    text = bytes(n % 256 for _ in range(1000 + n))
    client.set_property(client.root, Xatom.CUT_BUFFER0 + n % 8, Xatom.STRING, text, mode=X.PropModeAppend)


def colormap(server, client, n):
    client.create_colormap()


def filled_server(new_server):
    server = new_server(address_space=LIMIT).start()
    filler = server.client()
    fill_memory(filler)
    return server, filler


def check_newcomers_and_a_fresh_client(server):
    """Newcomers need memory too; whether or not they get in, the server goes on, and serves a client that comes once
    the memory is back."""
    for _ in range(20):
        try:
            newcomer = server.client(">")
            newcomer.create_window(0, 0, 10, 10)
            newcomer.errors()
        except (Refused, OSError):
            pass
    fresh = server.client(">")
    fresh.create_window(0, 0, 30, 30)
    fresh.create_gc(fresh.root)
    fresh.intern("QUORIX_MEMORY_AFTER")
    assert fresh.errors() == []
    assert server.process.poll() is None, server.stderr


def font_path(server, client, n):
    """Each of these lists the folder again."""
    folder = str(server.home / "FONTS").encode()
    client.send(Op.SetFontPath, "H2x", 1, tail=bytes([len(folder)]) + folder)


@pytest.mark.parametrize("make", [window, gc, atom, property_, colormap, font_path])
def test_requests_that_find_no_memory_get_bad_alloc_and_the_server_serves_the_next_client(new_server, make):
    server, filler = filled_server(new_server)
    for n in range(REQUESTS):
        make(server, filler, n)
    # A window that could not be made cannot be mapped either.
    refused = {(error.major, error.code) for error in filler.errors() if (error.major, error.code) != (Op.MapWindow, 3)}
    assert {code for _, code in refused} <= {BAD_ALLOC}, refused
    filler.leave()
    check_newcomers_and_a_fresh_client(server)


def test_a_request_with_no_room_to_be_read_closes_its_client_and_the_server_serves_the_next(new_server):
    server, filler = filled_server(new_server)
    # Its connection's buffer has never had to hold this much.
    filler.set_property(filler.root, Xatom.CUT_BUFFER7, Xatom.STRING, bytes(32000))
    filler.read_to_end()
    check_newcomers_and_a_fresh_client(server)


def windows_with_children_and_properties(client, count):
    tops = []
    for n in range(count):
        top = client.create_window(n % 700, n % 500, 60, 60, {X.CWBackPixel: n, X.CWEventMask: X.ExposureMask})
        for k in range(3):
            client.create_window(10 * k, 10 * k, 30, 30, {X.CWBackPixel: k}, parent=top)
        client.set_property(top, Xatom.WM_NAME, Xatom.STRING, bytes(200))
        tops.append(top)
    client.sync()
    return tops


def test_paints_that_find_no_memory_leave_the_server_serving_the_client_that_gives_it_back(new_server):
    server = new_server(address_space=LIMIT).start()
    client = server.client()
    tops = windows_with_children_and_properties(client, 150)
    pixmaps = fill_memory(client)
    for top in tops:
        send_until_done(client, pixmaps, Op.DestroyWindow, top)
        # What the window gave back is taken again in the turn whose end paints what it leaves bare.
        for side in (16, 2):
            for _ in range(30):
                client.create_pixmap(side, side)
    client.errors()
    free_pixmaps(client, pixmaps)
    check_newcomers_and_a_fresh_client(server)


@pytest.mark.parametrize("order", ["<", ">"])
def test_a_selection_refused_for_lack_of_memory_leaves_nothing_behind(new_server, order):
    server = new_server(address_space=LIMIT).start()
    owner = server.client(order)
    tops = windows_with_children_and_properties(owner, 200)
    watchers = [server.client(order) for _ in range(3)]
    for watcher in watchers:
        for top in tops:
            watcher.change_window(top, {X.CWEventMask: X.StructureNotifyMask})
        assert watcher.errors() == []
    late = server.client(order)
    pixmaps = fill_memory(owner)
    for top in tops:
        late.change_window(top, {X.CWEventMask: X.StructureNotifyMask | X.PropertyChangeMask})
    assert {error.code for error in late.errors()} <= {BAD_ALLOC}
    free_pixmaps(owner, pixmaps)
    for top in tops:
        owner.send(Op.DestroyWindow, "I", top)
    assert owner.errors() == []
    # Each watcher hears of each window it watched going, once.
    for watcher in watchers:
        gone = [event for event in watcher.events() if event.type == X.DestroyNotify]
        assert len(gone) == len(tops)
    late.leave()
    check_newcomers_and_a_fresh_client(server)


def test_a_client_that_only_reads_ahead_keeps_its_connection_when_memory_is_gone(new_server):
    server = new_server(address_space=LIMIT).start()
    waiting, grabber = server.client(), server.client()
    pixmaps = fill_memory(grabber)
    grabber.send(Op.GrabServer)
    grabber.sync()
    # More than its buffer holds, every request complete; it may not run while the other holds the server.
    waiting.send_bytes(waiting.encode(Op.NoOperation) * 3000, requests=3000)
    for _ in range(20):
        grabber.sync()
    free_pixmaps(grabber, pixmaps)
    grabber.send(Op.UngrabServer)
    grabber.sync()
    assert waiting.errors() == []
    assert "Closing client" not in server.stderr, server.stderr


def test_a_teardown_tried_again_after_memory_ran_out_tells_of_each_window_once(new_server):
    server = new_server(address_space=LIMIT).start()
    client = server.client()
    tops = windows_with_children_and_properties(client, 150)
    for top in tops:
        client.change_window(top, {X.CWEventMask: X.StructureNotifyMask | X.SubstructureNotifyMask})
    watcher = server.client()
    watcher.change_window(watcher.root, {X.CWEventMask: X.SubstructureNotifyMask})
    watcher.sync()
    pixmaps = fill_memory(client)
    tries = sum(send_until_done(client, pixmaps, Op.DestroyWindow, top) for top in tops)
    free_pixmaps(client, pixmaps)
    assert tries > 0
    # The end of each window is heard on the window itself and on its parent, once each.
    heard = [(event.unpack("I", 4)[0], event.unpack("I", 8)[0]) for event in client.events() + watcher.events()
             if event.type == X.DestroyNotify]
    assert len(heard) == len(set(heard)) == len(tops) * (2 + 3), tries
    check_newcomers_and_a_fresh_client(server)


def test_a_window_that_memory_ran_out_for_while_it_was_framed_is_framed_whole_when_mapped_again(new_server):
    server = new_server(address_space=LIMIT, settings={"WinMgt": {"ManageMode": 2}}).start()
    client = server.client()
    windows = [client.create_window(n % 700, n % 500, 40, 30, {X.CWBackPixel: n}, mapped=False) for n in range(300)]
    motif_hints = client.intern("_MOTIF_WM_HINTS")
    for n, window in enumerate(windows):
        client.set_property(window, Xatom.WM_NAME, Xatom.STRING, b"framed")
        # Half of them ask for a frame without a title, which takes a Windows window of their own.
        if n % 2:
            client.set_property(window, motif_hints, motif_hints, [2, 0, 0, 0, 0], 32)
    client.sync()
    own = [child for child in client.tree(client.root)[1] if child >> 22 == 0]
    pixmaps = fill_memory(client)
    tries = sum(send_until_done(client, pixmaps, Op.MapWindow, window) for window in windows)
    free_pixmaps(client, pixmaps)
    assert tries > 0
    # A window that found no memory for a frame is shown without one; one that got a frame has all of it.
    wm_state = client.intern("WM_STATE")
    framed = 0
    for window in windows:
        assert client.call(Op.GetWindowAttributes, "I", window).data[26] == X.IsViewable, hex(window)
        if client.tree(window)[0] != client.root:
            framed += 1
            assert (client.get_property(window, wm_state) or [])[:1] == [1], hex(window)
    assert framed > 0
    # No frame is left without its window.
    frames = [child for child in client.tree(client.root)[1] if child >> 22 == 0]
    assert len(frames) == len(own) + framed
    check_newcomers_and_a_fresh_client(server)


def admitted_count(server):
    """How many more clients get in at once, counted until one is turned away. They all leave again."""
    admitted = []
    while True:
        try:
            admitted.append(Client(server.port))
        except (Refused, OSError, EOFError):
            break
    for client in admitted:
        client.leave()
    return len(admitted)


def greeted_within(server, seconds, setup=b""):
    """Whether a newcomer that sends its set-up at once is answered, or closed, in time. Its answer does not matter."""
    newcomer = Client(server.port, set_up=False)
    try:
        newcomer.socket.sendall(newcomer.greeting((b"", setup)))
        newcomer.socket.settimeout(seconds)
        newcomer.socket.recv(8)
        return True
    except TimeoutError:
        return False
    except OSError:
        return True
    finally:
        newcomer.close()


@pytest.mark.parametrize("mode", [X.DestroyAll, X.RetainPermanent], ids=["destroyed", "retained"])
def test_newcomers_while_memory_is_full_are_answered_at_once_and_leave_every_slot_free(new_server, mode):
    server = new_server(address_space=LIMIT).start()
    before = admitted_count(server)
    filler = server.client()
    filler.send(Op.SetCloseDownMode, data=mode)
    pixmaps = fill_memory(filler)
    answered = []
    for n in range(25):
        # A little memory comes back now and then, enough for some of what a newcomer needs but not all.
        if n % 2 == 0:
            free_pixmaps(filler, [pixmaps.pop()])
            filler.sync()
        # Some bring more than a connection's first buffer holds.
        answered.append(greeted_within(server, 1, bytes(5000 * (n % 3 == 1))))
    assert all(answered), answered
    if mode == X.RetainPermanent:
        filler.leave()
        assert all(greeted_within(server, 1) for _ in range(25))
        # Someone gets in with what the filler's connection gave back, and frees what it left behind.
        killer = wait_for(lambda: try_client(server), "a client to get in")
        killer.send(Op.KillClient, "I", pixmaps[0])
        killer.sync()
        killer.leave()
    else:
        filler.leave()
    # No newcomer left a record behind in the client table: the lowest index is free again.
    fresh = Client(server.port)
    assert fresh.id_base == filler.id_base
    fresh.leave()
    assert admitted_count(server) == before
    assert server.process.poll() is None, server.stderr


def try_client(server):
    try:
        return Client(server.port)
    except (Refused, OSError, EOFError):
        return None
