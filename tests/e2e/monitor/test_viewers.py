"""Who gets in, and what no viewer can do to the server or to the others."""

import contextlib
import random
import socket
import stat
import struct
import threading
import time

import pytest
from Xlib import X

from harness import Op, Viewer, wait_for
from harness.desktop import WM_CLOSE, Command, Dialog, User
from harness.session import RED
from harness.waiting import TIMEOUT, read_to_end, receive

KEY_A = struct.pack(">BB2xI", 4, True, ord("a")) + struct.pack(">BB2xI", 4, False, ord("a"))


def connect(server):
    return socket.create_connection(("127.0.0.1", server.monitor_port), TIMEOUT)


def keys_down(client):
    return any(client.call(Op.QueryKeymap).data[8:40])


@pytest.fixture
def session(session):
    """With one window, which has the focus."""
    session.top = session.window(200, 100, 300, 200, events=X.KeyPressMask)
    session.viewer.click(*session.box(session.top).middle)
    session.settle()
    return session


def test_the_password_is_private_and_lasts_until_its_file_is_missing_or_unusable(new_server):
    first = new_server().start()
    old = first.password
    first.viewer().screen()
    first.stop()
    assert old not in first.stderr + first.log
    file = first.home / "monitor.password"
    file.chmod(0o644)
    cases = [
        ("left as it was", lambda: None, old),
        ("written by its owner", lambda: file.write_text("mine42\n"), "mine42"),
        ("emptied", lambda: file.write_text(""), None),
        ("removed", file.unlink, None),
    ]
    for name, change, expected in cases:
        change()
        before = file.read_text().strip() if file.exists() else None
        server = new_server(home=first.home).start()
        assert stat.S_IMODE(file.stat().st_mode) == 0o600, name
        if expected:
            assert server.password == expected, name
        else:
            assert len(server.password) == 8 and server.password != before, name
        for wrong in "", server.password[:-1], server.password.swapcase():
            with pytest.raises(PermissionError):
                Viewer(server.monitor_port, wrong)
        server.viewer().screen()
        server.stop()


def test_the_monitor_stays_on_loopback_whatever_x_listens_on(new_server):
    server = new_server("--listen", "127.0.0.2")
    server.launch()
    wait_for(lambda: (server.home / "monitor.password").exists())
    server.viewer().screen()
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection(("127.0.0.2", server.monitor_port))


def test_nothing_is_typed_without_the_password(session):
    for opening in b"RFB 003.008\n\1", b"RFB 003.007\n\1", b"RFB 003.008\n\2" + bytes(16), b"RFB 003.003\n" + bytes(16):
        with connect(session.server) as link:
            link.sendall(opening + b"\1" + KEY_A)
            read_to_end(link)
    assert session.events(X.KeyPress) == []
    session.viewer.socket.sendall(KEY_A)
    assert len(session.events(X.KeyPress)) == 1


def test_silent_strangers_and_viewers_that_never_read_hold_nobody_up(session):
    server = session.server
    stalled = [server.viewer() for _ in range(3)]
    with contextlib.ExitStack() as strangers:
        for _ in range(40):
            receive(strangers.enter_context(connect(server)), 12)
        gc = session.client.create_gc(session.top)
        for colour in range(1, 12):
            for viewer in stalled:
                viewer.request_update()
            session.client.change_gc(gc, {X.GCForeground: colour})
            session.client.fill(session.top, gc, (0, 0, 300, 200))
            session.wait_shown(colour, session.box(session.top))
        late = server.viewer().screen()
    stalled[0].wait_until(lambda screen: (screen == late).all(), "the stalled viewer to catch up")


def test_random_messages_end_at_most_their_sender(server):
    client, chance = server.client(), random.Random(4)
    sizes = {0: 19, 2: 3, 3: 9, 4: 7, 5: 5, 6: 7}
    for _ in range(60):
        with contextlib.closing(Viewer(server.monitor_port, server.password)) as viewer:
            messages = [bytes([kind]) + chance.randbytes(sizes[kind]) for kind in chance.choices([3, 4, 5], k=40)]
            kind = chance.choice(list(sizes))
            viewer.socket.sendall(b"".join(messages) + bytes([kind]) + chance.randbytes(sizes[kind] + 300))
            viewer.socket.shutdown(socket.SHUT_WR)
            read_to_end(viewer.socket)
    client.sync()
    server.viewer().screen()


def test_clients_are_served_during_a_flood_of_input(session):
    flooder, under_way, over = session.server.viewer(), threading.Event(), threading.Event()
    moves = b"".join(struct.pack(">BBHH", 5, n % 2, 300 + n, 200) for n in range(100))

    def flood():
        while not over.is_set():
            flooder.socket.sendall(moves * 100)
            under_way.set()

    thread = threading.Thread(target=flood)
    thread.start()
    try:
        under_way.wait()
        for _ in range(20):
            session.client.sync()
    finally:
        over.set()
        thread.join()


def test_no_key_is_lost_while_another_client_draws(session):
    painter = session.server.client()
    gc = painter.create_gc(painter.root)
    for letter in "abcdefghijklmnopqrstuvwxyz" * 2:
        for _ in range(20):
            painter.fill(painter.root, gc, (0, 0, 500, 500))
        session.viewer.request_update()
        session.viewer.press(letter)
        assert session.client.wait_event(X.KeyPress).detail == ord(letter.upper())
        session.viewer.read_update()
    session.viewer.type("burst" * 400)
    assert bytes(event.detail for event in session.events(X.KeyPress)) == b"BURST" * 400


def test_a_leaving_viewer_lets_go_of_its_keys_and_buttons(session):
    client, leaver = session.client, session.server.viewer()
    leaver.move(*session.box(session.top).middle)
    leaver.button(3, True)
    for key in "Shift_R", "Control_L", "A":
        leaver.key(key, True)
    wait_for(lambda: keys_down(client) and client.buttons_down())
    leaver.close()
    wait_for(lambda: not keys_down(client) and not client.buttons_down(), "everything to be released")


def open_menu(session, user):
    user.open_menu()


def start_dragging(session, user):
    x, y = session.caption(session.top)
    user.viewer.move(x, y)
    user.viewer.button(1, True)
    user.viewer.move(x + 50, y + 50)


def move_by_keys(session, user):
    user.viewer.press("Alt_L", "space")
    user.viewer.press("m")


def size_by_keys(session, user):
    user.viewer.press("Alt_L", "space")
    user.viewer.press("s")


def ask_to_close(session, user):
    user.post(WM_CLOSE, 0)


@pytest.mark.parametrize("enter", [open_menu, start_dragging, move_by_keys, size_by_keys, ask_to_close])
def test_a_modal_loop_serves_new_viewers_and_does_not_outlast_the_last(session, enter):
    before, user, frame = session.viewer.screen(), User(session.server), session.frame(session.top)
    enter(session, user)
    late = session.server.viewer()
    late.wait_until(lambda screen: (screen != before).sum() > 1000, "the loop to show")
    for viewer in session.viewer, late, user.viewer:
        viewer.close()
    left = time.monotonic()
    session.client.sync()
    assert time.monotonic() - left < 1
    assert session.frame(session.top) == frame
    session.viewer = session.server.viewer()
    session.wait_shown(RED, session.box(session.top))


def frame_menu(session):
    """Where the window's menu opens, and its Close item, which would end the window's client."""
    frame = session.frame(session.top)
    return (frame.x + 12, frame.y + 14), (frame.x + 45, frame.y + 140)


def control_menu(session):
    """Where the Quorix menu opens, and its Close item, which would end the server."""
    return (48, session.viewer.height - 45), (63, session.viewer.height - 257)


@pytest.mark.parametrize("menu", [frame_menu, control_menu])
def test_the_last_viewer_to_leave_holding_the_button_over_a_menu_item_chooses_nothing(session, menu):
    opening, close = menu(session)
    before = session.viewer.screen()
    session.viewer.click(*opening)
    session.viewer.wait_until(lambda screen: (screen != before).sum() > 1000, "the menu to show")
    session.viewer.move(*close)
    session.viewer.button(1, True)
    session.viewer.close()
    session.viewer = session.server.viewer()
    session.wait_shown(RED, session.box(session.top))
    assert "OK to exit" not in session.server.stderr and "Shut down anyway?" not in session.server.stderr


def test_a_signal_ends_the_server_inside_a_dialog(server):
    user = User(server)
    user.choose(Command.About)
    user.await_dialog(Dialog.About)
    server.stop()


def test_unattended_message_boxes_go_to_the_terminal_and_take_their_default(server):
    with connect(server):  # A stranger is nobody to ask.
        assert server.control("post", 0x112, int(Command.ControlPanel)).returncode == 0
        wait_for(lambda: "Couldn't find Quorix Control Panel" in server.stderr)
        server.client().sync()
        server.control("post", WM_CLOSE, 0)
        assert server.process.wait(TIMEOUT) == 0
    assert "Shut down anyway?" in server.stderr
