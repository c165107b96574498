"""The way in for the user's other programs."""

import os
import socket
import stat
import subprocess
import sys

import pytest

from harness import BUILD, wait_for
from harness.desktop import Command, Dialog, User
from harness.waiting import TIMEOUT

MANAGER_TITLE, MANAGER_START = "Quorix X Application Manager", 1427
WM_SETTEXT, WM_ENDSESSION = 0x0C, 0x16
NOBODY = 65534
# A poke of AutoDragSize, as quorixctl sends it.
CALL = b"\1" + b"".join(len(text).to_bytes(4, "little") + text for text in [b"QuorixCtrl", b"SetDesk", b"AutoDragSize", b"\5\0"])


def complaint(result):
    assert result.returncode != 0 and result.stdout == "" and result.stderr.count("\n") == 1
    return result.stderr


def connect(server):
    link = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    link.settimeout(TIMEOUT)
    folder = os.open(server.home, os.O_PATH)  # The whole path may be too long for an address.
    link.connect(f"/proc/self/fd/{folder}/control.socket")
    os.close(folder)
    return link


def test_each_failure_gets_one_line_and_a_status(server):
    assert server.control("poke", "autodragsize", 5).returncode == 0
    assert "refused" in complaint(server.control("poke", "Volume", 11))
    assert "refused" in complaint(server.control("post", WM_SETTEXT, 0, 1234))
    assert "16-bit" in complaint(server.control("poke", "Volume", 70000))
    assert "AutoDragSize takes 0 to 32767, not '70000'" in complaint(server.control("poke", "autodragsize", 70000))
    assert "--help" in complaint(server.control("peek"))
    server.stop()
    assert "no server is running" in complaint(server.control("poke", "AutoDragSize", 5))


def test_the_socket_is_private_and_survives_silence_and_nonsense(server):
    assert stat.S_IMODE((server.home / "control.socket").stat().st_mode) == 0o600
    silent = [connect(server) for _ in range(50)]
    for packet in b"\1\xff\xff\xff\xff", b"\2", b"\3\0", bytes(10000):
        with connect(server) as link:
            link.send(packet)
            assert link.recv(9) == b"\3"
    assert server.control("poke", "AutoDragSize", 5).returncode == 0
    for link in silent:
        link.close()


@pytest.mark.skipif(os.geteuid() != 0, reason="only root can call as another user")
def test_another_user_hears_whose_server_it_is_and_is_turned_away_even_if_the_socket_is_opened_up(server):
    program = os.open(BUILD / "bin/quorixctl", os.O_RDONLY)
    folder = os.open(server.home, os.O_PATH)
    command = f"/proc/self/fd/{program}", "--home", f"/proc/self/fd/{folder}", "poke", "AutoDragSize", "5"
    options = {"pass_fds": [program, folder], "env": {"ASAN_OPTIONS": "detect_leaks=0"}}
    assert server.run(*command, **options).returncode == 0
    assert "belongs to another user" in complaint(server.run(*command, user=NOBODY, **options))

    server.home.chmod(0o755)
    (server.home / "control.socket").chmod(0o666)
    assert "the server in" in complaint(server.run(*command, user=NOBODY, **options))
    call = f"""
import socket
link = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
link.connect("/proc/self/fd/{folder}/control.socket")
try:
    link.send({CALL!r})
    print(link.recv(9) or "turned away")
except (BrokenPipeError, ConnectionResetError):
    print("turned away")"""
    assert server.run(sys.executable, "-c", call, pass_fds=[folder]).stdout == "b'\\x00'\n"
    assert server.run(sys.executable, "-c", call, user=NOBODY, pass_fds=[folder]).stdout == "turned away\n"
    os.close(program)
    os.close(folder)


def test_the_end_of_the_session_ends_the_process(server):
    server.control("post", WM_ENDSESSION, 0)
    server.client().sync()
    server.control("post", WM_ENDSESSION, 1)
    assert server.process.wait(TIMEOUT) == 0


def test_a_running_manager_is_shown_and_told_of_a_new_item(server):
    def start_manager():
        command = BUILD / "bin/quorixctl", "--home", server.home, "window", MANAGER_TITLE
        manager = server.spawn(*command, stdout=subprocess.PIPE, text=True)
        assert manager.stdout.readline() == MANAGER_TITLE + "\n"
        return manager

    user, manager = User(server), start_manager()
    user.choose(Command.Starter)
    user.viewer.type("127.0.0.1")
    user.viewer.click(*user.await_dialog(Dialog.Starter)(140, 145))
    assert manager.stdout.readline() == f"{MANAGER_START} 0 0\n"
    wait_for(user.active_window)
    user.viewer.press("Alt_L", "F4")
    assert manager.wait(TIMEOUT) == 0

    manager = start_manager()
    user.choose(Command.AppManager)
    wait_for(user.active_window)
    manager.kill()
    user.await_no_dialog()
    assert server.stderr == ""
    user.choose(Command.AppManager)
    user.await_message(f"Couldn't find {MANAGER_TITLE}")
