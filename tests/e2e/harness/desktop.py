"""The person at the desktop, working the control menu and the dialogs."""

from enum import IntEnum

import numpy as np

from .waiting import wait_for

WM_CLOSE, WM_SYSCOMMAND = 0x10, 0x112
ACTIVE_FRAME = 40 | 72 << 8 | 112 << 16
ICON_COLUMNS = 100

# Too long for one label, so the system's resolver gives up on it without asking a name server.
UNKNOWN_HOST = "x" * 70


class Command(IntEnum):
    """Of the control menu."""

    About, Starter, XdmLogin, ControlPanel, Trace = 301, 302, 304, 305, 308
    AppManager, ExtendedScreen, Help = 321, 322, 323


class Dialog(IntEnum):
    """A dialog is told by its width, here in dialog units."""

    Password, XdmStatus, About, Output, XdmLogin, Starter = 164, 180, 255, 272, 278, 300


class User:
    def __init__(self, server):
        self.server, self.viewer = server, server.viewer()

    def post(self, *message):
        """The control window gets the message before any input that follows."""
        assert self.server.control("post", *map(int, message)).returncode == 0

    def choose(self, command):
        self.post(WM_SYSCOMMAND, command)

    def open_menu(self):
        self.viewer.click(48, self.viewer.height - 45)

    def active_window(self):
        """The left and top edges of the active window and its picture, or None."""
        screen = self.viewer.screen()[:, ICON_COLUMNS:]
        rows, columns = np.nonzero(screen == ACTIVE_FRAME)
        if not len(rows):
            return None
        top, left = rows.min(), columns.min()
        return left + ICON_COLUMNS, top, screen[top : rows.max() + 1, left : columns.max() + 1]

    def await_dialog(self, dialog):
        """Returns the screen position of a point given in the dialog's units."""

        def shown():
            window = self.active_window()
            return window if window and 0 <= window[2].shape[1] - dialog * 3 // 2 < 10 else None

        left, top, _ = wait_for(shown, f"the {dialog.name} dialog")
        return lambda x, y: (int(left + 3 + x * 3 // 2), int(top + 25 + y * 13 // 8))

    def await_no_dialog(self):
        wait_for(lambda: self.active_window() is None, "the dialog to close")

    def await_message(self, text):
        """Waits for a message box, and dismisses it."""
        wait_for(lambda: text in self.server.stderr, f"the message '{text}'")
        self.viewer.press("Return")

    def await_field(self, position, condition):
        """Reads an edit field, by copying it, until the condition holds for its text."""

        def holds():
            self.viewer.click(*position)
            self.viewer.press("Control_L", "a")
            self.viewer.press("Control_L", "c")
            self.viewer.screen()
            return condition(self.viewer.clipboard or "")

        try:
            wait_for(holds, "the field's text")
        except AssertionError as error:
            raise AssertionError(f"the field reads {self.viewer.clipboard!r}") from error
