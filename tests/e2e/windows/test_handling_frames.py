"""Moving, sizing, minimizing, restoring and closing frames with the mouse."""

import pytest
from Xlib import X

from harness import Op, wait_for
from harness.session import BLUE, GREEN, ICONIC, NORMAL, RED, Box

ICON_PIXMAP_HINT, ICON_WINDOW_HINT = 4, 8
ICON_PAPER = 0xF0FBFF


def size_hints(minimum=None, maximum=None, increment=None, base=None):
    items = [0] * 18
    for flag, index, pair in [(16, 5, minimum), (32, 7, maximum), (64, 9, increment), (256, 15, base)]:
        if pair:
            items[0] |= flag
            items[index : index + 2] = pair
    return items


def minimize(session, window):
    session.click_box(window, "minimize")
    session.settle()


def test_dragging_the_caption_tells_the_client_its_place_on_the_screen(session):
    window = session.window(50, 60, 200, 100, events=X.StructureNotifyMask)
    session.events()
    session.drag_by(session.caption(window), 120, 70)
    (event,) = session.events(X.ConfigureNotify)
    assert event.unpack("IIhhHHH", 8) == (window, session.parent(window), 174, 156, 200, 100, 0)
    session.wait_shown(RED, Box(174, 156, 200, 100))


def test_sizing_keeps_to_the_hints(session):
    cases = [
        ({}, (37, 23), (237, 123)),
        ({"base": (10, 10), "increment": (8, 16)}, (37, 23), (234, 122)),
        ({"base": (10, 10), "increment": (0, 0)}, (37, 23), (237, 123)),
        ({"minimum": (150, 80)}, (-100, -60), (150, 80)),
        ({"maximum": (220, 110)}, (100, 60), (220, 110)),
        ({"maximum": (32767, 0x7FFFFFFF)}, (100, 60), (300, 160)),
    ]
    for hints, pull, size in cases:
        window = session.window(50, 60, 200, 100, WM_NORMAL_HINTS=size_hints(**hints))
        frame = session.frame(window)
        session.drag_by((frame.right - 2, frame.bottom - 2), *pull)
        assert session.box(window) == (54, 86, *size), hints
        session.wait_shown(RED, session.box(window))
        session.client.send(Op.DestroyWindow, "I", window)


def test_maximizing_and_restoring(session):
    window = session.window(50, 60, 200, 100)
    for frame in [(-4, -4, 808, 608), (50, 60, 208, 130)]:
        session.click_box(window, "maximize")
        session.settle()
        assert session.frame(window) == frame
        session.wait_shown(RED, session.box(window))


@pytest.mark.parametrize("key, box", [("r", Box(54, 86, 200, 100)), ("x", Box(0, 22, 800, 578))], ids=["r", "x"])
def test_a_minimized_client_is_unmapped_until_its_icon_is_opened(session, key, box):
    other, window = session.window(300, 60, 200, 100, BLUE), session.window(50, 60, 200, 100)
    minimize(session, window)
    assert (session.state(window)[0], session.viewable(window), session.focus()) == (ICONIC, False, other)
    session.wait_shown(RED, None)
    session.choose_on_icon(1, key)
    assert (session.state(window)[0], session.box(window), session.focus()) == (NORMAL, box, window)
    session.wait_shown(RED, box)


def test_an_icon_pixmap_is_stretched_over_the_icon(session):
    client = session.client
    pixmap = client.create_pixmap(2, 2, depth=1)
    client.put_pixels(pixmap, client.create_gc(pixmap), 0, 0, [[0, 1], [1, 1]], depth=1)
    minimize(session, session.window(50, 60, 200, 100, WM_HINTS=[ICON_PIXMAP_HINT, 0, 0, pixmap]))
    icon = session.icon(1)
    session.wait_shown(ICON_PAPER, Box(icon.x + 1, icon.y + 1, 17, 17))


def test_an_icon_window_lives_in_the_icon_and_is_given_back(session):
    icon = session.window(0, 0, 50, 50, GREEN, events=X.ExposureMask, mapped=False)
    window = session.window(50, 60, 200, 100, WM_HINTS=[ICON_WINDOW_HINT, 0, 0, 0, icon])
    minimize(session, window)
    session.wait_shown(GREEN, session.icon(1))
    assert (session.state(window), session.box(icon)) == ([ICONIC, icon], session.icon(1))
    assert session.events(X.Expose)

    session.drag_by(session.icon(1).middle, 200, -100)
    moved = session.box(icon)
    assert moved == (session.icon(1).x + 200, session.icon(1).y - 100, 36, 36)
    session.client.fill(icon, session.client.create_gc(icon, {X.GCForeground: BLUE}), (0, 0, 10, 10))
    session.wait_shown(BLUE, Box(moved.x, moved.y, 10, 10))

    session.client.send(Op.MapWindow, "I", window)
    assert (session.viewable(icon), session.box(icon)[2:]) == (False, (50, 50))
    session.wait_shown(GREEN, None)
    session.wait_shown(RED, Box(54, 86, 200, 100))


def test_an_icon_outlives_its_icon_window_and_ignores_a_pixmap_as_one(session):
    icon = session.window(0, 0, 50, 50, GREEN, mapped=False)
    window = session.window(50, 60, 200, 100, WM_HINTS=[ICON_WINDOW_HINT, 0, 0, 0, icon])
    minimize(session, window)
    session.wait_shown(GREEN, session.icon(1))
    session.set_properties(window, WM_HINTS=[ICON_WINDOW_HINT, 0, 0, 0, session.client.create_pixmap(8, 8)])
    session.client.send(Op.DestroyWindow, "I", icon)
    session.wait_shown(GREEN, None)
    session.choose_on_icon(1, "r")
    session.wait_shown(RED, Box(54, 86, 200, 100))


def test_an_icon_window_that_outlives_its_icon_is_unmapped(session):
    icon = session.window(0, 0, 50, 50, GREEN, mapped=False)
    window = session.window(50, 60, 200, 100, WM_HINTS=[ICON_WINDOW_HINT, 0, 0, 0, icon])
    minimize(session, window)
    session.wait_shown(GREEN, session.icon(1))
    session.client.send(Op.DestroyWindow, "I", window)
    assert (session.viewable(icon), session.box(icon)[2:]) == (False, (50, 50))


def test_the_client_is_told_of_closing_and_focus_by_the_protocols_it_lists(session):
    client = session.client
    delete, save, focus = map(client.intern, ["WM_DELETE_WINDOW", "WM_SAVE_YOURSELF", "WM_TAKE_FOCUS"])
    for protocols, expected in [([save, delete], [delete]), ([save], [save]), ([focus, delete], [focus, delete])]:
        window = session.window(50, 60, 200, 100, WM_PROTOCOLS=protocols)
        session.click_box(window, "close")
        messages = [event.unpack("III", 4) for event in session.events(X.ClientMessage)]
        assert messages == [(window, client.intern("WM_PROTOCOLS"), protocol) for protocol in expected]
        assert session.viewable(window)


def test_closing_any_other_client_asks_first(session):
    victim = session.server.client()
    window = victim.create_window(50, 60, 200, 100, {X.CWBackPixel: RED})
    victim.sync()
    session.set_properties(window, WM_NAME=b"n" * 200)
    session.viewer.press("Alt_L", "F4")
    wait_for(lambda: f"OK to exit {'n' * 79} ?" in session.server.stderr)
    session.viewer.press("Escape")
    session.settle()
    victim.sync()

    session.click_box(window, "close")
    session.viewer.press("Return")
    session.wait_shown(RED, None)
    with pytest.raises((EOFError, ConnectionError)):
        victim.sync()


def test_a_frame_slides_in_from_the_edge_where_the_pointer_rests(new_session):
    session = new_session(screen="1024x768x24")
    window = session.window(0, 60, 1272, 100, events=X.StructureNotifyMask)
    session.events()
    session.viewer.move(1023, 120)
    wait_for(lambda: session.frame(window).x == -257)
    steps = [event.unpack("h", 16)[0] - 4 for event in session.events(X.ConfigureNotify)]
    assert steps == [*range(-20, -257, -20), -257]
    session.wait_shown(RED, Box(0, 86, 1019, 100))
    session.viewer.move(0, 120)
    wait_for(lambda: session.frame(window).x == 0)


def test_auto_drag_can_be_turned_off(new_session):
    session = new_session(AutoDragEnable=0)
    window = session.window(-50, 60, 200, 100)
    session.viewer.move(0, 120)
    session.settle()
    assert session.frame(window).x == -50
