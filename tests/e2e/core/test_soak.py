"""A crowd of clients that come, draw and are killed, through a hundred resets. Nothing may pile up."""

import contextlib
import random
from pathlib import Path

import pytest
from Xlib import X

from harness import Client, Op, Refused, wait_for

CROWD = 60
RESETS = 100
WARM_UP = 10
MOST_CLIENTS = 63
HANDLE_LIMIT = 1 << 16


def furnish(client, chance):
    """Makes one of each kind of resource that holds memory or a GDI object, and draws with them."""
    place = chance.randrange(280), chance.randrange(200), chance.randrange(1, 80), chance.randrange(1, 60)
    tile, bitmap = client.create_pixmap(24, 24), client.create_pixmap(16, 16, 1)
    font, cursor, colormap = client.new_id(), client.new_id(), client.new_id()
    client.send(Op.OpenFont, "IH2x", font, 4, tail=chance.choice([b"6x13", b"9x15"]))
    client.send(Op.CreateCursor, "III16x", cursor, bitmap, bitmap)
    client.send(Op.CreateColormap, "III", colormap, client.root, client.visual)
    client.send(Op.InstallColormap, "I", colormap)
    attributes = {X.CWBackPixmap: tile, X.CWBackingStore: chance.choice([X.NotUseful, X.Always]), X.CWCursor: cursor}
    window = client.create_window(*place, {**attributes, X.CWColormap: colormap}, border=1)
    client.set_property(window, client.intern(f"SOAK_{chance.random()}"), client.intern("STRING"), bytes(2000))
    fill = chance.choice([X.FillSolid, X.FillTiled, X.FillStippled])
    values = {X.GCLineWidth: chance.randrange(4), X.GCFillStyle: fill, X.GCTile: tile, X.GCStipple: bitmap}
    gc = client.create_gc(window, {**values, X.GCFont: font})
    for drawable in window, tile:
        client.fill(drawable, gc, (2, 2, 40, 30))
        client.send(Op.PolyArc, "IIhhHHhh", drawable, gc, 0, 0, 30, 20, 0, 270 * 64)
        client.send(Op.ImageText8, "IIhh", drawable, gc, 1, 12, data=4, tail=b"soak")
    client.sync()
    return window


def end(client, window, bystander, chance):
    match chance.choice(["leaves", "vanishes", "is killed", "is retained"]):
        case "leaves":
            client.leave()
        case "vanishes":
            client.send_bytes(client.encode(Op.GetImage, "IhhHHI", client.root, 0, 0, 320, 240, 255, data=X.ZPixmap))
            client.send_bytes(client.encode(Op.MapWindow, "I", window)[:5])
        case "is killed":
            bystander.send(Op.KillClient, "I", window)
            bystander.sync()
        case "is retained":
            client.send(Op.SetCloseDownMode, data=X.RetainPermanent)
            client.leave()
    client.close()


def descriptors(server):
    return len(list(Path(f"/proc/{server.process.pid}/fd").iterdir()))


def kilobytes(server):
    """Resident memory that is not a file's."""
    status = Path(f"/proc/{server.process.pid}/status").read_text()
    return int(status.split("RssAnon:")[1].split()[0])


def free_handles(client):
    """Each pixmap takes one GDI handle, so this is how many can be made before BadAlloc."""
    for made in range(0, HANDLE_LIMIT, 1024):
        for _ in range(1024):
            client.create_pixmap(1, 1, 1)
        if errors := client.errors():
            assert {error.code for error in errors} == {X.BadAlloc}
            return made + 1024 - len(errors)
    raise AssertionError("the handles never ran out")


@contextlib.contextmanager
def generation(server):
    """Gives the first client after a reset, and makes sure that it is the last to leave."""
    client = Client(server.port)
    assert client.call(Op.InternAtom, "H2x", 4, data=True, tail=b"SOAK").unpack("I", 8) == (X.NONE,), "no reset"
    client.intern("SOAK")
    alone = descriptors(server)
    yield client
    wait_for(lambda: descriptors(server) == alone, "the other connections to close")
    client.leave()


def crowded_generation(server, chance):
    with generation(server) as bystander:
        crowd = [Client(server.port, chance.choice("<>")) for _ in range(CROWD)]
        living = []
        while crowd or living:
            if crowd and (not living or chance.random() < 0.7):
                client = crowd.pop()
                living.append((client, furnish(client, chance)))
            else:
                end(*living.pop(chance.randrange(len(living))), bystander, chance)
            bystander.sync()


def test_memory_descriptors_and_handles_return_to_where_they_started(new_server):
    # The address sanitizer would hold on to what is freed.
    options = {"screen": "320x240x8", "hold": False, "asan_options": "quarantine_size_mb=0"}
    # Counting leaves much free memory behind, in which a leak could hide, so the first count is a twin's.
    handles = free_handles(new_server(**options).start().client())
    server, chance = new_server(**options).start(), random.Random(1)
    with generation(server):
        open_files = descriptors(server)

    for count in range(RESETS):
        if count == WARM_UP:
            memory = kilobytes(server)
        crowded_generation(server, chance)

    assert kilobytes(server) < memory + 1024
    with generation(server) as client:
        assert (free_handles(client), descriptors(server)) == (handles, open_files)


def test_the_64th_connection_is_turned_away_without_harm(new_server):
    server = new_server(hold=False).start()
    clients = [server.client() for _ in range(MOST_CLIENTS)]
    with pytest.raises((Refused, ConnectionError, EOFError)):
        server.client()
    for client in clients:
        client.sync()

    clients.pop().leave()
    server.client().sync()
