"""The settings file, and changing settings of a running server with quorixctl."""

import configparser
import re
import socket
import struct

import pytest
from Xlib import X

from harness import ROOT, Op, wait_for
from harness.waiting import TIMEOUT
from harness.desktop import Command, Dialog, User

FIRST_SETTINGS = (ROOT / "resources/winQorix.ini").read_text()
FRAMED = {"WinMgt": {"ManageMode": 0}}
RED = 0x0000FF


def poke(server, item, value):
    assert server.control("poke", item, value).returncode == 0


def framed_window(client, x, y, width, height):
    window = client.create_window(x, y, width, height, {X.CWEventMask: X.StructureNotifyMask})
    client.wait_event(X.MapNotify)
    client.events()
    return window, client.tree(window)[0]


def test_without_a_settings_file_the_starter_opens_and_the_version_is_stamped(new_server):
    server = new_server()
    (server.home / "winQorix.ini").unlink()
    User(server.start()).await_dialog(Dialog.Starter)
    assert (server.home / "version").read_text().split() == ["[Quorix]", "winqorix=05.06.00.r1.05"]


def test_the_first_settings_file_names_every_setting_that_is_read():
    ini = configparser.ConfigParser()
    ini.optionxform = str
    ini.read_string(FIRST_SETTINGS)
    read = re.findall(r'k(\w+)\.Read\w+(?:<\w+>)?\("(\w+)"', (ROOT / "frontend/settings.cpp").read_text())
    assert sorted(read) == sorted((section, key) for section in ini.sections() for key in ini[section])


@pytest.mark.parametrize(
    "value", ["abc", "-1", "99999999999999999999", "%s%n;" * 900], ids=["word", "minus", "huge", "long"]
)
def test_a_file_full_of_nonsense_starts_the_server_and_survives_writing_back(new_server, value):
    lines = re.sub(r"(?m)^(\w+)=.*", rf"\1={value}", FIRST_SETTINGS).splitlines()
    lines += ["[unclosed", "=", "no value", "\x01\xff"]
    server = new_server(files={"winQorix.ini": "\n".join(lines) + "\n"}).start()
    server.client().create_window(10, 10, 100, 100)
    User(server).choose(Command.ExtendedScreen)

    path = server.home / "winQorix.ini"
    wait_for(lambda: re.search(rb"ExtScrScale=8\s", path.read_bytes()))
    written = {"ExtScrEnable": "ExtScrEnable=1", "ExtScrScale": "ExtScrScale=8"}
    assert path.read_text("latin-1").splitlines() == [written.get(line.split("=")[0], line) for line in lines]


def test_the_root_mode_and_the_extended_screen_change_at_once_but_not_in_the_file(server):
    before = (server.home / "winQorix.ini").read_bytes()
    client, viewer = server.client(), server.viewer()
    client.change_window(client.root, {X.CWBackPixel: RED})
    client.sync()
    poke(server, "RootWinMode", 2)
    viewer.wait_until(lambda screen: screen[5, 5] not in (RED, 0, 0xFFFFFF))
    poke(server, "RootWinMode", 0)
    viewer.wait_until(lambda screen: screen[5, 5] == screen[580, 780] == RED)
    poke(server, "ExtScrEnable", 1)
    poke(server, "ExtScrEnable", 1)
    viewer.wait_until(lambda screen: screen[580, 780] != RED)
    poke(server, "ExtScrEnable", 0)
    viewer.wait_until(lambda screen: screen[580, 780] == RED)
    assert server.control("poke", "SAIBQJ876", 1).returncode != 0
    assert (server.home / "winQorix.ini").read_bytes() == before


def poke_as_a_control_panel(server, item, value):
    """What another control panel may send, which quorixctl would refuse."""
    counted = lambda data: struct.pack("<I", len(data)) + data
    texts = [b"QuorixCtrl", b"SetDesk", item.encode(), struct.pack("<H", value)]
    with socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET) as panel:
        panel.settimeout(TIMEOUT)
        panel.connect(str(server.home / "control.socket"))
        panel.send(b"\x01" + b"".join(map(counted, texts)))
        assert panel.recv(1) == b"\0"


def test_quorixctl_refuses_a_value_out_of_range_and_the_server_keeps_the_root_as_it_was(new_server):
    server = new_server(settings={"WinMgt": {"RootWinMode": 1}}).start()
    client, viewer = server.client(), server.viewer()
    desktop = viewer.screen()[50, 50]
    client.change_window(client.root, {X.CWBackPixel: RED})
    for value in -1, 3, 7, 65536, "two":
        refused = server.control("poke", "RootWinMode", value)
        assert (refused.returncode, refused.stderr) == (2, f"quorixctl: RootWinMode takes 0 to 2, not '{value}'\n")
    poke_as_a_control_panel(server, "RootWinMode", 7)
    cover = client.create_window(20, 20, 100, 100, {X.CWBackPixel: 0})
    viewer.wait_until(lambda screen: screen[50, 50] == 0)
    client.send(Op.DestroyWindow, "I", cover)
    viewer.wait_until(lambda screen: screen[50, 50] == desktop)
    client.sync()
    assert viewer.screen()[50, 50] == desktop != RED


def test_the_manage_mode_frames_and_frees_existing_windows(server):
    client = server.client()
    window, _ = framed_window(client, 50, 60, 200, 100)
    for mode, framed in (0, True), (1, False), (2, True):
        poke(server, "ManageMode", mode)
        assert (client.tree(window)[0] != client.root) == framed


def test_the_click_interval_turns_the_chord_on_and_off(server):
    client, viewer = server.client(), server.viewer()
    client.create_window(0, 0, 200, 200, {X.CWEventMask: X.ButtonPressMask})
    client.sync()
    viewer.move(50, 50)
    for interval, buttons in (60000, [2]), (0, [1, 3]):
        poke(server, "ClickInterval", interval)
        for down in True, False:
            viewer.button(1, down)
            viewer.button(3, down)
        assert [client.wait_event(X.ButtonPress).detail for _ in buttons] == buttons


@pytest.mark.parametrize("restricted", [0, 1])
def test_big_windows_can_be_forbidden(new_server, restricted):
    server = new_server(settings={"WinMgt": {"ManageMode": 0, "BigWinRestrict": 1 - restricted}}).start()
    client = server.client()
    window, frame = framed_window(client, -400, 60, 600, 100)
    poke(server, "BigWinRestrict", restricted)
    x, y, width, *_ = client.geometry(frame)
    server.viewer().drag((x + width - 2, y + 60), (700, y + 60))
    wait_for(lambda: client.geometry(window)[2] != 600)
    assert (client.geometry(window)[2] > 900) != restricted


def test_auto_drag_follows_its_switch_and_its_step(new_server):
    server = new_server(settings=FRAMED).start()
    client, viewer = server.client(), server.viewer()
    window, frame = framed_window(client, 500, 60, 600, 100)
    client.change_window(window, {X.CWEventMask: X.EnterWindowMask})
    client.change_window(frame, {X.CWEventMask: X.StructureNotifyMask})
    client.sync()
    poke(server, "AutoDragEnable", 0)
    viewer.move(799, 120)
    client.wait_event(X.EnterNotify)
    assert client.geometry(frame)[0] == 500

    poke(server, "AutoDragSize", 70)
    poke(server, "AutoDragEnable", 1)
    viewer.move(799, 121)
    assert [client.wait_event(X.ConfigureNotify).unpack("h", 16)[0] for _ in range(2)] == [430, 360]


def test_color_preallocation_decides_how_much_of_a_new_colormap_is_free(new_server):
    server = new_server(screen="800x600x8").start()
    client = server.client()
    for mode, free in enumerate([236, 254, 256]):
        poke(server, "ColorPreallocate", mode)
        colormap = client.create_colormap()
        for count in free, 1:
            client.send(Op.AllocColorCells, "IHH", colormap, count, 0)
        client.reply()
        assert [error.code for error in client.errors()] == [X.BadAlloc]
