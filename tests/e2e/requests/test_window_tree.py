"""The window tree: against an independent model, and in the cases that window managers depend on."""

import random
from dataclasses import dataclass, field

import numpy as np
import pytest
from Xlib import X

from harness import Op, wait_for
from harness.events import decode, heard

WIDTH, HEIGHT = 200, 160
WATCH = {X.CWEventMask: X.SubstructureNotifyMask}


@dataclass(eq=False)
class Window:
    id: int
    parent: "Window"
    x: int
    y: int
    width: int
    height: int
    border: int = 0
    color: int = 0
    gravity: int = X.NorthWestGravity
    mapped: bool = False
    children: list = field(default_factory=list)  # From the bottom up.

    def family(self):
        return [self] + [window for child in self.children for window in child.family()]

    def overlaps(self, other):
        def meet(start, size, other_start, other_size):
            return start < other_start + other_size + 2 * other.border and other_start < start + size + 2 * self.border

        return meet(self.x, self.width, other.x, other.width) and meet(self.y, self.height, other.y, other.height)

    def picture(self):
        """The window with its border, by the painter's algorithm."""
        inside = np.full((self.height, self.width), self.color, np.uint32)
        for child in filter(lambda child: child.mapped, self.children):
            part = child.picture()[max(-child.y, 0) :, max(-child.x, 0) :]
            place = inside[max(child.y, 0) :, max(child.x, 0) :][: part.shape[0], : part.shape[1]]
            place[:] = part[: place.shape[0], : place.shape[1]]
        return np.pad(inside, self.border, constant_values=self.color ^ 0xFFFFFF)


class Model:
    """Each step sends one request, and notes the events that the windows' parents should hear."""

    def __init__(self, client, chance):
        self.client, self.chance, self.expected = client, chance, []
        client.change_window(client.root, {X.CWBackPixel: 0x404040})
        client.send(Op.ClearArea, "I8x", client.root)
        client.change_window(client.root, WATCH)
        self.root = Window(client.root, None, 0, 0, WIDTH, HEIGHT, color=0x404040)

    def expect(self, kind, window, *fields):
        self.expected.append((kind, 0, window.parent.id, window.id, *fields))

    def comparable(self, events):
        """The server exposes with a window of its own, which moves about among the root's children."""
        own = (event for event in events if event[3] > self.client.id_base)
        return [event for event in own if (event[0], event[2]) != (X.ConfigureNotify, self.root.id)]

    def geometry(self):
        between = self.chance.randint
        return between(-15, 70), between(-15, 50), between(5, 120), between(5, 100), between(0, 4)

    def create(self, parent):
        color, gravity, box = self.chance.getrandbits(24), self.chance.randint(0, 10), self.geometry()
        values = {X.CWBackPixel: color, X.CWBorderPixel: color ^ 0xFFFFFF, X.CWWinGravity: gravity, **WATCH}
        values[X.CWBitGravity] = self.chance.randint(0, 10)
        made = self.client.create_window(*box[:4], values, parent.id, box[4], mapped=False)
        window = Window(made, parent, *box, color, gravity)
        parent.children.append(window)
        self.expect(X.CreateNotify, window, *box, 0)
        self.map(window)

    def set_mapped(self, window, mapped, from_configure=0):
        if window.mapped != mapped:
            window.mapped = mapped
            self.expect(X.MapNotify if mapped else X.UnmapNotify, window, from_configure)

    def map(self, window):
        self.client.send(Op.MapWindow, "I", window.id)
        self.set_mapped(window, True)

    def unmap(self, window):
        self.client.send(Op.UnmapWindow, "I", window.id)
        self.set_mapped(window, False)

    def map_children(self, parent):
        self.client.send(Op.MapSubwindows, "I", parent.id)
        for child in reversed(parent.children):
            self.set_mapped(child, True)

    def unmap_children(self, parent):
        self.client.send(Op.UnmapSubwindows, "I", parent.id)
        for child in parent.children:
            self.set_mapped(child, False)

    def destroy(self, window):
        self.client.send(Op.DestroyWindow, "I", window.id)
        self.set_mapped(window, False)
        window.parent.children.remove(window)
        for doomed in reversed(window.family()):
            self.expect(X.DestroyNotify, doomed)

    def reparent(self, window):
        parent = self.chance.choice([other for other in self.root.family() if other not in window.family()])
        was_mapped, (x, y, *_) = window.mapped, self.geometry()
        self.client.send(Op.ReparentWindow, "IIhh", window.id, parent.id, x, y)
        self.set_mapped(window, False)
        self.expect(X.ReparentNotify, window, parent.id, x, y, 0)
        window.parent.children.remove(window)
        parent.children.append(window)
        window.parent, window.x, window.y = parent, x, y
        self.expect(X.ReparentNotify, window, parent.id, x, y, 0)
        self.set_mapped(window, was_mapped)

    def circulate(self, parent):
        lower = self.chance.getrandbits(1)
        self.client.send(Op.CirculateWindow, "I", parent.id, data=lower)
        shown = [child for child in parent.children if child.mapped][:: -1 if lower else 1]
        for place, window in enumerate(shown):
            if any(map(window.overlaps, shown[place + 1 :])):
                parent.children.remove(window)
                parent.children.insert(0 if lower else len(parent.children), window)
                return self.expect(X.CirculateNotify, window, parent.id, lower)

    def configure(self, window):
        siblings, old = window.parent.children, (window.x, window.y, window.width, window.height, window.border)
        values = {1 << bit: value for bit, value in enumerate(self.geometry()) if self.chance.random() < 0.3}
        new, order = [values.get(1 << bit, value) for bit, value in enumerate(old)], list(siblings)
        window.x, window.y, window.width, window.height, window.border = new
        if self.chance.getrandbits(1):
            sibling, below = self.chance.choice(siblings), self.chance.getrandbits(1)
            values[X.CWStackMode] = below
            siblings.remove(window)
            if sibling is window:
                siblings.insert(0 if below else len(siblings), window)
            else:
                values[X.CWSibling] = sibling.id
                siblings.insert(siblings.index(sibling) + 1 - below, window)
        self.client.configure(window.id, values)
        if (tuple(new), siblings) != (old, order):
            place = siblings.index(window)
            self.expect(X.ConfigureNotify, window, siblings[place - 1].id if place else X.NONE, *new, 0)
        if tuple(new[2:4]) != old[2:4]:
            self.apply_gravity(window, *(after - before for after, before in zip(new, old)))

    def apply_gravity(self, window, dx, dy, dw, dh, db):
        if self.is_viewable(window):
            for child in reversed(window.children):
                if child.gravity == X.UnmapGravity:
                    self.set_mapped(child, False, from_configure=1)
        for child in filter(lambda child: child.gravity, reversed(window.children)):
            row, column = divmod(child.gravity - 1, 3)
            shift = (-dx - db, -dy - db) if row == 3 else (int(dw * column / 2), int(dh * row / 2))
            if shift != (0, 0):
                child.x, child.y = child.x + shift[0], child.y + shift[1]
                self.expect(X.GravityNotify, child, child.x, child.y)

    def is_viewable(self, window):
        return window is self.root or window.mapped and self.is_viewable(window.parent)

    def step(self):
        window = self.chance.choice(self.root.family())
        actions = [self.create] * (4 if len(self.root.family()) < 14 else 0) + [self.map_children, self.circulate]
        if window is not self.root:
            actions += [self.configure] * 8 + [self.map, self.map, self.unmap, self.unmap_children]
            actions += [self.reparent, self.destroy]
        action = self.chance.choice(actions)
        action(window)
        return action.__name__


@pytest.mark.parametrize("seed", range(3))
def test_random_changes_match_a_model(new_server, seed):
    server = new_server(screen=f"{WIDTH}x{HEIGHT + 80}x24").start()  # The server's icon lies below.
    client, viewer = server.client("<>"[seed % 2]), server.viewer()
    model = Model(client, random.Random(seed))
    for number in range(300):
        what = f"step {number}, {model.step()}"
        assert model.comparable(map(decode, client.events())) == model.comparable(model.expected), what
        model.expected.clear()
        picture = model.root.picture()
        viewer.wait_until(lambda screen: (screen[:HEIGHT] == picture).all(), what)
    for window in model.root.family()[1:]:
        assert client.tree(window.id) == (window.parent.id, [child.id for child in window.children])
        assert client.geometry(window.id) == (window.x, window.y, window.width, window.height, window.border)


@pytest.mark.parametrize("others", [0, 60], ids=["alone", "among many siblings"])
def test_stack_modes_that_depend_on_overlap(server, others):
    client = server.client()
    parent = client.create_window(0, 0, 300, 100)
    # Small siblings below that overlap none of the three.
    for n in range(others):
        client.create_window(n * 5 % 300, 60 + n * 5 // 300 * 5, 4, 4, parent=parent)
    low, high, apart = (client.create_window(x, 0, 50, 50, parent=parent) for x in (0, 20, 200))
    for window, mode, order in [
        (apart, X.BottomIf, [low, high, apart]),
        (high, X.TopIf, [low, high, apart]),
        (low, X.TopIf, [high, apart, low]),
        (low, X.BottomIf, [low, high, apart]),
        (high, X.Opposite, [high, low, apart]),
        (high, X.Opposite, [low, apart, high]),
    ]:
        client.configure(window, {X.CWStackMode: mode})
        assert [child for child in client.tree(parent)[1] if child in (low, high, apart)] == order
    assert client.call(Op.TranslateCoordinates, "IIhh", apart, parent, -170, 5).unpack("Ihh", 8) == (high, 30, 5)


def test_bit_gravity_keeps_the_picture_and_exposes_only_the_rest(server):
    client = server.client()
    values = {X.CWBitGravity: X.SouthEastGravity, X.CWBackPixel: 9, X.CWEventMask: X.ExposureMask}
    window = client.create_window(10, 10, 40, 30, values, parent=client.create_window(0, 0, 200, 200))
    client.wait_event(X.Expose)
    picture = np.arange(1200).reshape(30, 40)
    client.put_pixels(window, client.create_gc(window), 0, 0, picture)
    client.events()
    client.configure(window, {X.CWWidth: 50})
    assert heard(client, "x", "y", "width", "height") == [(X.Expose, 0, 0, 10, 30)]
    assert (client.get_pixels(window, 0, 0, 50, 30) == np.pad(picture, [(0, 0), (10, 0)], constant_values=9)).all()


@pytest.mark.parametrize("inside_stays", [True, False], ids=["around the inside", "from the corner"])
def test_a_top_level_window_shows_the_whole_of_a_wider_border(server, inside_stays):
    client = server.client()
    window = client.create_window(50, 50, 40, 30, {X.CWBackPixel: 9, X.CWBorderPixel: 5})
    corner = 46 if inside_stays else 50
    client.configure(window, {X.CWX: corner, X.CWY: corner, X.CWBorderWidth: 4})
    expected = np.pad(np.full((30, 40), 9), 4, constant_values=5)
    wait_for(lambda: np.array_equal(client.get_pixels(client.root, corner, corner, 48, 38), expected), "the border")


def test_what_a_save_under_window_covered_comes_back_by_itself(server):
    client = server.client()
    window = client.create_window(0, 0, 40, 30, {X.CWBackPixel: 9, X.CWEventMask: X.ExposureMask})
    client.wait_event(X.Expose)
    picture = np.arange(1200).reshape(30, 40)
    client.put_pixels(window, client.create_gc(window), 0, 0, picture)
    menu = client.create_window(5, 5, 10, 10, {X.CWBackPixel: 1, X.CWSaveUnder: 1}, parent=window)
    assert client.get_pixels(window, 5, 5, 1, 1) == 1
    client.events()
    client.send(Op.UnmapWindow, "I", menu)
    assert (client.get_pixels(window, 0, 0, 40, 30) == picture).all()
    assert heard(client) == []


def test_a_manager_is_asked_instead(server, order):
    manager, client = server.client(order), server.client()
    manager.change_window(manager.root, {X.CWEventMask: X.SubstructureRedirectMask})
    manager.sync()
    client.change_window(client.root, {X.CWEventMask: X.SubstructureRedirectMask})
    assert [error.code for error in client.errors()] == [X.BadAccess]

    window = client.create_window(1, 2, 30, 40)
    client.configure(window, {X.CWY: -7, X.CWStackMode: X.Below})
    menu = client.create_window(0, 0, 5, 5, {X.CWOverrideRedirect: 1})
    client.send(Op.SendEvent, "IIBB2x7I", client.root, X.SubstructureRedirectMask, X.ClientMessage, 32, *range(7))
    states = [client.call(Op.GetWindowAttributes, "I", each).data[26] for each in (window, menu)]
    assert states == [X.IsUnmapped, X.IsViewable]
    *requests, message = manager.events()
    assert list(map(decode, requests)) == [
        (X.MapRequest, 0, client.root, window),
        (X.ConfigureRequest, X.Below, client.root, window, X.NONE, 1, -7, 30, 40, 0, X.CWY | X.CWStackMode),
    ]
    assert message.unpack("BB2x7I") == (0xA1, 32, *range(7))

    manager.change_window(menu, {X.CWEventMask: X.ResizeRedirectMask})
    manager.sync()
    client.configure(menu, {X.CWX: 3, X.CWWidth: 50})
    assert client.geometry(menu) == (3, 0, 5, 5, 0)
    assert heard(manager, "width", "height") == [(X.ResizeRequest, 50, 5)]


def test_a_killed_managers_save_set_keeps_its_place_on_the_screen(server):
    manager, client = server.client(), server.client()
    desk, window = client.create_window(40, 30, 300, 300), client.create_window(0, 0, 20, 20, border=3, mapped=False)
    client.sync()
    frame = manager.create_window(50, 40, 60, 60, parent=desk)
    manager.send(Op.ChangeSaveSet, "I", window, data=X.SetModeInsert)
    manager.send(Op.ReparentWindow, "IIhh", window, frame, 7, 7)
    manager.sync()
    client.send(Op.KillClient, "I", frame)
    assert client.tree(desk)[1] == [window]
    assert client.geometry(window) == (57, 47, 20, 20, 3)
    assert client.call(Op.GetWindowAttributes, "I", window).data[26] == X.IsViewable


def test_a_window_that_fails_to_be_made_is_never_heard_of(server):
    client = server.client()
    parent = client.create_window(0, 0, 10, 10, WATCH)
    client.create_window(0, 0, 5, 5, {X.CWCursor: 0xBAD}, parent, mapped=False)
    assert [error.code for error in client.errors()] == [X.BadCursor]
    assert (client.events(), client.tree(parent)[1]) == ([], [])


def test_the_saver_covers_the_screen_unlisted_until_it_is_reset(server):
    client, viewer = server.client(), server.viewer()
    window = client.create_window(0, 0, 50, 50, {X.CWBackPixel: 0xFF})
    viewer.wait_until(lambda screen: screen[9, 9] == 0xFF)
    children = client.tree(client.root)[1]
    client.change_window(client.root, {X.CWBackPixel: 0x808080})
    client.send(Op.SetScreenSaver, "hhBB2x", 5, -1, X.DontPreferBlanking, X.DefaultExposures)
    assert client.call(Op.GetScreenSaver).unpack("HHBB", 8) == (5, 600, 0, 1)
    client.send(Op.ForceScreenSaver, data=X.ScreenSaverActive)
    client.configure(window, {X.CWStackMode: X.Above})
    assert client.tree(client.root)[1] == children
    assert set(np.unique(viewer.screen())) in ({0x808080, client.black}, {0x808080, client.white})  # With its logo.
    client.send(Op.ForceScreenSaver, data=X.ScreenSaverReset)
    viewer.wait_until(lambda screen: (screen[:50, :50] == 0xFF).all())


def test_a_server_grab_holds_others_back_until_its_client_goes(server):
    grabber, other = server.client(), server.client()
    grabber.send(Op.GrabServer)
    grabber.sync()
    window = other.create_window(0, 0, 5, 5)
    for _ in range(20):
        assert window not in grabber.tree(grabber.root)[1]
    grabber.close()
    assert window in other.tree(other.root)[1]


def test_retained_windows_last_until_they_are_killed(server):
    leaver, client = server.client(), server.client()
    window = leaver.create_window(0, 0, 5, 5)
    leaver.send(Op.SetSelectionOwner, "III", window, 2, X.CurrentTime)
    leaver.send(Op.SetCloseDownMode, data=X.RetainTemporary)
    leaver.sync()
    leaver.close()
    wait_for(lambda: client.call(Op.GetSelectionOwner, "I", 2).unpack("I", 8) == (X.NONE,), "the client to leave")
    assert window in client.tree(client.root)[1]
    client.send(Op.KillClient, "I", X.AllTemporary)
    assert window not in client.tree(client.root)[1]
