"""The programs that people inspect a display with run without an error and tell the truth."""

import re

from Xlib import Xatom

from harness import wait_for


def output_of(server, *command):
    result = server.run(*command)
    assert (result.returncode, result.stderr) == (0, "")
    return re.sub(" +", " ", result.stdout)


def test_xdpyinfo_describes_the_screen(server):
    text = output_of(server, "xdpyinfo", "-queryExtensions")
    for line in ["version number: 11.0", "XIE (opcode: 128", "dimensions: 800x600 pixels", "class: TrueColor"]:
        assert line in text


def test_xwininfo_and_xprop_show_a_window(server):
    client = server.client(">")
    window = client.create_window(10, 20, 300, 200)
    child = client.create_window(5, 6, 30, 40, parent=window)
    client.set_property(window, Xatom.WM_NAME, Xatom.STRING, b"sample")
    client.set_property(window, client.intern("NUMBERS"), Xatom.CARDINAL, [1, 70000], 32)
    client.sync()
    tree = output_of(server, "xwininfo", "-root", "-tree")
    assert f'{window:#x} "sample": () 300x200+10+20 +10+20' in tree
    assert f"{child:#x} (has no name): () 30x40+5+6 +15+26" in tree
    assert "Map State: IsViewable" in output_of(server, "xwininfo", "-all", "-name", "sample")
    output_of(server, "xprop", "-name", "sample", "-f", "NOTE", "8s", "-set", "NOTE", "hello")
    assert output_of(server, "xprop", "-id", str(window)).splitlines() == [
        'NOTE(STRING) = "hello"',
        "NUMBERS(CARDINAL) = 1, 70000",
        'WM_NAME(STRING) = "sample"',
    ]


def test_xev_reports_what_the_user_does(server, tmp_path):
    log, viewer = tmp_path / "xev.log", server.viewer()
    with open(log, "w") as file:
        server.spawn("stdbuf", "-oL", "xev", "-geometry", "200x200+50+50", stdout=file, stderr=file)
    wait_for(lambda: "Expose event" in log.read_text(), "the window")
    viewer.click(200, 200)
    viewer.type("Q")
    wait_for(lambda: "(keysym 0x51, Q)" in log.read_text(), "the key")
    assert re.search(r"ButtonPress event.*\n.*\(148,148\), root:\(200,200\)", log.read_text())
    assert "X Error" not in log.read_text()
