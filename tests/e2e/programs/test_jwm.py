"""jwm, a window manager that binds its keys with Alt, in charge."""

import struct
import subprocess

from Xlib import X

from harness import wait_for
from harness.events import decode
from harness.session import MANAGED, Session

ALT = 18
JWMRC = """<?xml version="1.0"?>
<JWM>
  <Key mask="A" key="F4">close</Key>
</JWM>
"""


def test_alt_f4_reaches_jwm_which_asks_the_window_to_close(new_server):
    server = new_server(screen="1024x768x24", settings={"WinMgt": MANAGED}, files={".jwmrc": JWMRC}).start()
    session = Session(server)
    protocols, delete = (session.client.intern(name) for name in ("WM_PROTOCOLS", "WM_DELETE_WINDOW"))
    window = session.window(100, 100, 300, 200, events=X.KeyPressMask, WM_NAME=b"first", WM_PROTOCOLS=[delete])
    server.spawn("jwm", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    client, root = session.client, session.client.root
    wait_for(lambda: session.parent(window) != root, "jwm to take over")
    active = client.intern("_NET_ACTIVE_WINDOW")

    def focused():
        """jwm tells of the focus it gives once it has started and grabbed its keys."""
        session.viewer.click(*session.box(window).middle)
        session.settle()
        return client.get_property(root, active) == [window] and session.focus() == window

    wait_for(focused, "jwm to give the window the focus")

    session.viewer.key("Alt_L", True)
    session.viewer.press("F4")
    session.viewer.key("Alt_L", False)
    message = decode(session.client.wait_event(X.ClientMessage))
    assert (message.window, message.kind, struct.unpack_from("<I", message.data)[0]) == (window, protocols, delete)
    # jwm took F4 with Alt still down; Windows, which would have closed the window as well, had neither.
    assert [event.detail for event in session.events(X.KeyPress)] == [ALT]
