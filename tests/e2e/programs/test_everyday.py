"""Everyday X programs under the built-in window manager, in true colour and with a palette."""

import re

import numpy as np
import pytest
from Xlib import X, Xatom

from harness import Op, XError, wait_for

# Not ours to prevent: the server offers no such extension.
UNAVOIDABLE = re.compile(r'Xlib: +extension "\w+" missing.*\n')

TK_PROGRAM = """
menu .bar; . configure -menu .bar
menu .bar.file -tearoff 0; .bar add cascade -label File -underline 0 -menu .bar.file
.bar.file add command -label Ask -underline 0 -command {
  puts "[tk_messageBox -message Really? -type yesno -default no] [.text get 1.0 end-1c]"; exit
}
pack [text .text -width 30 -height 3] [canvas .canvas -width 200 -height 100 -background white]
.canvas create oval 10 10 90 90 -fill #ff0000 -width 3
focus .text
"""


class Desk:
    """A running desktop, and the person in front of it."""

    def __init__(self, server):
        self.server, self.viewer, self.client = server, server.viewer(), server.client()
        self._complaints = server.home / "complaints"

    def shown(self):
        """The top-level windows that are on the screen, lowest first."""
        windows = self.client.tree(self.client.root)[1]
        for window in windows:
            self.client.send(Op.GetWindowAttributes, "I", window)
            try:
                is_viewable = self.client.reply().unpack("B", 26) == (X.IsViewable,)
                # A new window may have moved into its frame since the list was made.
                if is_viewable and self.client.tree(window)[0] == self.client.root:
                    yield window
            except XError:  # It has gone since.
                pass

    def await_new_window(self, before):
        return wait_for(lambda: next((window for window in self.shown() if window not in before), None), "a window")

    def start(self, *command, **options):
        """Returns the process, and the frame of its window."""
        before = set(self.shown())
        with open(self._complaints, "a") as complaints:
            process = self.server.spawn(*command, stderr=complaints, cwd=self.server.home, **options)
        return process, self.await_new_window(before)

    def area(self, frame):
        """The screen rectangle of a frame's client: x, y, width and height."""
        x, y, width, height, _ = self.client.geometry(self.client.tree(frame)[1][0])
        frame_x, frame_y = self.client.geometry(frame)[:2]
        return frame_x + x, frame_y + y, width, height

    def picture(self, frame):
        x, y, width, height = self.area(frame)
        return self.viewer.screen()[y : y + height, x : x + width]

    def await_drawing(self, frame):
        wait_for(lambda: len(np.unique(self.picture(frame))) > 1, "the program to draw")

    def await_file(self, name):
        path = self.server.home / name
        return wait_for(lambda: path.exists() and path.read_text().endswith("\n") and path.read_text(), name)

    def expect_complaint(self, pattern):
        self._complaints.write_text(re.sub(pattern, "", self._complaints.read_text()))

    def complaints(self):
        return UNAVOIDABLE.sub("", self._complaints.read_text())


@pytest.fixture(params=[24, 8])
def desk(request, new_server):
    settings = {"WinMgt": {"ManageMode": 2, "RootWinMode": 1}, "Fonts": {"TrueType": 1, "GDIRaster": 1}}
    desk = Desk(new_server(screen=f"1024x900x{request.param}", settings=settings).start())
    yield desk
    assert desk.complaints() == ""


@pytest.mark.parametrize(
    "command",
    ["xclock -update 1", "xeyes", "xlogo", "xcalc", "xedit", "bitmap", "xfd -fn fixed", "xmag -source 40x40+0+860"],
)
def test_a_program_draws_itself_and_ends_when_its_frame_is_closed(desk, command):
    process, frame = desk.start(*command.split())
    desk.await_drawing(frame)
    window, name = desk.client.tree(frame)[1][0], desk.client.intern("WM_PROTOCOLS")
    protocols = wait_for(lambda: desk.client.get_property(window, name), "its protocols")
    closes_itself = desk.client.intern("WM_DELETE_WINDOW") in protocols
    desk.viewer.press("Alt_L", "F4")
    if closes_itself:
        assert process.wait(60) == 0
    else:
        wait_for(lambda: "OK to exit" in desk.server.stderr, "the question")
        desk.viewer.press("Return")
        assert process.wait(60) != 0
        # The client library tells of the connection it lost in one of two ways, by whether it was writing or reading.
        desk.expect_complaint(r"(X connection to .* broken.*|XIO: +fatal IO error .*\n +after .* remaining\.)\n")


def test_no_stale_pixels_remain_after_covering_and_moving(desk):
    _, lower = desk.start("xfd", "-fn", "fixed", "-geometry", "+100+100")
    desk.await_drawing(lower)
    _, upper = desk.start("xlogo", "-geometry", "300x200+150+200", "-fg", "red", "-bg", "blue")
    desk.viewer.drag((300, 212), (800, 612))
    desk.viewer.drag((300, 112), (220, 62))
    wait_for(lambda: desk.client.geometry(lower)[:2] == (20, 50), "the move")
    desk.viewer.move(1000, 20)

    # A second copy, which nothing has covered, shows what the first should look like.
    _, fresh = desk.start("xfd", "-fn", "fixed", "-geometry", "+600+50")
    wait_for(lambda: np.array_equal(desk.picture(lower), desk.picture(fresh)), "the two to look alike")
    assert len(np.unique(desk.picture(lower))) == 2
    assert len(np.unique(desk.viewer.screen()[570:800, 20:600])) == 1, "the desktop that they left"


def test_a_terminal_scrolls_resizes_pastes_and_has_menus(desk):
    _, frame = desk.start("xterm", "-geometry", "+50+50", "-e", "sh")
    x, y, width, height = desk.area(frame)
    desk.await_drawing(frame)

    # The last lines of a long listing look the same as those lines alone.
    finish = r"; printf '\033[?25l'; echo >%s; read x" + "\n"
    desk.viewer.type("clear; seq 9978 10000" + finish % "short")
    desk.await_file("short")
    wait_for(lambda: np.count_nonzero(np.ptp(desk.picture(frame), axis=1)) > 23 * 7, "the listing")
    expected = desk.picture(frame)
    desk.viewer.type("\nclear; seq 10000" + finish % "long")
    desk.await_file("long")
    wait_for(lambda: np.array_equal(desk.picture(frame), expected), "the scrolled listing")

    desk.viewer.drag((x + 3, y + 8), (x + 2 + 4 * 6 + 1, y + 8))
    wait_for(lambda: desk.client.call(Op.GetSelectionOwner, "I", Xatom.PRIMARY).unpack("I", 8) != (0,), "a selection")
    desk.viewer.type("\nstty raw; echo >ready; echo $(head -c 4) >pasted; stty sane\n")
    desk.await_file("ready")
    desk.viewer.click(x + 200, y + 200, 2)
    assert desk.await_file("pasted") == "9978\n"

    corner = x + width + 2, y + height + 2
    desk.viewer.drag(corner, (corner[0] + 10 * 6 + 3, corner[1] + 4 * 13 + 3))
    wait_for(lambda: desk.area(frame)[2:] == (width + 10 * 6, height + 4 * 13), "whole character cells")

    before = set(desk.shown())
    desk.viewer.move(x + 100, y + 100)
    desk.viewer.key("Control_L", True)
    desk.viewer.button(3, True)
    menu = desk.await_new_window(before)
    wait_for(lambda: len(np.unique(desk.client.get_pixels(menu, 0, 0, 100, 100))) > 1, "the menu's text")


@pytest.mark.parametrize("layout", ["us", "de"])
def test_a_terminal_takes_letters_that_the_layout_lacks(new_server, layout):
    desk = Desk(new_server("--keyboard", layout, settings={"WinMgt": {"ManageMode": 2}}).start())
    _, frame = desk.start("xterm", "-geometry", "+50+50", "-e", "sh", "-c", "IFS= read -r line; echo \"$line\" >typed")
    desk.await_drawing(frame)
    desk.viewer.type("Grüße été € ő\n")
    assert desk.await_file("typed") == "Grüße été € ő\n"
    assert desk.complaints() == ""


def test_a_window_dump_shows_the_same_picture_again(desk):
    _, frame = desk.start("xlogo", "-geometry", "200x150+50+50", "-fg", "red", "-bg", "blue")
    wait_for(lambda: len(np.unique(desk.picture(frame))) == 2, "the logo")
    dump = desk.server.home / "dump"
    assert desk.server.run("xwd", "-silent", "-id", str(desk.client.tree(frame)[1][0]), "-out", dump).stderr == ""
    _, copy = desk.start("xwud", "-in", dump, "-geometry", "+400+50")
    wait_for(lambda: np.array_equal(desk.picture(copy), desk.picture(frame)), "the copy")


def test_a_tk_program_takes_text_and_works_its_menu_and_dialog(desk):
    script = desk.server.home / "program.tcl"
    script.write_text(TK_PROGRAM)
    with open(desk.server.home / "answer", "w") as answer:
        process, frame = desk.start("wish", script, stdout=answer)
    wait_for(lambda: np.count_nonzero(desk.picture(frame) == 0x0000FF) > 4000, "the canvas")
    desk.viewer.type("Some text")

    before = set(desk.shown())
    x, y, *_ = desk.area(frame)
    desk.viewer.click(x + 20, y + 12)
    before.add(desk.await_new_window(before))
    desk.viewer.press("a")
    dialog = desk.await_new_window(before)
    desk.await_drawing(dialog)
    wait_for(lambda: desk.viewer.press("Return") or process.poll() is not None, "the dialog's answer")
    assert desk.await_file("answer") == "no Some text\n"
