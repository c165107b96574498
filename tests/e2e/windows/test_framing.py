"""What the built-in window manager makes of a client's requests and hints."""

import pytest
from Xlib import X, Xatom

from harness import Op
from harness.session import BLUE, GREEN, ICONIC, NORMAL, RED, Box, extent

# Where a client lies in its frame, and by how much the frame is larger.
THICK_OFFSET, THICK_EXTRA = (4, 26), (8, 30)
THIN_OFFSET, THIN_EXTRA = (1, 23), (2, 24)

STARTS_ICONIC = [2, 0, ICONIC]
MODAL = [4, 0, 0, 2]


def hears_clicks(session, window):
    session.client.change_window(window, {X.CWEventMask: X.ButtonPressMask})
    session.settle()
    session.viewer.click(*session.box(window).middle)
    return bool(session.events(X.ButtonPress))


def test_a_mapped_window_is_framed_and_focused(session):
    window = session.window(50, 60, 200, 100, border=3)
    assert session.frame(window) == (50, 60, 208, 130)
    assert session.client.geometry(window) == (*THICK_OFFSET, 200, 100, 0)
    assert (session.state(window), session.focus()) == ([NORMAL, X.NONE], window)
    session.wait_shown(RED, Box(54, 86, 200, 100))
    assert session.client.get_property(session.client.root, Xatom.WM_ICON_SIZE) == [32, 32, 32, 32, 1, 1]


def configure_notifies(client, window):
    """(sent, x, y, width, height) of each ConfigureNotify about the window since the last call."""
    events = [event for event in client.events() if event.type == X.ConfigureNotify]
    return [(event.sent, *event.unpack("hh3H", 16)[:4]) for event in events if event.unpack("I", 8)[0] == window]


def test_real_configure_notifies_tell_the_place_in_the_parent_and_sent_ones_that_on_the_screen(session):
    """The frame's moves reach the client only as events marked as sent, the way a window manager of its own sends
    them; one that another client selected on the frame never sees them. A request that changes nothing is answered
    all the same, since a client may wait for the answer."""
    us_position_north_west = [1 | 512] + [0] * 16 + [X.NorthWestGravity]
    window = session.window(100, 100, 200, 100, events=X.StructureNotifyMask, WM_NORMAL_HINTS=us_position_north_west)
    watcher = session.server.client()
    watcher.change_window(session.parent(window), {X.CWEventMask: X.SubstructureNotifyMask})
    watcher.sync()
    steps = [
        lambda: None,
        lambda: session.client.configure(window, {X.CWX: 300, X.CWY: 250}),
        lambda: session.client.configure(window, {X.CWWidth: 250, X.CWHeight: 120}),
        lambda: session.client.configure(window, {X.CWX: 300, X.CWY: 250, X.CWWidth: 250, X.CWHeight: 120}),
        lambda: session.client.configure(window, {X.CWBorderWidth: 0, X.CWStackMode: X.Above}),
        lambda: session.drag_by(session.caption(window), -40, 30),
    ]
    heard_in_frame = []
    for step in steps:
        step()
        session.settle()
        events = configure_notifies(session.client, window)
        real = [event[1:3] for event in events if not event[0]]
        sent = [event[1:] for event in events if event[0]]
        assert real == [THICK_OFFSET] * len(real) == [session.client.geometry(window)[:2]] * len(real), events
        assert sent and sent[-1] == session.box(window), events
        heard_in_frame += configure_notifies(watcher, window)
    assert heard_in_frame == [(False, *THICK_OFFSET, 250, 120)]


def test_a_window_at_the_origin_is_placed_by_the_desktop(session):
    window = session.window(0, 0, 200, 100)
    assert session.frame(window)[:2] == (27, 27)
    session.wait_shown(RED, session.box(window))


def test_an_override_redirect_window_is_left_alone(session):
    window = session.window(50, 60, 200, 100, values={X.CWOverrideRedirect: True})
    assert (session.parent(window), session.state(window)) == (session.client.root, None)
    session.wait_shown(RED, Box(50, 60, 200, 100))


def test_hints_choose_the_frame_and_bad_ones_are_ignored(session):
    thick, thin = (THICK_OFFSET, THICK_EXTRA), (THIN_OFFSET, THIN_EXTRA)
    cases = [
        ({"_MOTIF_WM_HINTS": [1, 1 | 2, 0, 0]}, thin),
        ({"_MOTIF_WM_HINTS": [2, 0, 2 | 32, 0]}, thin),
        ({"_MOTIF_WM_HINTS": [2, 0, 2, 0]}, thick),
        ({"_MOTIF_WM_HINTS": [2, 0, 0, 0]}, thick),
        ({"_MOTIF_WM_HINTS": MODAL}, thick),
        ({"_MOTIF_WM_HINTS": [7]}, thick),
        ({"_MOTIF_WM_HINTS": b"\1\0\0\0\3\0\0\0"}, thick),
        ({"WM_HINTS": [2], "WM_NORMAL_HINTS": [0x170], "WM_TRANSIENT_FOR": [], "WM_PROTOCOLS": b"abc"}, thick),
        ({"WM_HINTS": [8, 0, 0, 0, session.client.root], "WM_TRANSIENT_FOR": [session.client.root]}, thick),
        ({"WM_HINTS": [8, 0, 0, 0, "self"], "WM_TRANSIENT_FOR": ["self"]}, thick),
    ]
    for hints, (offset, extra) in cases:
        window = session.window(50, 60, 200, 100, mapped=False)
        for name, value in hints.items():
            session.set_properties(window, **{name: type(value)(window if item == "self" else item for item in value)})
        session.client.send(Op.MapWindow, "I", window)
        assert session.frame(window) == (50, 60, 200 + extra[0], 100 + extra[1]), hints
        session.wait_shown(RED, Box(50 + offset[0], 60 + offset[1], 200, 100))
        assert hears_clicks(session, window), hints
        # Nor is the desktop shut out, by a dialog of the root or of itself.
        assert hears_clicks(session, session.client.root), hints
        frame = session.parent(window)
        session.client.send(Op.DestroyWindow, "I", window)
        assert frame not in session.client.tree(session.client.root)[1]
        session.wait_shown(RED, None)


@pytest.mark.parametrize("modal", [False, True], ids=["transient", "modal"])
def test_a_modal_dialog_shuts_others_out_while_it_shows_and_a_transient_does_not(session, modal):
    owner, bystander = session.window(50, 60, 200, 100), session.window(300, 60, 200, 100)
    hints = {"_MOTIF_WM_HINTS": MODAL} if modal else {"WM_TRANSIENT_FOR": [owner]}
    dialog = session.window(50, 300, 200, 100, **hints)
    for request, shown in [(Op.UnmapWindow, False), (Op.MapWindow, True), (Op.DestroyWindow, False)]:
        session.client.send(request, "I", dialog)
        assert hears_clicks(session, owner) != (shown and modal)
        assert hears_clicks(session, bystander) != (shown and modal)

    dialog = session.window(50, 300, 200, 100, WM_HINTS=STARTS_ICONIC, **hints)
    session.client.send(Op.DestroyWindow, "I", dialog)
    assert hears_clicks(session, owner)


def test_the_owner_of_a_transient_is_entered_and_raised(session):
    events = X.EnterWindowMask | X.LeaveWindowMask
    owner = session.window(50, 60, 200, 100, events=events)
    session.window(50, 300, 200, 100, BLUE, WM_TRANSIENT_FOR=[owner])
    cover = session.window(150, 40, 200, 100, GREEN)
    session.viewer.move(60, 140)
    assert [event.unpack("I", 12)[0] for event in session.events(X.EnterNotify)] == [owner]
    session.viewer.click(*session.caption(owner))
    session.settle()
    frames = session.client.tree(session.client.root)[1]
    assert frames.index(session.parent(owner)) > frames.index(session.parent(cover))
    session.wait_shown(RED, session.box(owner))


def test_the_pointer_is_named_in_the_windows_under_it_even_where_a_dialog_shuts_them_out(session):
    bystander = session.window(300, 60, 200, 100)
    dialog = session.window(50, 300, 200, 100, BLUE, _MOTIF_WM_HINTS=MODAL)
    root = session.client.root
    for point, window, child in [
        ((700, 500), root, X.NONE),
        (session.box(bystander).middle, root, session.parent(bystander)),
        (session.box(bystander).middle, session.parent(bystander), bystander),
        (session.box(dialog).middle, root, session.parent(dialog)),
        ((700, 500), root, X.NONE),
    ]:
        session.viewer.move(*point)
        session.settle()
        inside = session.box(window)
        reply = session.client.call(Op.QueryPointer, "I", window)
        assert reply.unpack("I4h", 12) == (child, *point, point[0] - inside.x, point[1] - inside.y)


def test_the_focus_returns_to_the_owner_of_a_dialog(session):
    session.window(300, 60, 200, 100)
    owner = session.window(50, 60, 200, 100)
    dialog = session.window(50, 300, 200, 100, WM_TRANSIENT_FOR=[owner])
    session.client.send(Op.DestroyWindow, "I", dialog)
    assert session.focus() == owner


def test_an_iconic_client_opens_by_mapping_itself(session):
    window = session.window(50, 60, 200, 100, WM_HINTS=STARTS_ICONIC)
    assert (session.state(window), session.viewable(window)) == ([ICONIC, X.NONE], False)
    session.client.send(Op.MapWindow, "I", window)
    assert (session.state(window), session.focus()) == ([NORMAL, X.NONE], window)
    session.wait_shown(RED, Box(54, 86, 200, 100))


def test_configure_requests_move_size_and_stack_the_frame(session):
    window = session.window(50, 60, 200, 100)
    steps = [
        ({X.CWX: 100}, (104, 86, 200, 100)),
        ({X.CWY: 120}, (104, 146, 200, 100)),
        ({X.CWWidth: 150, X.CWBorderWidth: 5}, (104, 146, 150, 100)),
        ({X.CWX: 30, X.CWY: 40, X.CWWidth: 300, X.CWHeight: 200}, (34, 66, 300, 200)),
    ]
    for values, box in steps:
        session.client.configure(window, values)
        assert session.box(window) == box
        session.wait_shown(RED, Box(*box))

    cover = session.window(100, 100, 50, 50, GREEN)
    for mode, shown in [(X.Opposite, True), (X.Below, False), (X.Above, True)]:
        session.client.configure(cover, {X.CWStackMode: mode})
        session.settle()
        session.wait_shown(GREEN, session.box(cover) if shown else None)


def test_a_window_moved_to_where_it_says_it_is_stays_there(session):
    """A client takes its place to be the corner of its top-level window, as it gave it when it mapped. Moving there
    again changes nothing, and a move elsewhere lands it as a map there would have."""
    owner = session.window(550, 400, 100, 100, BLUE)
    kinds = [
        ({}, THICK_OFFSET),
        ({"_MOTIF_WM_HINTS": [1, 1 | 2, 0, 0]}, THIN_OFFSET),
        ({"WM_TRANSIENT_FOR": [owner]}, THICK_OFFSET),
    ]
    for hints, (dx, dy) in kinds:
        window = session.window(100, 100, 200, 100, border=2, **hints)
        assert session.box(window)[:2] == (100 + dx, 100 + dy), hints
        for _ in range(3):
            told = session.client.geometry(session.parent(window))[:2]
            session.client.configure(window, {X.CWX: told[0], X.CWY: told[1]})
            assert session.box(window)[:2] == (100 + dx, 100 + dy), hints
        moves = [({X.CWX: 300, X.CWY: 250}, (300, 250)), ({X.CWX: 20}, (20, 250)), ({X.CWY: 40}, (20, 40))]
        for values, corner in moves:
            session.client.configure(window, values)
            assert session.frame(window)[:2] == corner, (hints, values)
            assert session.box(window)[:2] == (corner[0] + dx, corner[1] + dy), (hints, values)
        session.wait_shown(RED, session.box(window))
        session.client.send(Op.DestroyWindow, "I", window)


def test_uncovering_a_window_exposes_only_what_was_hidden(session):
    window = session.window(50, 60, 200, 100, events=X.ExposureMask | X.EnterWindowMask | X.LeaveWindowMask)
    session.viewer.move(70, 100)
    cover = session.window(200, 150, 100, 100, BLUE)
    session.events()
    session.client.send(Op.UnmapWindow, "I", cover)
    session.wait_shown(RED, session.box(window))
    events = session.events(X.Expose, X.EnterNotify, X.LeaveNotify)
    assert [(event.type, event.unpack("4H", 8)) for event in events] == [(X.Expose, (146, 64, 54, 36))]


def test_a_closed_menu_of_the_desktop_exposes_what_it_hid(session):
    window = session.window(10, 200, 400, 300, events=X.ExposureMask)
    box = session.box(window)
    session.events()
    session.viewer.click(*session.icon(0).middle)
    session.viewer.wait_until(lambda screen: (box.of(screen) != RED).any())
    hidden = extent(box.of(session.viewer.screen()) != RED)
    session.viewer.press("Escape")
    session.wait_shown(RED, box)
    assert [event.unpack("4H", 8) for event in session.events(X.Expose)] == [hidden]
