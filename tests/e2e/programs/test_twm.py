"""twm takes over from the built-in window manager, manages, and hands back."""

import contextlib
import re
import struct
import subprocess

import numpy as np
import pytest
from Xlib import X

from harness import XError, wait_for
from harness.events import decode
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
# Not ours to prevent: the server offers no such extension.
UNAVOIDABLE = re.compile(r'Xlib: +extension "\w+" missing.*\n')
USER_PLACED = [1] + [0] * 17
WANTS_INPUT = [1, 1] + [0] * 7
ALT = 18


class TwmDesk(Session):
    """A desk where twm may frame the windows."""

    def has_twm_frame(self, window):
        parent = self.parent(window)
        with contextlib.suppress(XError):  # The frame has gone since.
            return parent != self.client.root and len(self.client.tree(parent)[1]) > 1 and self.viewable(window)


class TwmSession(TwmDesk):
    """twm, started on a desk with one window."""

    def __init__(self, new_server, more="", protocols=(), **settings):
        settings = {"WinMgt": {**MANAGED, **settings}}
        server = new_server(screen="1024x768x24", settings=settings, files={"rc": TWMRC + more})
        super().__init__(server.start())
        hints = {"WM_NAME": b"first", "WM_HINTS": WANTS_INPUT, "WM_NORMAL_HINTS": USER_PLACED}
        if protocols:
            hints["WM_PROTOCOLS"] = [self.client.intern(name) for name in protocols]
        self.first = self.window(50, 60, 200, 100, events=X.KeyPressMask, **hints)
        self.twm = server.spawn("twm", "-f", server.home / "rc", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.has_twm_frame(self.first), "twm to take over")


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


def pointer_shape(viewer):
    return viewer.cursor["hot"], viewer.cursor["mask"].tobytes()


def test_twm_moves_a_frame_with_each_coarse_step_of_a_drag(session):
    first, viewer = session.first, session.viewer
    box = session.box(first)
    viewer.move(*box.middle)
    session.settle()
    before = pointer_shape(viewer)
    viewer.button(2, True)
    viewer.wait_until(lambda _: pointer_shape(viewer) != before, "the grab")
    # Each step leaves the frame behind, so the pointer lands on another window first.
    for dx, dy in [(150, 100), (300, 200), (-40, 250), (-40, 251)]:
        viewer.move(box.middle[0] + dx, box.middle[1] + dy)
        moved = box._replace(x=box.x + dx, y=box.y + dy)
        wait_for(lambda: session.box(first) == moved, f"the frame at {moved}")
    viewer.button(2, False)
    session.wait_shown(RED, moved)


def test_twm_gets_the_keys_it_binds_with_alt_even_those_windows_would_take(new_server):
    bindings = '"F4" = m : window : f.delete\n"F7" = m : window : f.iconify\n'
    session = TwmSession(new_server, bindings, protocols=["WM_DELETE_WINDOW"])
    first, viewer, client = session.first, session.viewer, session.client
    viewer.click(*session.box(first).middle)
    session.events()

    viewer.key("Alt_L", True)
    viewer.press("F4")
    message = decode(client.wait_event(X.ClientMessage))
    assert (message.window, message.kind, struct.unpack_from("<I", message.data)[0]) == (
        first,
        client.intern("WM_PROTOCOLS"),
        client.intern("WM_DELETE_WINDOW"),
    )
    # Alt is still down for the server after a key that Windows would have acted on.
    viewer.press("F7")
    wait_for(lambda: session.state(first)[0] == ICONIC, "twm to iconify the window")
    viewer.key("Alt_L", False)
    # twm had both keys, and Windows, which would have closed the window too, had neither.
    assert [event.detail for event in session.events(X.KeyPress)] == [ALT]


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


def framed_program(session, name):
    """The top-level window of the program of this class, once twm has framed it."""

    def search():
        for frame in session.client.tree(session.client.root)[1]:
            with contextlib.suppress(XError):  # It has gone since.
                for window in session.client.tree(frame)[1]:
                    wm_class = session.client.get_property(window, session.client.intern("WM_CLASS")) or b""
                    if wm_class.split(b"\0")[0] == name and session.has_twm_frame(window):
                        return window

    return wait_for(search, f"twm to frame {name}")


def drag_outline(session, start, end):
    """twm grabs the server and draws an outline on the root until the button comes up; then it moves the frame."""
    viewer = session.viewer
    viewer.move(*start)
    session.settle()

    def shape():
        return viewer.cursor["hot"], viewer.cursor["mask"].tobytes()

    before = shape()
    viewer.button(2, True)
    viewer.wait_until(lambda _: shape() != before, "the grab")
    for step in range(1, 11):
        viewer.move(start[0] + (end[0] - start[0]) * step // 10, start[1] + (end[1] - start[1]) * step // 10)
        viewer.screen()
    viewer.button(2, False)


@pytest.mark.parametrize("depth", [24, 8])
def test_twm_drags_a_program_across_another_and_back_without_a_trace(new_server, depth):
    # A second move that follows soon after the first would be held to one axis.
    rubber_band = TWMRC.replace("OpaqueMove\n", "ConstrainedMoveTime 0\n")
    server = new_server(screen=f"1024x768x{depth}", settings={"WinMgt": MANAGED}, files={"rc": rubber_band}).start()
    session, complaints = TwmDesk(server), server.home / "complaints"
    with open(complaints, "w") as stderr:
        server.spawn("twm", "-f", server.home / "rc", stdout=subprocess.DEVNULL, stderr=stderr)
        server.spawn("xterm", "-geometry", "40x10+40+60", "-e", "sh", "-c", "seq 10; read x", stderr=stderr)
        server.spawn("xlogo", "-geometry", "150x150+600+60", stderr=stderr)
    terminal, logo = framed_program(session, b"xterm"), framed_program(session, b"xlogo")
    wait_for(lambda: len(np.unique(session.box(terminal).of(session.viewer.screen()))) > 1, "the terminal's text")
    aside = 500, 500
    session.viewer.move(*aside)
    session.settle()
    before, home = session.viewer.screen(), session.frame(logo)

    start, over_the_terminal = session.box(logo).middle, session.box(terminal).middle
    drag_outline(session, start, over_the_terminal)
    wait_for(lambda: session.box(logo).middle == over_the_terminal, "the move")
    drag_outline(session, over_the_terminal, start)
    wait_for(lambda: session.frame(logo) == home, "the move back")
    session.viewer.move(*aside)
    # Below, the control window's icon shows whether it has kept the focus.
    above_the_icons = session.icon(0).y
    session.viewer.wait_until(
        lambda screen: np.array_equal(screen[:above_the_icons], before[:above_the_icons]), "the screen as it was"
    )
    assert UNAVOIDABLE.sub("", complaints.read_text()) == ""
