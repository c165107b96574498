"""Options, the home folder, the log, signals, and starts that fail."""

import re
import signal
import socket
import subprocess

import pytest
from Xlib import X

from harness import BUILD, Op, XError, wait_for


def winqorix(*arguments):
    return subprocess.run([BUILD / "bin/winqorix", *arguments], capture_output=True, text=True, timeout=60)


def failure(server, status):
    """What a server that cannot start says on the terminal."""
    server.expected_status = status
    server.launch()
    wait_for(lambda: server.process.poll() is not None, "the start to fail")
    server.stop()
    return server.stderr


def look_up(client, name):
    return client.call(Op.LookupColor, "IH2x", client.colormap, len(name), tail=name).unpack("HHH", 8)


def test_help_and_version_answer_and_a_bad_option_gets_one_line(tmp_path):
    for option, text in ("--help", "--listen ADDRESS"), ("--version", "Quorix 5.6"):
        result = winqorix(option)
        assert result.returncode == 0 and text in result.stdout
    for bad in "--bogus", "--display", "--display -1", "--screen 800x600x16", "--listen here", "--port 177":
        result = winqorix("--home", tmp_path / "home", *bad.split())
        assert result.returncode == 2 and result.stderr.count("\n") == 1 and bad.split()[0] in result.stderr
    assert not (tmp_path / "home").exists()


@pytest.mark.parametrize("number", [signal.SIGINT, signal.SIGTERM])
def test_a_signal_ends_the_server_cleanly_and_frees_its_ports_and_home(new_server, number):
    server = new_server().start()
    client = server.client()
    client.create_window(0, 0, 50, 50)
    client.send(Op.SetCloseDownMode, data=X.RetainPermanent)
    client.send(Op.GrabServer)
    client.sync()
    server.process.send_signal(number)
    assert client.read_to_end() == b""
    wait_for(lambda: server.process.poll() is not None)
    assert server.process.returncode == 0, server.stderr
    date = r"\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}"
    assert re.fullmatch(
        rf"Starting Quorix at {date}\n\n.*1995.*Orrindale\n"
        r"Version Number 506, Release release, Build 5\nVersion Profile 05\.06\.00\.r1\.05\n"
        rf"(.*\n)*Local IP address is 127\.0\.0\.1\n(.*\n)*Quorix normal termination {date}\n\n",
        server.log,
    )
    server.start()


def test_the_x_port_is_bound_to_the_listen_address_alone(new_server):
    server = new_server("--listen", "127.0.0.9", hold=False).start()
    socket.create_connection(("127.0.0.9", server.port)).close()
    with pytest.raises(ConnectionRefusedError):
        server.client()


def test_a_port_in_use_is_named_with_its_remedy(new_server):
    for which in "port", "monitor_port":
        server = new_server()
        with socket.create_server(("127.0.0.1", getattr(server, which))):
            message = failure(server, 1)
        assert str(getattr(server, which)) in message and "--display" in message


def test_a_second_server_leaves_a_home_in_use_alone(new_server, server):
    before = server.log, (server.home / "monitor.password").read_text()
    assert str(server.home) in failure(new_server(home=server.home), 1)
    assert (server.log, (server.home / "monitor.password").read_text()) == before
    server.client().sync()


def test_a_missing_default_font_ends_the_server(new_server, tmp_path):
    for kind, name in ("text", "fixed"), ("cursor", "cursor"):
        server = new_server(
            settings={"Fonts": {"DirPath": tmp_path / "none"}}, files={name.upper() + ".FON": "damaged"}
        )
        assert f"Font Path Error: could not open default {kind} font '{name}'" in failure(server, 1)


def test_a_missing_driver_is_a_fatal_error(new_server):
    server = new_server("ZALT_SKW")
    message = "Cannot load Quorix Skywire driver SKYWIRE.DLL. Error code 2"
    assert "Fatal Error: " + message in failure(server, 3)
    assert "\nFatal Quorix error!\n" + message in server.log


def test_a_driver_of_another_version_is_a_fatal_error(new_server, monkeypatch):
    monkeypatch.setenv("TRANSPORT_VERSION", "5")
    server = new_server("ZALT_SKW", files={"skywire.dll": (BUILD / "tests/serial_transport.so").read_bytes()})
    message = "Wrong version number in network driver. it is 5 it should be 7"
    assert "Fatal Error: " + message in failure(server, 3)
    assert "\nFatal Quorix error!\n" + message in server.log


def test_the_users_own_colour_file_takes_the_place_of_the_shipped_one(new_server, server):
    assert look_up(server.client(), b"Light Steel Blue") == (0xB0B0, 0xC4C4, 0xDEDE)
    client = new_server(files={"rgb.txt": "1 2 255 my own\r\n"}).start().client()
    assert look_up(client, b"MyOwn") == (0x0101, 0x0202, 0xFFFF)
    with pytest.raises(XError):
        look_up(client, b"red")
