"""Copying a part of the screen. No client can fetch a bitmap from the clipboard, but one that owns the selection
loses it to the copy."""

import numpy as np
import pytest
from Xlib import X, Xatom

from harness import Op
from harness.session import RED, Box, extent

WHITE = 0xFFFFFF


def selection_owner(session):
    window = session.window(50, 60, 300, 200, events=X.ButtonPressMask)
    session.wait_shown(RED, session.box(window))
    session.client.send(Op.SetSelectionOwner, "III", window, Xatom.PRIMARY, X.CurrentTime)
    session.settle()
    return window


@pytest.mark.parametrize("escapes", [False, True], ids=["released", "escaped"])
def test_a_drag_shows_a_band_and_leaves_no_trace_of_it(session, escapes):
    inside, viewer = session.box(selection_owner(session)), session.viewer
    session.choose_on_icon(0, "g")
    viewer.move(100, 110)
    viewer.button(1, True)
    viewer.move(300, 250)
    viewer.move(199, 159)
    screen = viewer.wait_until(lambda screen: extent(screen == RED ^ WHITE) == Box(100, 110, 100, 50), "the band")
    assert np.count_nonzero(screen == RED ^ WHITE) == 100 * 50 - 94 * 44
    if escapes:
        viewer.press("Escape")
    viewer.button(1, False)
    session.wait_shown(RED, inside)
    heard = [event.type for event in session.events(X.SelectionClear, X.ButtonPress)]
    assert heard == ([] if escapes else [X.SelectionClear])


def test_copy_window_is_in_a_frames_menu(session):
    selection_owner(session)
    session.viewer.press("Alt_L", "space")
    session.viewer.press("p")
    session.client.wait_event(X.SelectionClear)
