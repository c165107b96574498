"""The extended screen at 1024 by 768, worked through its panner."""

import pytest
from Xlib import X

from harness import Op
from harness.session import RED, Box, extent

WHITE = 0xFFFFFF
# At zoom 10 the panner is in the bottom right corner, around this view.
VIEW = Box(815, 610, 204, 153)
ENLARGE, REDUCE = (VIEW.x + 15, VIEW.y - 17), (VIEW.x + 37, VIEW.y - 17)
CLOSE = (VIEW.right - 11, VIEW.y - 44)
IN_VIEWPORT = (VIEW.x + 90, VIEW.y + 65)


@pytest.fixture
def session(new_session):
    return new_session(screen="1024x768x24", ExtScrEnable=1)


def wait_for_mini(session, box):
    """A mini is white inside a border of one pixel."""
    inside = box and Box(box[0] + 1, box[1] + 1, box[2] - 2, box[3] - 2)
    session.viewer.wait_until(lambda screen: extent(VIEW.of(screen) == WHITE) == inside, f"a mini at {box}")


def settings(session):
    return (session.server.home / "winQorix.ini").read_text().split()


def test_the_viewport_is_the_screen_in_miniature(session):
    def viewport(screen):
        view = VIEW.of(screen)
        return extent(view != view[-1, -1])

    session.viewer.wait_until(lambda screen: viewport(screen) == (0, 0, 102, 76))


def test_a_mini_follows_its_frame(session):
    window = session.window(200, 100, 292, 170)
    wait_for_mini(session, (20, 10, 30, 20))
    session.drag_by(session.caption(window), 100, 50)
    wait_for_mini(session, (30, 15, 30, 20))
    session.click_box(window, "minimize")
    wait_for_mini(session, None)
    session.choose_on_icon(1, "r")
    wait_for_mini(session, (30, 15, 30, 20))


def test_a_frame_follows_its_mini_and_comes_forward(session):
    window = session.window(200, 100, 292, 170)
    session.window(400, 300, 292, 170, color=0)
    session.drag_by((VIEW.x + 25, VIEW.y + 15), 10, 12)
    assert session.frame(window)[:2] == (300, 220)
    assert session.client.tree(session.client.root)[1][-1] == session.parent(window)
    session.wait_shown(RED, session.box(window))


def test_dragging_the_viewport_scrolls_every_frame_as_far_as_the_desktop_goes(session):
    window = session.window(200, 100, 292, 170, events=X.StructureNotifyMask)
    session.events()
    session.drag_by(IN_VIEWPORT, 10, 0)
    assert [event.unpack("hh", 16) for event in session.events(X.ConfigureNotify)] == [(104, 126)]
    session.wait_shown(RED, Box(104, 126, 292, 170))
    session.viewer.drag((VIEW.x + 100, VIEW.y + 70), (1023, 767))
    session.settle()
    assert session.frame(window)[:2] == (200 - (2040 - 1024), 100 - (1530 - 768))
    wait_for_mini(session, (20, 10, 30, 20))


def test_closing_brings_the_windows_back_and_is_remembered(session):
    window = session.window(200, 100, 292, 170)
    session.drag_by(IN_VIEWPORT, 80, 0)
    session.wait_shown(RED, None)
    before = settings(session)
    session.viewer.click(*CLOSE)
    session.wait_shown(RED, Box(4, 126, 292, 170))
    assert set(settings(session)) ^ set(before) == {"ExtScrEnable=1", "ExtScrEnable=0", "ExtScrScale=10"}
    assert session.frame(window)[:2] == (0, 100)


def test_zooming_keeps_the_windows_in_place_and_is_remembered(session):
    window = session.window(200, 100, 292, 170)
    session.viewer.click(*REDUCE)
    session.settle()
    assert "ExtScrScale=11" in settings(session)
    session.viewer.click(*ENLARGE)
    session.settle()
    assert "ExtScrScale=10" in settings(session)
    wait_for_mini(session, (20, 10, 30, 20))
    assert session.frame(window)[:2] == (200, 100)


def test_a_smaller_panner_pulls_windows_in_and_then_scrolls_nowhere(session):
    window = session.window(1800, 100, 292, 170)
    session.drag_by((VIEW.right + 2, VIEW.bottom + 2), -200, -150)
    assert session.frame(window)[:2] == (920, 100)
    session.drag_by((VIEW.x + 20, VIEW.y + 60), 30, 10)
    assert session.frame(window)[:2] == (920, 100)


def test_always_on_top_keeps_the_panner_over_frames_until_it_is_chosen_again(session):
    for on_top in [True, False]:
        session.viewer.click(VIEW.x + 60, VIEW.y - 44, 3)
        session.viewer.press("t")
        session.settle()
        window = session.window(VIEW.x + 110, VIEW.y + 80, 60, 30)
        session.settle()
        session.wait_shown(RED, None if on_top else session.box(window))
        session.client.send(Op.DestroyWindow, "I", window)
        session.settle()


def test_a_zoom_of_0_is_taken_as_8(new_session):
    session = new_session(screen="1024x768x24", ExtScrEnable=1, ExtScrScale=0)
    session.window(200, 100, 312, 130)
    view = Box(763, 571, 256, 192)
    session.viewer.wait_until(lambda screen: extent(view.of(screen) == WHITE) == (26, 13, 38, 18))
