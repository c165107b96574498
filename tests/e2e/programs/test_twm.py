"""twm takes over from the built-in window manager, manages, and hands back."""

import contextlib
import subprocess

import pytest
from Xlib import X

from harness import XError, wait_for
from harness.session import BLUE, ICONIC, MANAGED, NORMAL, RED, Box, Session
from harness.waiting import TIMEOUT

TWMRC = """
NoDefaults
RandomPlacement
UsePPosition "on"
NoGrabServer
OpaqueMove
NoIconManagers
TitleFont "fixed"
MenuFont "fixed"
IconFont "fixed"
ResizeFont "fixed"
IconManagerFont "fixed"
Button1 = : title : f.raise
Button2 = : window : f.move
Button3 = : window | icon : f.iconify
Button3 = : root : f.quit
"""
USER_PLACED = [1] + [0] * 17
WANTS_INPUT = [1, 1] + [0] * 7


class TwmSession(Session):
    def __init__(self, new_server, more="", **settings):
        settings = {"WinMgt": {**MANAGED, **settings}}
        server = new_server(screen="1024x768x24", settings=settings, files={"rc": TWMRC + more})
        super().__init__(server.start())
        hints = {"WM_NAME": b"first", "WM_HINTS": WANTS_INPUT, "WM_NORMAL_HINTS": USER_PLACED}
        self.first = self.window(50, 60, 200, 100, events=X.KeyPressMask, **hints)
        self.twm = server.spawn("twm", "-f", server.home / "rc", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.has_twm_frame(self.first), "twm to take over")

    def has_twm_frame(self, window):
        parent = self.parent(window)
        with contextlib.suppress(XError):  # The frame has gone since.
            return parent != self.client.root and len(self.client.tree(parent)[1]) > 1 and self.viewable(window)


@pytest.fixture
def session(new_server):
    return TwmSession(new_server)


def test_twm_frames_raises_moves_and_iconifies(session):
    first, viewer = session.first, session.viewer
    second = session.window(150, 100, 200, 100, BLUE, WM_NAME=b"second", WM_NORMAL_HINTS=USER_PLACED)
    wait_for(lambda: session.has_twm_frame(second))
    session.wait_shown(BLUE, session.box(second))
    box = session.box(first)
    viewer.click(box.x + 60, box.y - 8)
    session.wait_shown(RED, box)

    viewer.move(*box.middle)
    viewer.button(2, True)
    target = box._replace(x=box.x + 300, y=box.y + 200)

    def arrives():
        """twm hears no motion until it has grabbed the pointer."""
        viewer.move(target.middle[0] + 1, target.middle[1])
        viewer.move(*target.middle)
        return session.box(first) != box

    wait_for(arrives)
    session.wait_shown(RED, target)
    viewer.button(2, False)
    session.wait_shown(BLUE, session.box(second))

    viewer.click(*session.box(first).middle, 3)
    session.wait_shown(RED, None)
    wait_for(lambda: session.state(first)[0] == ICONIC)


@pytest.mark.parametrize("mode, focus", [(2, ""), (2, "NoTitleFocus"), (1, "NoTitleFocus")])
def test_keys_go_to_the_window_under_the_pointer(new_server, mode, focus):
    session = TwmSession(new_server, focus, ManageMode=mode)

    def keys_arrive():
        session.viewer.press("k")
        return session.events(X.KeyPress)

    for _ in range(2):
        session.viewer.click(*session.box(session.first).middle)
        wait_for(keys_arrive, "a key press")
        session.leave_for_control_window()
        session.viewer.move(600, 400)
        session.events()


@pytest.mark.parametrize("killed", [False, True], ids=["quit", "killed"])
def test_the_built_in_manager_takes_over_when_twm_ends(session, killed):
    if killed:
        session.twm.kill()
    else:
        session.viewer.click(600, 400, 3)
    session.twm.wait(TIMEOUT)
    first = session.first
    wait_for(lambda: session.client.geometry(first) == (4, 26, 200, 100, 0) and not session.has_twm_frame(first))
    session.wait_shown(RED, session.box(first))
    assert session.state(first)[0] == NORMAL
    session.viewer.press("k")
    assert session.events(X.KeyPress)


def test_the_panner_scrolls_the_frames_of_twm(new_server):
    session = TwmSession(new_server, ExtScrEnable=1)
    box = session.box(session.first)
    in_viewport = (905, 675)
    session.drag_by(in_viewport, 3, 2)
    session.wait_shown(RED, Box(box.x - 30, box.y - 20, 200, 100))
