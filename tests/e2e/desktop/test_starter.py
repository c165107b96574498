"""Starting remote programs, against scripted rsh and rexec daemons."""

import contextlib
import ctypes
import os
import random
import socket
import struct
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

from harness import wait_for
from harness.desktop import UNKNOWN_HOST, Command, Dialog, User
from harness.waiting import TIMEOUT, receive

RSH, REXEC = 514, 512
RESERVED_PORTS = range(1020, 1024)
RSH_THEN_REXEC, REXEC_THEN_RSH, RSH_ONLY, REXEC_ONLY = range(4)
IF_RECEIVED, ALWAYS, NEVER = range(3)
PR_CAPBSET_DROP, CAP_NET_BIND_SERVICE = 24, 10
START_APP, RELOAD_APPS = 1425, 1426
FAILURE = 'Quorix Start Application Error: Quorix was unable to open a connection to the host "127.0.0.1".'


def read_text(connection):
    text = b""
    while (byte := receive(connection, 1)) != b"\0":
        text += byte
    return text.decode()


def is_closed(connection):
    with contextlib.suppress(ConnectionResetError):
        return connection.recv(1) == b""
    return True


def free_ports_below_the_ephemeral_range(count, claims):
    """Free ports that the system hands out for no bind of port 0 or outgoing connection, so that only a program that
    names one can take it once it is let go. Each is claimed, for as long as `claims` lasts, from the other runs of
    these tests, which are the ones that name such ports."""
    lowest_ephemeral = int(Path("/proc/sys/net/ipv4/ip_local_port_range").read_text().split()[0])
    ports, below = [], range(max(1024, lowest_ephemeral - 20000), lowest_ephemeral)
    for port in random.Random().sample(below, min(200, len(below))):
        claim = claims.enter_context(socket.socket(socket.AF_UNIX))
        with contextlib.suppress(OSError), socket.socket() as probe:
            claim.bind(f"\0quorix-test-port-{port}")
            probe.bind(("127.0.0.1", port))
            ports.append(port)
        if len(ports) == count:
            return ports
    raise AssertionError("no free ports below the ephemeral range")


class Host:
    """Both daemons, and stand-ins for the reserved ports. A daemon refuses connections until it is told to listen."""

    def __init__(self, sockets):
        self._sockets = sockets
        self._bound = {port: self._bind() for port in (RSH, REXEC)}
        self.ports = {port: bound.getsockname()[1] for port, bound in self._bound.items()}
        self.ports.update(zip(RESERVED_PORTS, free_ports_below_the_ephemeral_range(len(RESERVED_PORTS), sockets)))
        self.arguments = [word for port, real in self.ports.items() for word in ("--port", f"{port}={real}")]

    def _bind(self):
        bound = self._sockets.enter_context(socket.socket())
        bound.bind(("127.0.0.1", 0))
        bound.settimeout(TIMEOUT)
        return bound

    def listen(self, *ports):
        for port in ports:
            self._bound[port].listen()

    def offer(self, daemon):
        """The connection, the reserved port that it comes from and the port that is offered for the way back."""
        main, (_, source) = self._bound[daemon].accept()
        self._sockets.enter_context(main).settimeout(TIMEOUT)
        back_port = int(read_text(main))
        return main, next(port for port, real in self.ports.items() if real == source), back_port

    def accept(self, daemon):
        """The connection, and the port that is offered for the way back."""
        main, source, back_port = self.offer(daemon)
        assert source == back_port + 1
        return main, back_port

    def call_back(self, port, source="127.0.0.1"):
        return self._sockets.enter_context(
            socket.create_connection(("127.0.0.1", self.ports[port]), TIMEOUT, (source, 0))
        )

    def serve(self, daemon):
        """Both channels, and the three texts of the request."""
        main, back_port = self.accept(daemon)
        return main, self.call_back(back_port), [read_text(main) for _ in range(3)]

    def was_called(self, daemon):
        self._bound[daemon].settimeout(0)
        with contextlib.suppress(BlockingIOError), self._bound[daemon].accept()[0]:
            return True
        return False


@pytest.fixture
def host():
    with contextlib.ExitStack() as sockets:
        yield Host(sockets)


def app_list(**changes):
    entry = {
        "MenuItem": 1,
        "Title": "&Terminal",
        "ID": 12,
        "Host": "127.0.0.1",
        "User": "ann",
        "Command": "run it",
        **changes,
    }
    return "[APPS_HEADER]\nNum_of_apps=1\n12=App1\n[App1]\n" + "".join(
        f"{key}={value}\n" for key, value in entry.items()
    )


@pytest.fixture
def start(new_server, host):
    """Starts the listed application, with these changes to its entry."""

    def start_entry(**changes):
        user = User(new_server(*host.arguments, files={"dudozida.ini": app_list(**changes)}).start())
        user.post(START_APP, 0, 12)
        return user

    return start_entry


def await_output(user, status, text=None):
    at = user.await_dialog(Dialog.Output)
    user.await_field(at(100, 80), lambda shown: shown == status)
    if text:
        user.await_field(at(100, 30), lambda shown: shown == text)


def test_the_command_line_starts_an_entry_in_every_generation(new_server, host):
    host.listen(RSH)
    files = {"dudozida.ini": app_list(Output=NEVER)}
    server = new_server(*host.arguments, "SAIBQJ876", "12", files=files, hold=False).start()
    for expected_port in 1022, 1020:
        main, back_port = host.accept(RSH)
        assert back_port == expected_port
        with pytest.raises(ConnectionResetError):
            host.call_back(back_port, source="127.0.0.2").recv(1)
        back = host.call_back(back_port)
        assert [read_text(main) for _ in range(3)] == ["ann", "ann", "run it"]
        main.sendall(b"\0unwanted")
        assert is_closed(main) and is_closed(back)
        server.client().close()


def test_both_channels_reach_the_output_window_but_only_the_main_one_answers(start, host):
    host.listen(RSH)
    user = start(Host="localhost", Output=IF_RECEIVED)
    main, back, _ = host.serve(RSH)
    back.sendall(b"warning\n")
    await_output(user, "Sending command", "Host lookup in progress\nwarning\n")
    main.sendall(b"\0")
    await_output(user, "Application started")
    main.sendall(b"one\0\ntwo")
    main.close()
    back.close()
    await_output(user, "Application completed", "Host lookup in progress\nwarning\none\ntwo")
    user.viewer.press("Return")
    user.await_no_dialog()
    assert user.server.stderr == ""


@pytest.mark.parametrize("output", [ALWAYS, IF_RECEIVED], ids=["always", "if_received"])
def test_closing_the_output_window_drops_a_talkative_command(start, host, output):
    host.listen(RSH)
    user = start(Output=output)
    main, back, _ = host.serve(RSH)
    main.sendall(b"\0" + b"more and more\n" * 3000)
    await_output(user, "Application started")
    main.sendall(b"still more\n" * 20000)  # Still waiting to be read when the window closes.
    user.viewer.press("Escape")
    assert is_closed(main) and is_closed(back)
    user.await_no_dialog()


def test_a_refused_rsh_falls_back_to_rexec_whose_password_stays_secret(new_server, host):
    host.listen(REXEC)
    server = new_server(*host.arguments, "-c", files={"dudozida.ini": app_list()}).start()
    user = User(server)
    user.post(START_APP, 0, 12)
    user.await_dialog(Dialog.Password)
    user.viewer.type("seventeen-letters\n")
    main, back, request = host.serve(REXEC)
    assert request == ["ann", "seventeen-letter", "run it"]
    main.sendall(b"\1Login incorrect.\n")
    main.close()
    back.close()
    user.await_message(FAILURE)
    await_output(user, "Connection failed")
    user.await_field(
        user.await_dialog(Dialog.Output)(100, 30), lambda shown: shown.endswith("refused.\nLogin incorrect.\n")
    )
    server.stop()
    assert "seventeen" not in server.log + server.stderr + (server.home / "zalt.cap").read_text("latin-1")


@pytest.mark.parametrize("reply", [b"", b"\1", b"What?"], ids=["none", "refusal", "nonsense"])
def test_only_a_zero_is_an_acceptance(start, host, reply):
    host.listen(RSH, REXEC)
    user = start(Protocol=RSH_ONLY, Output=NEVER)
    main, back, _ = host.serve(RSH)
    main.sendall(reply)
    back.close()
    main.close()
    user.await_message(FAILURE)
    assert not host.was_called(REXEC)


def test_a_reset_after_the_start_does_not_run_the_command_again(start, host):
    host.listen(RSH, REXEC)
    user = start(Protocol=RSH_THEN_REXEC)
    main, back, _ = host.serve(RSH)
    main.sendall(b"\0")
    main.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    main.close()
    assert is_closed(back)
    user.await_message(FAILURE)
    assert not host.was_called(REXEC)


def test_cancelling_the_password_prompt_goes_on_with_rsh(start, host):
    host.listen(RSH, REXEC)
    user = start(Protocol=REXEC_THEN_RSH)
    user.viewer.click(*user.await_dialog(Dialog.Password)(110, 67))
    assert host.serve(RSH)[2] == ["ann", "ann", "run it"]
    assert not host.was_called(REXEC)


def test_the_password_prompt_waits_for_a_viewer_while_clients_are_served(new_server, host):
    host.listen(REXEC)
    files = {"dudozida.ini": app_list(Protocol=REXEC_ONLY)}
    server = new_server(*host.arguments, "SAIBQJ876", "12", files=files).start()
    assert "needs a password" in server.stderr and FAILURE not in server.stderr
    server.control("post", START_APP, 0, 12)
    wait_for(lambda: FAILURE in server.stderr, "the newer start to cancel the older")
    server.client().sync()

    user = User(server)
    user.await_dialog(Dialog.Password)
    user.viewer.type("secret\n")
    assert host.serve(REXEC)[2] == ["ann", "secret", "run it"]
    user.await_no_dialog()


def test_a_bad_host_and_a_busy_port_are_named(start, host):
    user = start(Host=UNKNOWN_HOST)
    user.await_message(f'could not resolve the host name "{UNKNOWN_HOST}"')
    await_output(user, "Connection failed")
    start(Host="1.2.3", Protocol=RSH_ONLY).await_message(
        'Quorix could not resolve the host name "1.2.3". The host name'
    )


def listening_on(port):
    return socket.create_server(("127.0.0.1", port))


def waiting_out_a_close_on(port):
    """A connection from the port that has been closed from this end, which leaves the port in TIME_WAIT."""
    peer = socket.create_server(("127.0.0.1", 0))
    link = socket.socket()
    link.bind(("127.0.0.1", port))
    link.connect(peer.getsockname())
    accepted = peer.accept()[0]
    link.close()
    accepted.close()
    return peer


@pytest.mark.parametrize("hold", [listening_on, waiting_out_a_close_on])
def test_a_port_for_the_way_back_that_is_held_gives_way_to_the_next_one_down(start, host, hold):
    host.listen(RSH)
    with hold(host.ports[1022]):
        start()
        main, source, back_port = host.offer(RSH)
    assert (source, back_port) == (1023, 1021)
    host.call_back(back_port)
    assert [read_text(main) for _ in range(3)] == ["ann", "ann", "run it"]


def test_a_missing_privilege_is_explained(new_server):
    if int(Path("/proc/sys/net/ipv4/ip_unprivileged_port_start").read_text()) <= max(RESERVED_PORTS):
        pytest.skip("this system reserves no ports")
    server = new_server(files={"dudozida.ini": app_list(Protocol=RSH_ONLY)})
    # Capabilities belong to a thread, so only this one and its child do without.
    with ThreadPoolExecutor(1) as thread:
        thread.submit(ctypes.CDLL(None).prctl, PR_CAPBSET_DROP, CAP_NET_BIND_SERVICE, 0, 0, 0)
        thread.submit(server.start).result()
    user = User(server)
    user.post(START_APP, 0, 12)
    user.await_message(FAILURE)
    user.await_field(user.await_dialog(Dialog.Output)(100, 30), lambda shown: "it needs privilege" in shown)


def test_the_dialog_insists_on_a_command_and_starts_what_was_typed(start, host):
    host.listen(REXEC)
    user = start(Command="")
    at = user.await_dialog(Dialog.Starter)
    user.viewer.type("\t\tsecret\n")
    user.await_message("You must specify an application or command")
    user.viewer.type("typed\t")
    user.viewer.press("Down")
    user.viewer.click(*at(40, 145))
    assert host.serve(REXEC)[2] == ["ann", "secret", "typed"]

    user.choose(Command.Starter)
    user.viewer.type("forgotten")
    user.viewer.click(*at(215, 145))
    user.await_no_dialog()
    user.choose(Command.Starter)
    user.await_field(at(100, 25), lambda shown: shown == "127.0.0.1")


def test_an_item_handed_to_the_manager_can_be_listed_and_started_from_the_menu(new_server, host):
    host.listen(REXEC)
    server = new_server(
        *host.arguments, files={"appdesk.exe": '#!/bin/sh\necho "$@" > "$QUORIX_HOME/called"\n'}
    ).start()
    os.chmod(server.home / "appdesk.exe", 0o700)
    user = User(server)
    user.choose(Command.Starter)
    user.viewer.type("127.0.0.1\tbob\tsecret\trun\t")
    user.viewer.press("End")
    user.viewer.click(*user.await_dialog(Dialog.Starter)(140, 145))
    called = server.home / "called"
    wait_for(lambda: called.exists() and called.read_text() == "SAIBQJ876\n", "the manager to start")

    path = server.home / "dudozida.ini"
    assert "Title=New Item" in path.read_text() and "secret" not in path.read_text()
    assert path.stat().st_mode & 0o777 == 0o600
    path.write_text(
        path.read_text().replace("[App0]", "[APPS_HEADER]\nNum_of_apps=1\n7=App1\n[App1]\nMenuItem=1\nID=7")
    )
    user.post(RELOAD_APPS, 0)
    user.open_menu()
    user.viewer.type("x\n")
    assert host.serve(REXEC)[2] == ["bob", "secret", "run"]
