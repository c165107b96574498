"""The built-in window manager standing aside for one that is a client, and taking over again."""

import pytest
from Xlib import X

from harness import Op, XError, wait_for
from harness.events import heard
from harness.session import GREEN, MANAGED, RED, Box, Session


def become_manager(server, more=0, order="<"):
    manager = server.client(order)
    manager.change_window(manager.root, {X.CWEventMask: X.SubstructureRedirectMask | more})
    manager.sync()
    return manager


def hand_over_and_back(session):
    root = session.client.root
    window = session.window(50, 60, 200, 100, border=3, values={X.CWBorderPixel: RED})
    manager = become_manager(session.server)
    assert (session.parent(window), session.client.geometry(window)) == (root, (50, 60, 200, 100, 3))
    session.wait_shown(RED, Box(50, 60, 206, 106))

    manager.send(Op.SetInputFocus, "II", window, X.CurrentTime, data=X.RevertToPointerRoot)
    manager.sync()
    session.leave_for_control_window()
    assert session.focus() not in (window, X.PointerRoot, X.NONE)

    manager.close()
    wait_for(lambda: session.parent(window) != root)
    session.wait_shown(RED, Box(54, 86, 200, 100))
    assert session.focus() == window


def test_clients_are_handed_over_and_back_in_every_generation(new_server):
    server = new_server(settings={"WinMgt": MANAGED}, hold=False).start()
    first = Session(server)
    hand_over_and_back(first)
    # The server resets only while its own manager is stopped.
    manager = become_manager(server)
    first.client.close()
    first.wait_shown(RED, None)
    manager.close()
    wait_for(lambda: "reset" in server.log.lower(), "the reset")
    hand_over_and_back(Session(server))


def probe_for_manager(server, order, kept):
    """What a toolkit does at start to learn whether a manager runs: it asks to redirect, then puts its mask back."""
    prober = server.client(order)
    prober.change_window(prober.root, {X.CWEventMask: kept | X.SubstructureRedirectMask})
    prober.sync()
    prober.change_window(prober.root, {X.CWEventMask: kept})
    prober.sync()
    return prober


def test_clients_that_only_probe_for_a_manager_leave_the_built_in_one_running(session, order):
    root = session.client.root
    window = session.window(50, 60, 200, 100)
    probers = [probe_for_manager(session.server, order, kept) for kept in (X.NoEventMask, X.PropertyChangeMask)]
    wait_for(lambda: session.parent(window) != root, "the frame again")
    session.wait_shown(RED, Box(54, 86, 200, 100))
    later = probers[1].create_window(300, 60, 100, 50, {X.CWBackPixel: GREEN})
    probers[1].sync()
    wait_for(lambda: session.parent(later) != root, "a frame for a window mapped later")
    session.wait_shown(GREEN, Box(304, 86, 100, 50))

    # A manager that keeps the mask while it changes the rest keeps the built-in one stopped.
    manager = become_manager(session.server, order=order)
    manager.change_window(root, {X.CWEventMask: X.SubstructureRedirectMask | X.PropertyChangeMask})
    manager.sync()
    session.settle()
    assert (session.parent(window), session.parent(later)) == (root, root)


def test_a_selection_that_fails_stops_nothing(session):
    window = session.window(50, 60, 200, 100)
    with pytest.raises(XError) as refusal:
        become_manager(session.server, more=1 << 30)
    assert refusal.value.code == X.BadValue
    assert session.parent(window) != session.client.root


def test_mode_0_refuses_another_manager(new_session):
    with pytest.raises(XError) as refusal:
        become_manager(new_session(ManageMode=0).server)
    assert refusal.value.code == X.BadAccess


def test_an_icon_window_is_given_back_at_the_hand_over(session):
    icon = session.window(0, 0, 50, 50, GREEN, mapped=False)
    window = session.window(50, 60, 200, 100, WM_HINTS=[8, 0, 0, 0, icon])
    session.click_box(window, "minimize")
    session.wait_shown(GREEN, session.icon(1))
    become_manager(session.server)
    assert (session.viewable(icon), session.box(icon)[2:]) == (False, (50, 50))
    session.wait_shown(GREEN, None)
    session.wait_shown(RED, Box(50, 60, 200, 100))


def test_an_input_only_window_hides_nothing(new_session):
    session = new_session(ManageMode=1)
    session.client.create_window(0, 0, 400, 400, kind=X.InputOnly)
    window = session.window(50, 60, 200, 100)
    session.client.fill(window, session.client.create_gc(window, {X.GCForeground: GREEN}), (0, 0, 200, 100))
    session.client.configure(window, {X.CWStackMode: X.Below})
    session.settle()
    session.wait_shown(GREEN, Box(50, 60, 200, 100))


def test_motion_over_other_programs_is_polled_for_a_client_manager(session):
    manager = become_manager(session.server, more=X.PointerMotionMask)
    session.viewer.move(*session.icon(0).middle)
    assert manager.wait_event(X.MotionNotify).unpack("hh", 20) == session.icon(0).middle


def test_alt_keys_that_windows_would_take_reach_a_client_manager_that_grabbed_them(session, order):
    window = session.window(50, 60, 200, 100, events=X.KeyPressMask | X.KeyReleaseMask)
    manager = become_manager(session.server, order=order)
    alt, tab, f4, f7 = 18, 9, 115, 118
    for key in (f4, f7):
        manager.send(Op.GrabKey, "IHBBB3x", manager.root, X.Mod1Mask, key, X.GrabModeAsync, X.GrabModeAsync, data=1)
    manager.send(Op.SetInputFocus, "II", window, X.CurrentTime, data=X.RevertToPointerRoot)
    manager.sync()

    def strokes(*keys):
        session.viewer.key("Alt_L", True)
        for key in keys:
            session.viewer.press(key)
        session.viewer.key("Alt_L", False)
        session.settle()
        return heard(manager, "detail", "state"), heard(session.client, "detail", "state")

    def pressed(*codes, state=X.Mod1Mask):
        return [event for code in codes for event in ((X.KeyPress, code, state), (X.KeyRelease, code, state))]

    alt_alone = [(X.KeyPress, alt, 0), (X.KeyRelease, alt, X.Mod1Mask)]
    assert strokes("F4", "F7") == (pressed(f4, f7), alt_alone)
    # While it holds the keyboard, as a switcher does, every key is its own.
    assert manager.call(Op.GrabKeyboard, "IIBB2x", manager.root, X.CurrentTime, 1, 1, data=0).detail == X.GrabSuccess
    assert strokes("Tab", "Tab") == ([alt_alone[0], *pressed(tab, tab), alt_alone[1]], [])


@pytest.mark.parametrize(
    "marks, command, asked",
    [
        ([], b"", (-28, 62)),
        (["_MOTIF_WM_INFO"], b"", (-23, 82)),
        (["_MOTIF_WM_INFO", "_MOTIF_DRAG_WINDOW"], b"", (-30, 82)),
        (["_SUN_WM_PROTOCOLS"], b"", (-24, 81)),
        (["_SUN_WM_PROTOCOLS", "_SUN_OLWM_NOFOCUS_WINDOW"], b"xterm\0-geometry\0-10-20\0", (-22, 88)),
    ],
)
def test_auto_drag_asks_the_manager_in_the_way_of_its_kind(session, marks, command, asked):
    manager = become_manager(session.server)
    # That mark is found on a child of the root.
    session.set_properties(session.client.root, **{mark: [0] for mark in marks if "OLWM" not in mark})
    session.window(0, 0, 1, 1, mapped=False, **{mark: [0] for mark in marks if "OLWM" in mark})
    window = session.window(0, 0, 200, 100, border=1, mapped=False, WM_COMMAND=command)
    frame = manager.create_window(-50, 60, 220, 130, {X.CWEventMask: X.SubstructureRedirectMask}, border=2)
    manager.send(Op.ChangeSaveSet, "I", window, data=X.SetModeInsert)
    manager.send(Op.ReparentWindow, "IIhh", window, frame, 4, 19)
    manager.send(Op.MapWindow, "I", window)
    manager.sync()
    session.viewer.move(0, 120)
    request = manager.wait_event(X.ConfigureRequest)
    assert request.unpack("II4xhh6xH", 4) == (frame, window, *asked, X.CWX | X.CWY)
    assert session.client.geometry(frame)[:2] == (-50, 60)
