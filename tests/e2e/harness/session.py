"""A client and the user at the same screen, and the geometry of the frames between them."""

from typing import NamedTuple

import numpy as np
from Xlib import X, Xatom

from .opcodes import Op

# The built-in window manager runs until another one starts.
MANAGED = {"ManageMode": 2}

CAPTION_BOX, ICON_SIZE = 22, 36

NORMAL, ICONIC = 1, 3
TYPES = {"WM_HINTS": Xatom.WM_HINTS, "WM_NORMAL_HINTS": Xatom.WM_SIZE_HINTS, "WM_PROTOCOLS": Xatom.ATOM}

RED, GREEN, BLUE = 0x0000FE, 0x00FE00, 0xFE0000


class Box(NamedTuple):
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def middle(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def of(self, screen):
        return screen[max(self.y, 0) : max(self.bottom, 0), max(self.x, 0) : max(self.right, 0)]


def extent(mask):
    """The box around a screen's true pixels, or None."""
    rows, columns = np.nonzero(mask)
    if not len(rows):
        return None
    return Box(*map(int, (columns.min(), rows.min(), np.ptp(columns) + 1, np.ptp(rows) + 1)))


class Session:
    def __init__(self, server):
        self.server, self.client, self.viewer = server, server.client(), server.viewer()

    def settle(self):
        """Waits until the server has acted on what both have sent. No menu, drag or message box may be open."""
        self.client.sync()
        self.viewer.screen()
        self.client.sync()

    def events(self, *types):
        """The client's events of these types since the last call."""
        self.settle()
        return [event for event in self.client.events() if event.type in types]

    def window(self, x, y, width, height, color=RED, events=0, border=0, values=None, mapped=True, **properties):
        """A child of the root. Each property is bytes or a list of 32-bit items."""
        values = {X.CWBackPixel: color, X.CWEventMask: events, **(values or {})}
        window = self.client.create_window(x, y, width, height, values, border=border, mapped=False)
        self.set_properties(window, **properties)
        if mapped:
            self.client.send(Op.MapWindow, "I", window)
        self.client.sync()
        return window

    def set_properties(self, window, **properties):
        for name, value in properties.items():
            kind, width = (Xatom.STRING, 8) if isinstance(value, bytes) else (TYPES.get(name, Xatom.CARDINAL), 32)
            self.client.set_property(window, self.client.intern(name), kind, value, width)
        self.client.sync()

    def parent(self, window):
        return self.client.tree(window)[0]

    def box(self, window):
        """The window's inside, on the screen."""
        reply = self.client.call(Op.TranslateCoordinates, "IIhh", window, self.client.root, 0, 0)
        return Box(*reply.unpack("hh", 12), *self.client.geometry(window)[2:4])

    def frame(self, window):
        return self.box(self.parent(window))

    def viewable(self, window):
        return self.client.call(Op.GetWindowAttributes, "I", window).data[26] == X.IsViewable

    def state(self, window):
        return self.client.get_property(window, self.client.intern("WM_STATE"))

    def focus(self):
        return self.client.call(Op.GetInputFocus).unpack("I", 8)[0]

    def caption(self, window):
        frame = self.frame(window)
        return frame.x + 2 * CAPTION_BOX, frame.y + 14

    def click_box(self, window, name):
        frame, place = self.frame(window), ["close", "maximize", "minimize"].index(name)
        self.viewer.click(frame.right - 15 - place * CAPTION_BOX, frame.y + 14)

    def drag_by(self, start, dx, dy):
        self.viewer.drag(start, (start[0] + dx, start[1] + dy))
        self.settle()

    def icon(self, place):
        """Icon 0 is the control window's."""
        return Box(30 + 96 * place, self.viewer.height - 64, ICON_SIZE, ICON_SIZE)

    def choose_on_icon(self, place, key):
        """Picks an item of an icon's menu by its letter."""
        self.viewer.click(*self.icon(place).middle)
        self.viewer.press(key)
        self.settle()

    def leave_for_control_window(self):
        self.choose_on_icon(0, "Escape")

    def wait_shown(self, color, box):
        """Waits until the colour fills the box, and shows nowhere else."""
        self.viewer.wait_until(
            lambda screen: extent(screen == color) == box and (box is None or (box.of(screen) == color).all()),
            f"{color:06x} in {box}",
        )
