"""xclip against the viewer's clipboard."""

import subprocess

import pytest

from harness import Op, wait_for


@pytest.mark.parametrize("selection", ["primary", "clipboard"])
def test_xclip_pastes_what_the_viewer_copied(session, selection):
    for text in ["two\nlines", "café"]:
        session.viewer.copy(text)
        session.settle()
        assert session.server.run("xclip", "-out", "-selection", selection, encoding="latin-1").stdout == text


def test_the_viewer_gets_what_xclip_copied(session):
    session.window(50, 60, 200, 100)
    xclip = session.server.spawn("xclip", "-in", "-quiet", "-selection", "clipboard", stdin=subprocess.PIPE)
    with xclip.stdin:
        xclip.stdin.write(b"from\nxclip")
    clipboard = session.client.intern("CLIPBOARD")
    wait_for(lambda: session.client.call(Op.GetSelectionOwner, "I", clipboard).unpack("I", 8)[0])
    session.leave_for_control_window()
    session.viewer.wait_until(lambda _: session.viewer.clipboard == "from\nxclip")
