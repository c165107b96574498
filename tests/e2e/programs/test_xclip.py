"""xclip against the viewer's clipboard."""

import subprocess

import pytest

from harness import Op, wait_for


@pytest.mark.parametrize("selection", ["primary", "clipboard"])
def test_xclip_pastes_what_the_viewer_copied(session, selection):
    for text in ["two\nlines", "Grüße"]:
        session.viewer.copy(text)
        session.settle()
        assert session.server.run("xclip", "-out", "-selection", selection, encoding="utf-8").stdout == text
        as_string = ["xclip", "-out", "-selection", selection, "-target", "STRING"]
        assert session.server.run(*as_string, encoding="latin-1").stdout == text


@pytest.mark.parametrize(
    "target, sent, received",
    [
        ("UTF8_STRING", "from\nxclip: Grüße €", "from\nxclip: Grüße ?"),
        ("STRING", "Grüße", "Grüße"),
        # 30,000 bytes, which xclip sends in chunks.
        ("UTF8_STRING", "Grüße\n" * 3750, "Grüße\n" * 3750),
    ],
    ids=["utf8", "latin1", "chunked"],
)
def test_the_viewer_gets_what_xclip_copied(session, target, sent, received):
    session.window(50, 60, 200, 100)
    command = ["xclip", "-in", "-quiet", "-selection", "clipboard", "-target", target]
    xclip = session.server.spawn(*command, stdin=subprocess.PIPE)
    with xclip.stdin:
        xclip.stdin.write(sent.encode("utf-8" if target == "UTF8_STRING" else "latin-1"))
    clipboard = session.client.intern("CLIPBOARD")
    wait_for(lambda: session.client.call(Op.GetSelectionOwner, "I", clipboard).unpack("I", 8)[0])
    session.leave_for_control_window()
    session.viewer.wait_until(lambda _: session.viewer.clipboard == received)
