"""What colormaps do to the screen."""

import numpy as np
import pytest
from Xlib import X, Xatom, Xutil

from harness import Op, XError, wait_for

WM_SYSCOMMAND, STARTER_COMMAND = 0x112, 302
LOCAL_MANAGER = {"WinMgt": {"ManageMode": 0}}


def store(client, colormap, colours):
    """`colours` maps pixels to RGB values with red in the low byte."""
    wide = {pixel: [0x101 * part for part in int(rgb).to_bytes(3, "little")] for pixel, rgb in colours.items()}
    items = b"".join(client.pack("IHHHBx", pixel, *rgb, 7) for pixel, rgb in wide.items())
    client.send(Op.StoreColors, "I", colormap, tail=items)
    client.sync()


def allocate_cells(client, colormap, count):
    return client.call(Op.AllocColorCells, "IHH", colormap, count, 0).unpack(f"{count}I", 32)


def installed(client):
    return client.call(Op.ListInstalledColormaps, "I", client.root).unpack("I", 32)[0]


def notices(client):
    """The colormap and state of each ColormapNotify so far."""
    return [event.unpack("IxB", 8) for event in client.events() if event.type == X.ColormapNotify]


class Swatch:
    """A window whose first row holds every pixel value."""

    def __init__(self, client, viewer, y, colormap=X.CopyFromParent):
        self.viewer = viewer
        values = {X.CWEventMask: X.ColormapChangeMask | X.ExposureMask, X.CWColormap: colormap}
        window = client.create_window(100, y, 256, 40, values, mapped=False)
        client.set_property(window, Xatom.WM_NORMAL_HINTS, Xatom.WM_SIZE_HINTS, [Xutil.USPosition] + [0] * 17, width=32)
        client.send(Op.MapWindow, "I", window)
        client.wait_event(X.Expose)
        client.put_pixels(window, client.create_gc(window), 0, 0, [range(256)])
        self.x, self.y = client.call(Op.TranslateCoordinates, "IIhh", window, client.root, 0, 0).unpack("hh", 12)

    def colours(self):
        return self.viewer.screen()[self.y, self.x : self.x + 256]

    def activate(self):
        self.viewer.click(self.x + 100, self.y + 20)


def test_storing_colours_recolours_the_screen_without_drawing(new_server):
    server = new_server(screen="640x480x8", settings=LOCAL_MANAGER).start()
    client, viewer = server.client(), server.viewer()
    swatch = Swatch(client, viewer, 100)
    cells = allocate_cells(client, client.colormap, 236)
    assert sorted(cells) == list(range(10, 246))
    with pytest.raises(XError) as refusal:
        allocate_cells(client, client.colormap, 1)
    assert refusal.value.code == X.BadAlloc

    expected = swatch.colours()
    assert (expected[0], expected[255]) == (0, 0xFFFFFF)
    for seed in (1, 2):
        expected[10:246] = np.random.default_rng(seed).integers(0, 1 << 24, 236)
        store(client, client.colormap, {cell: expected[cell] for cell in cells})
        assert np.array_equal(viewer.screen(incremental=True)[swatch.y, swatch.x : swatch.x + 256], expected)


def test_the_active_frames_colormap_has_the_whole_palette_until_another_program_takes_over(new_server):
    server = new_server(screen="640x480x8", settings=LOCAL_MANAGER).start()
    client, viewer = server.client(), server.viewer()
    store(client, client.colormap, {allocate_cells(client, client.colormap, 1)[0]: 0x336699})
    plain = Swatch(client, viewer, 50)
    usual = plain.colours()
    assert 0x336699 in usual

    private, colours = client.create_colormap(X.AllocAll), np.random.default_rng(1).integers(0, 1 << 24, 256)
    store(client, private, dict(enumerate(colours)))
    assert np.array_equal(plain.colours(), usual), "a map that is not installed does not show"
    special = Swatch(client, viewer, 200, private)
    changes = [(client.colormap, X.ColormapUninstalled), (private, X.ColormapInstalled)]
    assert np.array_equal(special.colours(), colours) and installed(client) == private
    assert notices(client)[-2:] == changes

    plain.activate()
    wait_for(lambda: installed(client) == client.colormap, "the default map")
    assert np.array_equal(plain.colours(), usual)
    assert notices(client) == [(private, X.ColormapUninstalled), (client.colormap, X.ColormapInstalled)]

    special.activate()
    wait_for(lambda: installed(client) == private, "the private map")
    assert notices(client) == changes
    server.control("post", WM_SYSCOMMAND, STARTER_COMMAND)
    assert client.wait_event(X.ColormapNotify).unpack("IxB", 8) == (private, X.ColormapUninstalled)
    assert np.array_equal(plain.colours()[:10], usual[:10]), "the dialog's colours"


@pytest.mark.parametrize("setting, cells", [(0, 236), (1, 254), (2, 256)])
def test_a_new_colormap_leaves_to_windows_what_the_setting_says(new_server, setting, cells):
    settings = {"WinMgt": {"ManageMode": 0, "ColorPreallocate": setting}}
    server = new_server(screen="640x480x8", settings=settings).start()
    client = server.client()
    colormap = client.create_colormap()
    colours = {cell: 0x102030 + cell for cell in allocate_cells(client, colormap, cells)}
    assert sorted(colours) == list(range(128 - cells // 2, 128 + cells // 2))
    swatch = Swatch(client, server.viewer(), 100, colormap)
    store(client, colormap, colours)
    assert list(swatch.colours()[list(colours)]) == list(colours.values())


def test_installing_a_colormap_on_true_colour_tells_the_windows_of_both_maps(server):
    client = server.client()
    colormap = client.create_colormap()
    listening = {X.CWEventMask: X.ColormapChangeMask}
    users = [client.create_window(10, 10, 5, 5, {**listening, X.CWColormap: colormap}) for _ in range(2)]
    other = client.create_window(10, 10, 5, 5, listening)
    client.sync()
    client.events()  # What creating the windows told.
    for _ in range(2):
        client.send(Op.InstallColormap, "I", colormap)
    client.send(Op.InstallColormap, "I", client.colormap)
    client.sync()
    heard = [event.unpack("IIxB", 4) for event in client.events() if event.type == X.ColormapNotify]
    gained = [(window, colormap, X.ColormapInstalled) for window in users]
    lost = [(window, colormap, X.ColormapUninstalled) for window in users]
    # The windows of each map in any order, but the maps in turn.
    assert heard[0] == (other, client.colormap, X.ColormapUninstalled)
    assert (sorted(heard[1:3]), sorted(heard[3:5])) == (gained, lost)
    assert heard[5:] == [(other, client.colormap, X.ColormapInstalled)]


def test_freeing_the_installed_colormap_installs_the_default(any_display):
    client = any_display.client()
    colormap = client.create_colormap()
    client.send(Op.InstallColormap, "I", colormap)
    assert installed(client) == colormap
    client.send(Op.FreeColormap, "I", colormap)
    assert installed(client) == client.colormap


def test_an_allocated_colour_shows_as_the_reply_says(any_display):
    client, viewer = any_display.client(), any_display.viewer()
    for wanted, among_sixteen in ((0x1234EE, 0xFF0000), (0xFFFFFF, 0xFFFFFF), (0x708090, 0x808080)):
        rgb = [0x101 * part for part in wanted.to_bytes(3, "big")]
        *given, pixel = client.call(Op.AllocColor, "IHHH2x", client.colormap, *rgb).unpack("HHH2xI", 8)
        client.create_window(10, 10, 5, 5, {X.CWBackPixel: pixel})
        client.sync()
        shown = int(viewer.screen()[12, 12])
        assert given == [0x101 * part for part in shown.to_bytes(3, "little")]
        assert shown == among_sixteen if client.depth == 4 else given == rgb
