"""No run of requests brings the server down or keeps it from serving others."""

import contextlib
import random

import pytest
from Xlib import X

from harness import Op, XError, wait_for
from harness.events import heard
from harness.request_shapes import SHAPES, layout_of

SERVER_IDS = range(32, 64)
LOCAL_MANAGER = {"WinMgt": {"ManageMode": 2}}


def assert_still_serving(server):
    client = server.client()
    client.send(Op.ForceScreenSaver, data=X.ScreenSaverReset)
    values = {X.CWColormap: client.colormap, X.CWOverrideRedirect: 1, X.CWEventMask: X.ExposureMask}
    window = client.create_window(5, 5, 20, 20, values)
    assert client.wait_event(X.Expose).unpack("I", 4) == (window,)


def destroy_the_servers_resources(client):
    for resource in SERVER_IDS:
        for opcode in (Op.DestroyWindow, Op.FreeCursor, Op.CloseFont, Op.FreeColormap, Op.DestroySubwindows):
            client.send(opcode, "I", resource)


def adopt_the_servers_windows(client):
    window = client.create_window(0, 0, 50, 50)
    for resource in SERVER_IDS:
        client.send(Op.ReparentWindow, "II4x", resource, window)
    client.send(Op.DestroyWindow, "I", window)


def destroy_the_savers_window(client):
    client.send(Op.SetScreenSaver, "hhBB2x", 0, 0, X.DontPreferBlanking, X.AllowExposures)
    client.send(Op.ForceScreenSaver, data=X.ScreenSaverActive)
    for resource in SERVER_IDS:
        client.send(Op.DestroyWindow, "I", resource)


def ask_the_root_for_what_needs_a_parent(client):
    for values in ({X.CWSaveUnder: 1}, {X.CWCursor: X.NONE}, {X.CWColormap: 0}, {X.CWBackPixmap: X.ParentRelative}):
        client.change_window(client.root, values)
    client.configure(client.root, {X.CWX: 5, X.CWStackMode: X.Below})


def move_windows_about_inside_their_frames(client):
    for target in ("frame", "child of the frame", "root"):
        window = client.create_window(20, 20, 50, 50)
        frame, _ = client.tree(window)
        inner = client.create_window(0, 0, 9, 9, parent=frame)
        client.send(Op.ReparentWindow, "II4x", window, {"frame": frame, "root": client.root}.get(target, inner))
        client.send(Op.DestroySubwindows, "I", frame)
        client.errors()


def free_colors_in_every_plane(client):
    client.send(Op.FreeColors, "II400x", client.colormap, 0xFFFFFF)


def nest_windows_deeply(client):
    chain = [client.create_window(0, 0, 800, 600, {X.CWOverrideRedirect: 1}, mapped=False)]
    for _ in range(20000):
        chain.append(client.create_window(0, 0, 800, 600, parent=chain[-1], kind=X.InputOnly))
    client.send(Op.MapWindow, "I", chain[0])
    client.send(Op.SetInputFocus, "II", chain[-1], 0, data=X.RevertToParent)
    client.configure(chain[0], {X.CWX: 1, X.CWWidth: 700})
    client.send(Op.DestroyWindow, "I", chain[0])


@pytest.mark.parametrize("settings", [{}, LOCAL_MANAGER], ids=["bare", "managed"])
def test_others_are_served_after_each_attack(new_server, settings):
    server = new_server(settings=settings).start()
    for attack in (
        destroy_the_servers_resources,
        adopt_the_servers_windows,
        destroy_the_savers_window,
        ask_the_root_for_what_needs_a_parent,
        move_windows_about_inside_their_frames,
        free_colors_in_every_plane,
        nest_windows_deeply,
    ):
        client = server.client()
        attack(client)
        client.errors()
        assert_still_serving(server)


def windows_of_the_server(client):
    """The ids among the server's own that still name a window."""
    found = []
    for resource in SERVER_IDS:
        client.send(Op.GetWindowAttributes, "I", resource)
        if not client.errors():
            found.append(resource)
    return found


def test_no_client_can_destroy_the_servers_own_windows(server):
    client = server.client()
    before = windows_of_the_server(client)
    assert client.root in before and len(before) >= 2, "the root and the Expose window"
    destroy_the_servers_resources(client)
    client.errors()
    assert windows_of_the_server(client) == before


def test_an_extension_event_sent_to_a_swapped_client_is_skipped(server):
    sender, swapped = server.client("<"), server.client(">")
    window = swapped.create_window(0, 0, 10, 10)
    swapped.sync()
    sender.send(Op.SendEvent, "IIB31x", window, 0, 64)
    sender.send(Op.SendEvent, "IIB31x", window, 0, X.NoExpose)
    sender.sync()
    assert heard(swapped) == [(X.NoExpose,)]


def test_a_client_may_kill_itself(server):
    client, witness = server.client(), server.client()
    window = client.create_window(0, 0, 10, 10)
    client.send_bytes(client.encode(Op.KillClient, "I", window) + client.encode(Op.MapWindow, "I", window), 2)
    with pytest.raises((EOFError, ConnectionError)):
        client.sync()
    wait_for(lambda: window not in witness.tree(witness.root)[1], "the window to go")


class Vandal:
    """Sends random requests that are well formed enough to get past the first checks."""

    MAKES = {Op.CreateWindow: "W", Op.CreatePixmap: "P", Op.CreateGC: "G", Op.OpenFont: "F", Op.CreateCursor: "C"}
    MAKES |= {Op.CreateGlyphCursor: "C", Op.CreateColormap: "M", Op.CopyColormapAndFree: "M"}
    # The letters of a value list, by mask bit.
    ATTRIBUTES, COMPONENTS = "PIPIcccIIbbEeMC", "cIIIncccccPPhhFbbhhPnnb"
    VALUES = {Op.CreateWindow: ATTRIBUTES, Op.ChangeWindowAttributes: ATTRIBUTES, Op.ConfigureWindow: "hhHHnWc"}
    VALUES |= {Op.CreateGC: COMPONENTS, Op.ChangeGC: COMPONENTS}
    # These would shut the test itself out.
    SPARED = {Op.GrabServer, Op.KillClient, Op.ChangeHosts, Op.SetAccessControl, Op.SetFontPath}
    FAVOURITES = [Op.CreateWindow, Op.MapWindow, Op.ConfigureWindow, Op.ReparentWindow, Op.ChangeWindowAttributes]
    OPCODES = sorted(set(Op) - SPARED) + 12 * FAVOURITES + 3 * [Op.CreateGC, Op.UnmapWindow, Op.AllowEvents]

    def __init__(self, client, chance, known):
        self.client, self.chance, self.known = client, chance, known

    def value(self, letter):
        chance, client = self.chance, self.client
        if letter == "N":
            return client.new_id()
        if letter in "WD":
            known = self.known[chance.choice("WWP") if letter == "D" else "W"][-12:]
            return chance.choice([0, client.root, client.root, chance.randrange(32, 100), *known])
        if letter in self.known:
            return chance.choice([0, *self.known[letter][-4:]])
        usual, extreme = {
            "A": (range(33, 42), [0, 1, 68, 69]),
            "T": ([0], [1, 0xFFFFFFFF]),
            "V": ([0, client.visual], [1]),
            "I": ([0, 1, 2, 255, chance.getrandbits(24)], [1 << 30, 0xFFFFFFFF]),
            "E": ([0, chance.getrandbits(20), chance.getrandbits(20)], [chance.getrandbits(25)]),
            "h": (range(-20, 150), [-32768, 32767]),
            "H": (range(1, 200), [0, 32767, 65535]),
            "n": ([0, 1, 1, 2, 4], [32767, 65535]),
            "m": ([0, X.ShiftMask, X.AnyModifier], [255]),
            "e": ([chance.getrandbits(13) << 2], [0xFFFF]),
            "b": ([0, 1], [2]),
            "c": (range(3), range(12)),
            "d": ([0, 1, client.depth, client.depth], [8, 32]),
            "k": ([0, 1, 3, 38], range(256)),
            "x": ([0], [255]),
        }[letter]
        return chance.choice(extreme if chance.random() < 0.04 else usual)

    def strike(self):
        opcode = self.chance.choice(self.OPCODES)
        data, *fields = map(self.value, SHAPES[opcode])
        tail = b""
        if letters := self.VALUES.get(opcode):
            chosen = {1 << bit: self.value(kind) for bit, kind in enumerate(letters) if self.chance.random() < 0.2}
            fields[1 if opcode == Op.ConfigureWindow else -1], tail = self.client.values(chosen)
        elif opcode == Op.OpenFont:
            tail = self.chance.choice([b"fixed", b"cursor"])
            fields[1] = len(tail)
        elif opcode == Op.ChangeProperty:
            tail = self.client.pack("9I", *map(self.value, "IIcPWHHHH"))
            fields[3], fields[-1] = 32, 9
        elif Op.PolyPoint <= opcode <= Op.PolyFillArc or self.chance.random() < 0.1:
            tail = self.client.pack("12h", *map(self.value, 12 * "h"))[: self.chance.choice([4, 24, 24])]
        self.client.send(opcode, layout_of(opcode), *fields, data=data, tail=tail)
        refused = self.client.errors()
        self.client.events()
        if not refused and opcode in self.MAKES:
            self.known[self.MAKES[opcode]].append(fields[0])
        elif not refused and opcode == Op.MapWindow:
            with contextlib.suppress(XError):
                self.known["W"].append(self.client.tree(fields[0])[0])  # Perhaps a frame.


@pytest.mark.parametrize("depth, settings", [(24, LOCAL_MANAGER), (8, {})], ids=["managed", "bare"])
def test_random_requests_amid_random_input(new_server, depth, settings):
    server = new_server(screen=f"320x240x{depth}", settings=settings).start()
    viewer, chance, vandals = server.viewer(), random.Random(6), []
    known = {letter: [] for letter in "WPGFCM"}
    for _ in range(10):
        vandals.append(Vandal(server.client(chance.choice("<>")), chance, known))
        known["M"].append(vandals[0].client.colormap)
        for _ in range(100):
            for _ in range(5):
                chance.choice(vandals).strike()
            viewer.move(chance.randrange(200), chance.randrange(200))
            viewer.button(2, chance.random() < 0.3)  # The others would open menus, which hold requests back.
            viewer.key(chance.choice(["a", "Shift_L"]), chance.random() < 0.5)
        if len(vandals) > 2:
            vandals.pop(0).client.close()
    for vandal in vandals:
        vandal.client.close()
    assert_still_serving(server)
