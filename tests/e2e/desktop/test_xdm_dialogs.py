"""Choosing a display manager in the XDM dialogs."""

import socket

import pytest
from Xlib import X

from harness import Op, Refused, Xdmcp, wait_for
from harness.desktop import UNKNOWN_HOST, Command, Dialog, User
from harness.display_manager import COOKIE, SESSION
from harness.waiting import TIMEOUT

HOST_FIELD, CONNECT, FIND_HOSTS, INDIRECT, CANCEL = (140, 15), (240, 15), (235, 157), (40, 157), (180, 185)
INDIRECT_FIELD = (150, 157)
STRANGER = "127.0.0.2"


@pytest.fixture
def login(new_server, manager):
    """The user of a server whose start-up action is the XDM login."""

    def start(**startup):
        settings = {"Startup": {"StartupOption": 1, **startup}}
        return User(new_server(*manager.arguments, settings=settings, hold=False).start())

    return start


def checks_access(client):
    return client.call(Op.ListHosts).detail == X.EnableAccess


def test_a_typed_host_is_asked_and_cancel_leaves_its_session_alone(login, manager):
    user = login()
    user.await_dialog(Dialog.XdmLogin)
    user.viewer.type(UNKNOWN_HOST + "\n")
    user.await_message("XDM Login Error: Host not found!")
    user.viewer.type("localhost\n")
    user.await_dialog(Dialog.XdmStatus)
    manager.manage()
    session = user.server.client(auth=COOKIE)
    user.await_no_dialog()

    user.choose(Command.XdmLogin)
    user.viewer.click(*user.await_dialog(Dialog.XdmLogin)(*CANCEL))
    user.await_no_dialog()
    assert checks_access(session)
    session.close()
    wait_for(lambda: "Quorix Server reset" in user.server.log)
    user.await_dialog(Dialog.XdmLogin)


def test_while_a_session_runs_the_dialog_asks_for_nothing_and_the_session_ends_with_its_manager(login, manager):
    user = login(DirectHost="127.0.0.1", RandomHost=1, IndirectHost="localhost")
    manager.manage()
    session = user.server.client(auth=COOKIE)
    user.await_no_dialog()
    heard = len(manager.all_heard())

    refusal = "An XDM session is running. Log out of it before asking for another."
    for presses, caption in [
        ([FIND_HOSTS], "XDM Find Hosts Error"),
        ([INDIRECT, FIND_HOSTS], "XDM Find Hosts Error"),
        ([CONNECT], "XDM Login Error"),
        # A name that would have to be looked up is refused at once, and not kept.
        ([INDIRECT, UNKNOWN_HOST, FIND_HOSTS], "XDM Find Hosts Error"),
        ([HOST_FIELD, UNKNOWN_HOST, CONNECT], "XDM Login Error"),
    ]:
        message = f"{caption}: {refusal}"
        shown = user.server.stderr.count(message)
        user.choose(Command.XdmLogin)
        at = user.await_dialog(Dialog.XdmLogin)
        for press in presses:
            if isinstance(press, str):
                user.viewer.type(press)
            else:
                user.viewer.click(*at(*press))
        wait_for(lambda: user.server.stderr.count(message) > shown, "the refusal")
        user.viewer.press("Return")
        user.viewer.click(*at(*CANCEL))
        user.await_no_dialog()
    user.choose(Command.XdmLogin)
    at = user.await_dialog(Dialog.XdmLogin)
    user.await_field(at(*HOST_FIELD), lambda shown: shown == "127.0.0.1")
    user.viewer.click(*at(*INDIRECT))
    user.await_field(at(*INDIRECT_FIELD), lambda shown: shown == "localhost")
    user.viewer.click(*at(*CANCEL))
    user.await_no_dialog()
    assert "not found" not in user.server.stderr

    queries = {Xdmcp.Query, Xdmcp.BroadcastQuery, Xdmcp.IndirectQuery, Xdmcp.Request}
    assert not queries & set(manager.all_heard()[heard:])
    assert checks_access(session) and not user.server.admits(source=STRANGER)
    manager.expect(Xdmcp.KeepAlive)
    session.close()
    wait_for(lambda: "Quorix Server reset" in user.server.log)
    assert not checks_access(user.server.client(source=STRANGER))


def test_a_session_whose_manager_has_lost_it_ends_and_the_dialog_asks_again(login, manager):
    user = login(DirectHost="127.0.0.1", RandomHost=1)
    manager.manage()
    session = user.server.client(auth=COOKIE)
    user.await_no_dialog()
    manager.expect(Xdmcp.KeepAlive)
    # A manager started again knows nothing of the session.
    manager.send(Xdmcp.Alive, False, SESSION)
    assert session.read_to_end() == b""
    at = user.await_dialog(Dialog.XdmLogin)
    user.await_field(at(*HOST_FIELD), lambda shown: shown == "127.0.0.1")
    user.viewer.click(*at(*CONNECT))
    manager.manage()
    user.server.client(auth=COOKIE).sync()
    user.await_no_dialog()
    assert checks_access(user.server.client(auth=COOKIE)) and not user.server.admits(source=STRANGER)


def test_cancel_in_the_status_dialog_ends_the_exchange(login, manager):
    user = login(DirectHost="127.0.0.1", RandomHost=1)
    manager.expect(Xdmcp.Query)
    user.await_dialog(Dialog.XdmStatus)
    with pytest.raises(Refused):
        user.server.client()
    user.viewer.press("Escape")
    user.await_no_dialog()
    assert not checks_access(user.server.client())


@pytest.mark.parametrize(
    "willing, answer, text",
    [
        (False, (Xdmcp.Unwilling, b"", b"busy"), "Manager unwilling Host unwilling"),
        (True, (Xdmcp.Decline, b"full", b"", b""), "Session declined full"),
    ],
    ids=["unwilling", "declined"],
)
def test_a_refusal_closes_the_status_dialog_and_tells_the_user_why(login, manager, willing, answer, text):
    user = login(DirectHost="127.0.0.1", RandomHost=1)
    manager.expect(Xdmcp.Query)
    user.await_dialog(Dialog.XdmStatus)
    if willing:
        manager.be_willing()
        manager.expect(Xdmcp.Request)
    manager.send(*answer)
    user.await_message(f"XDM Login Error: FATAL ERROR: {text}")
    user.await_no_dialog()


def test_the_second_of_two_hosts_with_one_name_gets_the_query(login, manager):
    user = login(XDMOption=1)
    at = user.await_dialog(Dialog.XdmLogin)
    manager.expect(Xdmcp.BroadcastQuery)
    with socket.socket(type=socket.SOCK_DGRAM) as second:
        second.bind(("127.0.0.2", manager.socket.getsockname()[1]))
        second.settimeout(TIMEOUT)
        manager.be_willing(b"twin")
        manager.be_willing(b"twin")
        manager.be_willing(b"twin", source="127.0.0.2")
        manager.be_willing(b"last", source="127.0.0.3")

        def last_is_listed(shown):
            user.viewer.click(*at(100, 110))
            user.viewer.press("End")
            return shown == "last"

        user.await_field(at(*HOST_FIELD), last_is_listed)
        user.viewer.press("Up")
        user.viewer.press("Return")
        assert second.recv(100)[3] == Xdmcp.Query
    assert Xdmcp.Query not in manager.all_heard()


def test_an_indirect_host_that_has_to_be_looked_up_gets_an_indirect_query(login, manager):
    user = login()
    at = user.await_dialog(Dialog.XdmLogin)
    user.viewer.click(*at(*INDIRECT))
    user.viewer.type("1.2.3")
    user.viewer.click(*at(*FIND_HOSTS))
    user.await_message("XDM Find Hosts Error: Host not found!")
    # Host tables are read by exact name, so only the resolver knows "LocalHost" and its answer comes later.
    user.viewer.press("Shift_L", "L")
    user.viewer.type("ocal")
    user.viewer.press("Shift_L", "H")
    user.viewer.type("ost")
    user.viewer.click(*at(*FIND_HOSTS))
    manager.expect(Xdmcp.IndirectQuery)
    assert manager.heard == [Xdmcp.IndirectQuery] and user.server.stderr.count("not found") == 1

    manager.be_willing(b"found")
    user.await_field(at(*HOST_FIELD), lambda shown: shown == "found")
    user.viewer.click(*at(240, 15))
    manager.manage()


def test_an_unattended_login_takes_even_a_nameless_host(login, manager):
    user = login(XDMOption=1, RandomHost=1)
    manager.expect(Xdmcp.BroadcastQuery)
    assert user.active_window() is None
    manager.be_willing(b"", b"")
    manager.manage()
