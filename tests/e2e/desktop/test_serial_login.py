"""The server's side of the serial-line login, with stand-ins for its two libraries."""

import pytest

from harness import BUILD, wait_for
from harness.desktop import WM_CLOSE

SERIAL_LOGIN = 1429


def libraries(*names):
    stand_ins = {"skywire.dll": "serial_transport.so", "vuradud.dll": "serial_login.so"}
    return {name: (BUILD / "tests" / stand_ins[name]).read_bytes() for name in names}


@pytest.mark.parametrize("arguments, option", [(["ZALT_SKW", "2"], 4), ([], 3)], ids=["command line", "setting"])
def test_the_terminal_runs_until_it_has_a_result_for_the_transport(new_server, arguments, option):
    files = libraries("skywire.dll", "vuradud.dll")
    server = new_server(*arguments, settings={"Startup": {"StartupOption": option}}, files=files).launch()
    wait_for(lambda: "terminal: started" in server.stderr)
    for resets in 1, 2:
        server.control("post", SERIAL_LOGIN, 0)
        wait_for(lambda: len(server.stderr.splitlines()) == 1 + 2 * resets)
    server.control("post", WM_CLOSE, 0)
    wait_for(lambda: server.process.poll() is not None)
    assert server.stderr.splitlines() == [
        "terminal: started",
        "transport: reset",
        "terminal: started",
        "transport: reset",
        "transport: 127 0 2 COM2",
        "terminal: destroyed",
    ]
    assert "A line from the terminal" in server.log


def test_an_unknown_block_on_the_command_line_is_not_handed_on(new_server):
    server = new_server("ZALT_SKW", "2", "1234", files=libraries("skywire.dll")).launch()
    wait_for(lambda: server.control("post", SERIAL_LOGIN, 0).returncode == 0)
    assert wait_for(lambda: server.stderr) == "transport: reset\n"


def test_a_missing_login_library_is_fatal(new_server):
    server = new_server("ZALT_SKW", files=libraries("skywire.dll")).launch()
    server.expected_status = 3
    wait_for(lambda: server.process.poll() is not None)
    assert "Cannot load VURADUD.DLL.  Error code 2." in server.stderr
