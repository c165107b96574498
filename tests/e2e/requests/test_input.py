"""Crossing, focus, grabs and freezing, driven from the keyboard and mouse."""

import time

import pytest
from Xlib import XK, X, Xatom

from harness import Op, wait_for
from harness.events import decode, heard

BUTTONS = X.ButtonPressMask | X.ButtonReleaseMask
KEYS = X.KeyPressMask | X.KeyReleaseMask
SYNC, ASYNC = X.GrabModeSync, X.GrabModeAsync

# Places on the screen: the windows nest as top(left(inner), right).
IN_TOP, IN_LEFT, IN_INNER, IN_RIGHT = (105, 105), (115, 115), (140, 140), (250, 150)


class Desk:
    """Four windows of one client, in a top-level window that has the keyboard."""

    def __init__(self, server, order="<"):
        self.client, self.viewer, self._clock = server.client(order), server.viewer(), server.client()
        create = self.client.create_window
        self.top = create(100, 100, 200, 100)
        self.left, self.right = (create(x, 10, 80, 80, parent=self.top) for x in (10, 110))
        self.inner = create(20, 20, 40, 40, parent=self.left)
        self.client.send(Op.SetInputFocus, "II", self.top, X.CurrentTime)
        self.client.sync()
        self.move(*IN_TOP)
        self.a, self.b, self.shift = map(server.xlib().keysym_to_keycode, (XK.XK_a, XK.XK_b, XK.XK_Shift_L))

    def select(self, mask, *windows):
        for window in windows or (self.top, self.left, self.inner, self.right):
            self.client.change_window(window, {X.CWEventMask: mask})
        self.client.sync()

    def settle(self):
        """Waits until the server has seen all input so far, frozen or not."""
        self.viewer.screen()
        self._clock.sync()
        self._clock.sync()

    def move(self, x, y):
        self.viewer.move(x, y)
        self.settle()

    def click(self, place, number=1):
        self.viewer.click(*place, number)
        self.settle()

    def press(self, *keys):
        self.viewer.press(*keys)
        self.settle()

    def focus(self, window, revert=X.RevertToNone):
        self.client.send(Op.SetInputFocus, "II", window, X.CurrentTime, data=revert)
        return heard(self.client, "event", "detail")


@pytest.fixture
def desk(server):
    return Desk(server)


def grab_pointer(client, window, confine=X.NONE, time=X.CurrentTime):
    return client.call(Op.GrabPointer, "IHBBIII", window, BUTTONS, ASYNC, ASYNC, confine, X.NONE, time).detail


def grab_keyboard(client, window, modes=(ASYNC, ASYNC)):
    return client.call(Op.GrabKeyboard, "IIBB2x", window, X.CurrentTime, *modes).detail


def grab_button(client, window, modifiers=X.AnyModifier, mode=ASYNC, confine=X.NONE):
    client.send(Op.GrabButton, "IHBBIIBxH", window, X.PointerMotionMask, mode, ASYNC, confine, X.NONE, 1, modifiers)
    return [error.code for error in client.errors()]


def allow(client, mode):
    client.send(Op.AllowEvents, "I", X.CurrentTime, data=mode)
    client.sync()


def test_crossings_name_every_window_on_the_way_and_the_motion_follows_them(desk):
    top, left, inner, right = desk.top, desk.left, desk.inner, desk.right
    desk.select(X.EnterWindowMask | X.LeaveWindowMask | X.PointerMotionMask)
    leave, enter = X.LeaveNotify, X.EnterNotify
    for place, expected in [
        (IN_INNER, [(leave, top, X.NotifyInferior, 0), (enter, left, X.NotifyVirtual, inner), (enter, inner, 0, 0)]),
        ((141, 141), []),
        (IN_RIGHT, [(leave, inner, 3, 0), (leave, left, X.NotifyNonlinearVirtual, inner), (enter, right, 3, 0)]),
        (IN_TOP, [(leave, right, X.NotifyAncestor, 0), (enter, top, X.NotifyInferior, 0)]),
    ]:
        desk.move(*place)
        under = expected[-1][1] if expected else inner
        assert heard(desk.client, "event", "detail", "child") == [*expected, (X.MotionNotify, under, 0, 0)]
    desk.client.configure(right, {X.CWX: 0, X.CWY: 0})
    assert heard(desk.client, "event", "x", "y") == [(leave, top, 5, 5), (enter, right, 5, 5)]


def test_focus_events_name_every_window_on_the_way(server, order):
    desk = Desk(server, order)
    top, left, inner, right, root = desk.top, desk.left, desk.inner, desk.right, desk.client.root
    desk.move(*IN_INNER)
    desk.select(X.FocusChangeMask, root, top, left, inner, right)

    def out(detail, *windows):
        return [(X.FocusOut, window, detail) for window in windows]

    def into(detail, *windows):
        return [(X.FocusIn, window, detail) for window in windows]

    pointer, across, between = X.NotifyPointer, X.NotifyNonlinear, X.NotifyNonlinearVirtual
    assert desk.focus(right) == out(pointer, inner, left) + out(X.NotifyInferior, top) + into(X.NotifyAncestor, right)
    assert desk.focus(left) == out(across, right) + into(across, left) + into(pointer, inner)
    assert desk.focus(X.PointerRoot) == (out(pointer, inner) + out(across, left) + out(between, top, root)) + into(
        X.NotifyPointerRoot, root
    ) + into(pointer, root, top, left, inner)
    # Between PointerRoot and None the whole way from the root to the pointer's window is told.
    assert desk.focus(X.NONE) == out(pointer, inner, left, top, root) + out(X.NotifyPointerRoot, root) + into(
        X.NotifyDetailNone, root
    )
    assert desk.focus(X.PointerRoot) == out(X.NotifyDetailNone, root) + into(X.NotifyPointerRoot, root) + into(
        pointer, root, top, left, inner
    )
    assert desk.focus(inner, X.RevertToParent) == (
        out(pointer, inner, left, top, root) + out(X.NotifyPointerRoot, root)
    ) + into(between, root, top, left) + into(across, inner)
    desk.client.send(Op.UnmapWindow, "I", left)
    assert heard(desk.client, "event", "detail") == (
        out(X.NotifyAncestor, inner) + out(X.NotifyVirtual, left) + into(X.NotifyInferior, top)
    )
    assert desk.client.call(Op.GetInputFocus).unpack("xB6xI") == (X.RevertToNone, top)


def test_a_held_letter_repeats_as_release_and_press_and_a_modifier_does_not(server, order):
    desk = Desk(server, order)
    desk.move(*IN_INNER)
    desk.select(KEYS, desk.top)
    for key in ("Shift_L", "Shift_L", "A", "A"):
        desk.viewer.key(key, True)
    desk.settle()
    events = list(map(decode, desk.client.events()))
    assert [(event.type, event.detail, event.state) for event in events] == [
        (X.KeyPress, desk.shift, 0),
        *((kind, desk.a, X.ShiftMask) for kind in (X.KeyPress, X.KeyRelease, X.KeyPress)),
    ]
    assert events[1][3:10] == (desk.client.root, desk.top, desk.left, 140, 140, 40, 40)

    held = (1 << desk.shift | 1 << desk.a).to_bytes(32, "little")
    assert desk.client.call(Op.QueryKeymap).data[8:] == held
    assert desk.client.call(Op.SetModifierMapping).detail == X.MappingBusy
    desk.select(X.KeymapStateMask, desk.right)
    desk.move(*IN_RIGHT)
    assert desk.client.wait_event(X.KeymapNotify).data[1:] == held[1:]


def test_held_buttons_never_show_as_keys(desk):
    desk.select(X.EnterWindowMask | X.KeymapStateMask, desk.right)
    for number in (1, 2, 3):
        desk.viewer.button(number, True)
    desk.move(*IN_RIGHT)
    assert not any(desk.client.wait_event(X.KeymapNotify).data[1:])
    assert not any(desk.client.call(Op.QueryKeymap).data[8:])
    for number in (1, 2, 3):
        desk.viewer.button(number, False)

def test_a_press_holds_the_pointer_until_its_release(desk):
    assert desk.client.call(Op.SetPointerMapping, "3B", 3, 2, 1, data=3).detail == X.MappingSuccess
    desk.select(BUTTONS | X.Button3MotionMask, desk.left, desk.right)
    desk.client.events()
    desk.move(*IN_INNER)
    desk.viewer.button(1, True)
    desk.move(500, 400)
    desk.move(501, 400)
    desk.viewer.button(1, False)
    desk.click(IN_RIGHT, 2)
    assert heard(desk.client, "event", "detail", "state", "root_x") == [
        (X.ButtonPress, desk.left, 3, 0, 140),
        (X.MotionNotify, desk.left, 0, X.Button3Mask, 500),
        (X.MotionNotify, desk.left, 0, X.Button3Mask, 501),
        (X.ButtonRelease, desk.left, 3, X.Button3Mask, 501),
        (X.ButtonPress, desk.right, 2, 0, 250),
        (X.ButtonRelease, desk.right, 2, X.Button2Mask, 250),
    ]


@pytest.mark.parametrize("grab", ["implicit", "active"])
def test_under_a_grab_every_step_of_a_drag_is_a_motion(server, order, grab):
    desk = Desk(server, order)
    if grab == "implicit":
        desk.select(BUTTONS | X.ButtonMotionMask, desk.top)
        desk.viewer.button(1, True)
    else:
        masks = X.PointerMotionMask, ASYNC, ASYNC, X.NONE, X.NONE, X.CurrentTime
        assert desk.client.call(Op.GrabPointer, "IHBBIII", desk.top, *masks).detail == X.GrabSuccess
    # Into a child, within it, across to another and out of the grab window.
    for place in (IN_INNER, (141, 141), IN_RIGHT, (500, 400)):
        desk.move(*place)
    motions = [event[1:] for event in heard(desk.client, "event", "root_x", "x") if event[0] == X.MotionNotify]
    assert motions == [(desk.top, 140, 40), (desk.top, 141, 41), (desk.top, 250, 150), (desk.top, 500, 400)]


def test_a_warp_is_one_motion_even_into_another_window(server, order):
    desk = Desk(server, order)
    desk.select(X.PointerMotionMask)
    for window, offset, expected in [(desk.top, (20, 5), (120, 20)), (desk.inner, (5, 5), (135, 5))]:
        desk.client.send(Op.WarpPointer, "II8xhh", X.NONE, window, *offset)
        desk.settle()
        assert heard(desk.client, "event", "root_x", "x") == [(X.MotionNotify, window, *expected)]


def test_a_focus_change_stamped_before_the_last_one_has_no_effect(server, order):
    desk = Desk(server, order)
    client = desk.client
    client.change_window(desk.top, {X.CWEventMask: X.PropertyChangeMask})
    client.set_property(desk.top, client.intern("STAMP"), Xatom.STRING, b"")
    stale = decode(client.wait_event(X.PropertyNotify)).time
    # Time must pass on the server's clock, so that a change stamped now comes well after the stale time.
    time.sleep(0.05)
    for window, stamp in [(desk.left, X.CurrentTime), (desk.right, stale), (desk.inner, stale + 10)]:
        client.send(Op.SetInputFocus, "II", window, stamp)
    assert client.call(Op.GetInputFocus).unpack("I", 8) == (desk.left,)


def test_one_motion_hint_is_sent_until_the_pointer_is_queried(desk):
    desk.select(X.PointerMotionMask | X.PointerMotionHintMask, desk.top)
    for x in (106, 108):
        desk.move(x, 105)
        desk.move(x + 1, 105)
        assert heard(desk.client, "detail", "root_x") == [(X.MotionNotify, X.NotifyHint, x)]
        assert desk.client.call(Op.QueryPointer, "I", desk.left).unpack("4h", 16) == (x + 1, 105, x - 109, -5)


def test_a_synchronous_grab_freezes_and_a_replay_hands_the_press_on(server, desk):
    manager = server.client(">")
    assert grab_button(manager, desk.top, mode=SYNC) == []
    assert grab_button(desk.client, desk.top, modifiers=X.ShiftMask) == [X.BadAccess]
    desk.move(*IN_INNER)
    desk.select(BUTTONS | X.PointerMotionMask, desk.inner)
    desk.viewer.button(1, True)
    for x in (141, 142, 143):
        desk.move(x, 140)
    desk.viewer.button(1, False)
    desk.settle()
    assert heard(manager, "event", "child") == [(X.ButtonPress, desk.top, desk.left)]
    assert heard(desk.client) == []

    def pointer(client):
        return client.call(Op.QueryPointer, "I", desk.top).unpack("hh", 16)

    # Where the last event delivered had it, not where the hand has taken it since.
    assert pointer(manager) == pointer(desk.client) == IN_INNER
    allow(manager, X.ReplayPointer)
    assert heard(desk.client, "root_x") == [(X.ButtonPress, 140), (X.MotionNotify, 143), (X.ButtonRelease, 143)]
    assert heard(manager) == []
    assert pointer(manager) == (143, 140)


def test_both_devices_step_together_one_event_at_a_time(desk):
    client = desk.client
    assert grab_pointer(client, desk.left) == grab_keyboard(client, desk.right, (SYNC, SYNC)) == X.GrabSuccess
    desk.press("a")
    desk.click(IN_TOP)
    assert heard(client) == []
    for kind, window in [(X.KeyPress, desk.right), (X.KeyRelease, desk.right), (X.ButtonPress, desk.left)]:
        allow(client, X.SyncBoth)
        assert heard(client, "event") == [(kind, window)]
    allow(client, X.AsyncBoth)
    desk.press("a")
    assert heard(client) == [(X.ButtonRelease,), (X.KeyPress,), (X.KeyRelease,)]


def test_a_grab_is_refused_with_the_reason(server, desk):
    client, rival = desk.client, server.client()
    hidden = client.create_window(0, 0, 5, 5, mapped=False)
    assert grab_pointer(client, desk.top, confine=hidden) == X.GrabNotViewable
    assert grab_keyboard(client, desk.top, (SYNC, ASYNC)) == X.GrabSuccess
    assert (grab_keyboard(rival, desk.top), grab_pointer(rival, desk.top)) == (X.AlreadyGrabbed, X.GrabFrozen)
    client.send(Op.UngrabKeyboard, "I", X.CurrentTime)
    assert grab_pointer(client, desk.top, time=1) == X.GrabInvalidTime
    assert grab_pointer(rival, desk.top) == X.GrabSuccess


def test_an_ungrab_cuts_one_combination_out_of_a_wildcard(server, desk):
    grabber = server.client()
    grabber.send(Op.GrabKey, "IHBBB3x", desk.top, X.AnyModifier, X.AnyKey, ASYNC, ASYNC)
    grabber.send(Op.UngrabKey, "IH2x", desk.top, X.AnyModifier, data=desk.shift)
    grabber.send(Op.UngrabKey, "IH2x", desk.top, X.ShiftMask, data=desk.a)
    grabber.sync()
    desk.select(X.KeyPressMask, desk.top)
    desk.viewer.button(3, True)  # The button's bit in the state is no modifier.
    for keys in (["a"], ["Shift_L", "A"], ["Shift_L", "B"]):
        desk.press(*keys)
    assert [key for kind, key in heard(grabber, "detail") if kind == X.KeyPress] == [desk.a, desk.b]
    assert [key for _, key in heard(desk.client, "detail")] == [desk.shift, desk.a, desk.shift]


def test_a_grab_confines_the_pointer_until_its_client_closes(server, desk):
    grabber = server.client()

    def pointer():
        return desk.client.call(Op.QueryPointer, "I", desk.top).unpack("hh", 16)

    desk.select(BUTTONS, desk.inner)
    assert grab_pointer(grabber, desk.top, confine=desk.right) == X.GrabSuccess
    assert pointer() == (210, 110)
    grabber.send(Op.WarpPointer, "II8xhh", X.NONE, desk.top, 500, 50)
    grabber.sync()
    assert pointer() == (289, 150)
    grabber.close()
    wait_for(lambda: grab_pointer(desk.client, desk.top) == X.GrabSuccess, "the grab to end")
    desk.client.send(Op.UngrabPointer, "I", X.CurrentTime)
    desk.client.sync()
    desk.click(IN_INNER)
    assert heard(desk.client, "event") == [(X.ButtonPress, desk.inner), (X.ButtonRelease, desk.inner)]


def test_a_passive_grab_whose_confining_window_or_client_is_gone_does_not_fire(server, desk):
    grabber, leaver = server.client(), server.client()
    assert grab_button(grabber, desk.top, confine=desk.right) == []
    pixmap = leaver.create_pixmap(1, 1)
    leaver.send(Op.SetCloseDownMode, data=X.RetainPermanent)
    assert grab_button(leaver, leaver.root, mode=SYNC) == []
    desk.client.send(Op.KillClient, "I", pixmap)
    desk.client.send(Op.DestroyWindow, "I", desk.right)
    desk.select(X.ButtonPressMask, desk.top)
    desk.click(IN_TOP)
    assert (heard(desk.client), heard(grabber)) == ([(X.ButtonPress,)], [])


def test_a_warp_under_a_synchronous_grab_waits_with_the_pointer_until_the_ungrab(server, order):
    desk = Desk(server, order)
    client = desk.client
    grabbing = client.create_window(400, 300, 100, 100)
    client.sync()
    pointer = X.PointerMotionMask | X.EnterWindowMask | X.LeaveWindowMask
    desk.select(pointer, desk.top, grabbing)
    masks = pointer, SYNC, ASYNC, X.NONE, X.NONE, X.CurrentTime
    assert client.call(Op.GrabPointer, "IHBBIII", grabbing, *masks).detail == X.GrabSuccess
    desk.settle()
    heard(client)
    client.send(Op.WarpPointer, "II8xhh", X.NONE, grabbing, 20, 5)
    desk.settle()
    assert heard(client) == []
    client.send(Op.UngrabPointer, "I", X.CurrentTime)
    desk.settle()
    # The ungrab's own crossings, then the warp's, then its one motion.
    ungrab = [(X.LeaveNotify, grabbing, 105), (X.EnterNotify, desk.top, 105)]
    warp = [(X.LeaveNotify, desk.top, 420), (X.EnterNotify, grabbing, 420), (X.MotionNotify, grabbing, 420)]
    assert heard(client, "event", "root_x") == ungrab + warp
