"""Logging in through a display manager, and the access control that comes with it."""

import struct

import pytest
from Xlib import X

from harness import BUILD, Op, Refused, Xdmcp, wait_for
from harness.display_manager import COOKIE, SESSION, xdmcp_packet

STRANGER = "127.0.0.2"
NEIGHBOUR = "127.0.0.1"  # Another program on the manager's host.


def change_host(client, address, mode=X.HostInsert):
    client.send(Op.ChangeHosts, "BxH", X.FamilyInternet, len(address), data=mode, tail=bytes(address))


def test_a_direct_login_runs_from_the_query_to_the_reset(querying_server, manager):
    server = querying_server(WinMgt={"ManageMode": 0})
    display, session = struct.pack(">H", server.number), struct.pack(">I", SESSION)
    assert manager.expect(Xdmcp.Query) == bytes.fromhex("0001 0002 0001 00")
    manager.be_willing()
    request = display + bytes.fromhex("01 0000 01 0004 7f000001 0000 0000 01 0012") + COOKIE[0] + bytes(2)
    assert manager.expect(Xdmcp.Request) == bytes.fromhex("0001 0007 0027") + request
    manager.accept()
    manage = bytes.fromhex("0001 000a 0017") + session + display + b"\0\x0fMIT-unspecified"
    assert manager.expect(Xdmcp.Manage) == manage

    greeter = server.client(auth=COOKIE)
    greeter.create_window(10, 10, 200, 100)
    keep_alive = bytes.fromhex("0001 000d 0006") + display + session
    assert manager.expect(Xdmcp.KeepAlive) == keep_alive
    # Another host's word is no answer, so the KeepAlive goes again.
    manager.send(Xdmcp.Alive, False, SESSION, source=STRANGER)
    assert manager.expect(Xdmcp.KeepAlive) == keep_alive

    server.client(auth=COOKIE).leave()
    user = server.client(auth=COOKIE, source=STRANGER)
    user.create_window(50, 50, 200, 100)
    # Even a client that keeps its resources is finished by the reset.
    user.send(Op.SetCloseDownMode, data=X.RetainPermanent)
    user.sync()
    greeter.close()
    assert user.read_to_end() == b""
    wait_for(lambda: "Quorix Server reset" in server.log)
    assert "XDMCP session ended: the display manager's connection closed\n" in server.log
    after = [server.client(source=STRANGER) for _ in range(2)]
    assert after[0].call(Op.ListHosts).unpack("xB6xH") == (X.DisableAccess, 0)
    assert [client.id_base for client in after] == [1 << 22, 2 << 22]


@pytest.mark.parametrize(
    "running, session, reason",
    [
        (False, SESSION, "the display manager says the session is not running"),
        (True, SESSION + 1, "the display manager answered for another session"),
    ],
    ids=["not-running", "another-session"],
)
def test_a_manager_that_knows_no_such_session_ends_it_with_a_reset(querying_server, manager, running, session, reason):
    server = querying_server()
    manager.manage()
    greeter = server.client(auth=COOKIE)
    greeter.create_window(10, 10, 200, 100)
    manager.expect(Xdmcp.KeepAlive)
    assert not server.admits(source=STRANGER)
    manager.send(Xdmcp.Alive, running, session)
    assert greeter.read_to_end() == b""
    wait_for(lambda: "Quorix Server reset" in server.log)
    assert f"XDMCP session ended: {reason}\n" in server.log
    # It ended on the answer, with no KeepAlive sent again, and the reset opens the XDM dialog rather than asking anew.
    heard = manager.all_heard()
    assert heard.count(Xdmcp.KeepAlive) == 1 and heard[-1] == Xdmcp.KeepAlive


def test_only_the_cookie_makes_a_connection_the_managers(querying_server, manager):
    server = querying_server()
    manager.manage()
    manager.send(Xdmcp.Failed, SESSION + 1, b"no")
    for source in STRANGER, NEIGHBOUR:
        manager.send(Xdmcp.Failed, SESSION, b"no", source=source)
    # The answer to this shows that those before it have been read, and have ended nothing.
    manager.send(Xdmcp.Refuse, SESSION)
    manager.expect(Xdmcp.Request)
    forged = COOKIE[0], bytes(16)
    for source in STRANGER, NEIGHBOUR:
        manager.accept(forged, source=source)
    manager.accept()
    manager.expect(Xdmcp.Manage)

    for options in {}, {"source": STRANGER}, {"auth": forged}, {"auth": (COOKIE[0], COOKIE[1][:8])}:
        with pytest.raises(Refused, match="^Client is not authorized to connect to Server$"):
            server.client(**options)
    assert f"Refused a connection from {STRANGER}\n" in server.log
    greeter = server.client(auth=COOKIE)
    # The cookie is the only way in, from the manager's host as from any other.
    assert not server.admits() and not server.admits(source=STRANGER)
    assert greeter.call(Op.ListHosts).unpack("xB6xH") == (X.EnableAccess, 0)


def test_without_a_cookie_the_manager_is_known_by_its_address(querying_server, manager):
    server = querying_server()
    manager.manage(cookie=(b"", b""))
    assert not server.admits(source=STRANGER)
    assert server.admits()
    # Once the session runs, a refusal is no answer to anything, and must not open the server.
    manager.send(Xdmcp.Unwilling, b"", b"")
    manager.send(Xdmcp.Decline, b"no", b"", b"")
    manager.expect(Xdmcp.KeepAlive)
    assert not server.admits(source=STRANGER)


def test_a_keep_alive_that_cannot_be_sent_leaves_the_session_as_it_is(querying_server, manager, tmp_path, monkeypatch):
    unreachable = tmp_path / "unreachable"
    monkeypatch.setenv("LD_PRELOAD", str(BUILD / "tests/unreachable_network.so"))
    monkeypatch.setenv("UNREACHABLE", str(unreachable))
    # The sanitizer's runtime is loaded after the stand-in, which is what lets the stand-in see the server's sends.
    server = querying_server(asan_options="verify_asan_link_order=0")
    manager.manage()
    greeter = server.client(auth=COOKIE)
    greeter.sync()
    manager.expect(Xdmcp.KeepAlive)
    unreachable.touch()
    wait_for(lambda: not unreachable.exists(), "a KeepAlive to fail")
    assert not server.admits(source=STRANGER)
    # The route is back, and so is the keep-alive, whose answer keeps the session.
    manager.expect(Xdmcp.KeepAlive)
    manager.send(Xdmcp.Alive, True, SESSION)
    assert not server.admits(source=STRANGER)
    greeter.close()
    wait_for(lambda: "Quorix Server reset" in server.log)
    assert "XDMCP session ended: the display manager's connection closed\n" in server.log


@pytest.mark.parametrize(
    "steps, answer",
    [
        (0, (Xdmcp.Unwilling, b"", b"busy")),
        (1, (Xdmcp.Decline, b"%s%n" * 1000, b"", b"")),
        (1, (Xdmcp.Accept, SESSION, b"UNKNOWN", b"", *COOKIE)),
        (2, (Xdmcp.Failed, SESSION, b"bad")),
        # A refusal ends the exchange whatever it waits for.
        (0, (Xdmcp.Decline, b"no", b"", b"")),
        (1, (Xdmcp.Unwilling, b"", b"busy")),
        (2, (Xdmcp.Unwilling, b"", b"busy")),
        (2, (Xdmcp.Decline, b"no", b"", b"")),
    ],
    ids=[
        "unwilling",
        "declined",
        "authentication",
        "failed",
        "declined-query",
        "unwilling-request",
        "unwilling-manage",
        "declined-manage",
    ],
)
def test_a_manager_that_says_no_ends_the_exchange_and_the_access_control(querying_server, manager, steps, answer):
    server = querying_server()
    asked = [Xdmcp.Query, Xdmcp.Request, Xdmcp.Manage][: steps + 1]
    for question, reply in zip(asked, [manager.be_willing, manager.accept][:steps]):
        manager.expect(question)
        reply()
    manager.expect(asked[-1])
    assert not server.admits()

    # None of these may pass for a willing host.
    willing = xdmcp_packet(Xdmcp.Willing, b"", b"name", b"status")
    for packet in b"", willing[:5], willing[:-1], b"\0\2" + willing[2:], xdmcp_packet(Xdmcp.Willing, b"", b"", b"", 0):
        manager.send_bytes(packet)
    manager.send_bytes(willing, source=STRANGER)

    manager.send(*answer)
    # Sooner than the time-out would end it.
    wait_for(lambda: server.admits() or manager.all_heard().count(asked[-1]) == 4)
    assert server.admits() and set(manager.all_heard()) == set(asked)


@pytest.mark.parametrize("method, query", [(1, Xdmcp.BroadcastQuery), (2, Xdmcp.IndirectQuery)])
def test_a_host_found_by_a_search_gets_a_direct_query(querying_server, manager, method, query):
    server = querying_server(method)
    assert manager.expect(query) == struct.pack(">HHHB", 1, query, 1, 0)
    manager.be_willing()
    manager.manage()
    server.client(auth=COOKIE).sync()


def test_the_host_list_is_closed_to_clients_outside_an_exchange(server):
    client = server.client(source=STRANGER)
    change_host(client, [10, 0, 0, 1])
    change_host(client, [10, 0, 0, 1], X.HostDelete)
    client.send(Op.SetAccessControl, data=X.EnableAccess)
    assert [error.code for error in client.errors()] == [X.BadAccess] * 3


def test_in_a_session_clients_choose_who_gets_in(querying_server, manager, order):
    server = querying_server()
    manager.manage()
    client = server.client(order, auth=COOKIE)
    change_host(client, bytes(21))
    assert [(error.code, error.value) for error in client.errors()] == [(X.BadValue, 21)]

    longer = [127, 0, 0, 2, 9, 9]
    change_host(client, longer)
    hosts = client.call(Op.ListHosts)
    assert hosts.unpack("xB6xH") == (X.EnableAccess, 1)
    assert hosts.tail == client.pack("BxH6B2x", 0, 6, *longer)
    assert server.admits(source=STRANGER)

    change_host(client, longer, X.HostDelete)
    client.sync()
    assert not server.admits(source=STRANGER)
    client.send(Op.SetAccessControl, data=X.DisableAccess)
    client.sync()
    assert server.admits(source=STRANGER)
