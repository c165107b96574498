"""The fields of the core events, by name."""

import struct
from collections import namedtuple

from Xlib import X

_DEVICE = "time root event child root_x root_y x y state"
_BOX = "x y width height"

# What follows the sequence number.
LAYOUTS = {
    **dict.fromkeys(range(X.KeyPress, X.EnterNotify), ("4I4hHB", f"{_DEVICE} same_screen")),
    **dict.fromkeys([X.EnterNotify, X.LeaveNotify], ("4I4hHBB", f"{_DEVICE} mode flags")),
    **dict.fromkeys([X.FocusIn, X.FocusOut], ("IB", "event mode")),
    X.Expose: ("I5H", f"window {_BOX} remaining"),
    X.GraphicsExpose: ("I6HB", f"drawable {_BOX} minor remaining major"),
    X.NoExpose: ("IHB", "drawable minor major"),
    X.VisibilityNotify: ("IB", "window state"),
    X.CreateNotify: ("IIhh3HB", f"event window {_BOX} border override"),
    X.DestroyNotify: ("II", "event window"),
    X.UnmapNotify: ("IIB", "event window from_configure"),
    X.MapNotify: ("IIB", "event window override"),
    X.MapRequest: ("II", "event window"),
    X.ReparentNotify: ("3IhhB", "event window parent x y override"),
    X.ConfigureNotify: ("3Ihh3HB", f"event window above {_BOX} border override"),
    X.ConfigureRequest: ("3Ihh4H", f"event window sibling {_BOX} border mask"),
    X.GravityNotify: ("IIhh", "event window x y"),
    X.ResizeRequest: ("IHH", "window width height"),
    **dict.fromkeys([X.CirculateNotify, X.CirculateRequest], ("3IB", "event window parent place")),
    X.PropertyNotify: ("3IB", "window atom time state"),
    X.SelectionClear: ("3I", "time owner selection"),
    X.SelectionRequest: ("6I", "time owner requestor selection target property"),
    X.SelectionNotify: ("5I", "time requestor selection target property"),
    X.ColormapNotify: ("IIBB", "window colormap new state"),
    X.ClientMessage: ("II20s", "window kind data"),
    X.MappingNotify: ("3B", "request first keycodes"),
}

_RECORDS = {kind: namedtuple("Event", f"type detail {names}") for kind, (_, names) in LAYOUTS.items()}


def decode(packet):
    """The event as a named tuple that starts with its type and detail. Its unused bytes must be zero."""
    layout, _ = LAYOUTS[packet.type]
    assert not any(packet.data[4 + struct.calcsize("<" + layout) :]), packet
    return _RECORDS[packet.type](packet.type, packet.detail, *packet.unpack(layout, 4))


def heard(client, *names):
    """Every event so far, each as a tuple of its type and the named fields."""
    return [(event.type, *(getattr(event, name) for name in names)) for event in map(decode, client.events())]
