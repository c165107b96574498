"""Whatever clients and the user do to top-level windows, the screen shows what the X window tree says.
The clients paint a dotted colour, and only where they are told of an exposure."""

import random

import numpy as np
import pytest
from Xlib import X

from harness import Op, wait_for
from harness.session import Box

# Clear of the icons.
STAGE = Box(0, 0, 480, 336)
WINDOWS, STEPS = 6, 100
FIRST_COLOR, DOT_SPACING = 0x102030, 13


def dotted(color, width, height):
    picture = np.full((height, width), color)
    picture[::DOT_SPACING, ::DOT_SPACING] = 0
    return picture


class Shuffle:
    def __init__(self, session, seed):
        self.session, self.client, self.random = session, session.client, random.Random(seed)
        self.colors, self.brushes, self.story = {}, {}, []
        for number in range(WINDOWS):
            self.create(FIRST_COLOR + number)

    def place(self):
        return self.random.randrange(1, 250), self.random.randrange(30, 150)

    def size(self):
        return self.random.randrange(120, 220), self.random.randrange(60, 150)

    def create(self, color):
        values = {
            X.CWOverrideRedirect: self.random.random() < 0.3,
            X.CWBorderPixel: color,
            X.CWSaveUnder: self.random.random() < 0.3,
            X.CWBitGravity: self.random.choice([X.ForgetGravity, X.NorthWestGravity]),
            X.CWBackingStore: self.random.choice([X.NotUseful, X.WhenMapped]),
        }
        hints = {"WM_TRANSIENT_FOR": [self.pick()]} if self.colors and self.random.random() < 0.2 else {}
        window = self.session.window(*self.place(), *self.size(), 0, X.ExposureMask, 2, values, **hints)
        tile = self.client.create_pixmap(DOT_SPACING, DOT_SPACING)
        self.client.put_pixels(tile, self.client.create_gc(tile), 0, 0, dotted(color, DOT_SPACING, DOT_SPACING))
        self.brushes[window] = self.client.create_gc(window, {X.GCFillStyle: X.FillTiled, X.GCTile: tile})
        self.colors[window] = color
        self.story.append(("create", window, values, hints))

    def pick(self):
        return self.random.choice(list(self.colors))

    def request(self, window):
        self.client.send(self.random.choice([Op.MapWindow, Op.MapWindow, Op.UnmapWindow]), "I", window)

    def move(self, window):
        self.client.configure(window, dict(zip([X.CWX, X.CWY], self.place())))

    def resize(self, window):
        self.client.configure(window, dict(zip([X.CWWidth, X.CWHeight], self.size())))

    def restack(self, window):
        values, sibling = {X.CWStackMode: self.random.randrange(5)}, self.pick()
        if sibling != window and self.session.parent(sibling) == self.session.parent(window):
            values[X.CWSibling] = sibling
        self.client.configure(window, values)
        self.story.append(values)

    def circulate(self, _):
        """The order of frames is the desktop's to decide, so this is for bare windows only."""
        if not any(map(self.session.state, self.colors)):
            self.client.send(Op.CirculateWindow, "I", self.client.root, data=self.random.randrange(2))

    def replace(self, window):
        self.client.send(Op.DestroyWindow, "I", window)
        self.create(self.colors.pop(window))

    def click(self, window):
        """With the middle button, to which no part of a frame answers."""
        self.session.viewer.click(*self.session.box(window).middle, 2)
        self.session.settle()

    def reshape(self, window):
        self.client.configure(window, dict(zip([X.CWX, X.CWY, X.CWWidth, X.CWHeight], self.place() + self.size())))

    def step(self):
        geometry = [self.move, self.resize, self.reshape]
        action = self.random.choice([*geometry, self.request, self.restack, self.circulate, self.replace, self.click])
        window = self.pick()
        self.story.append((action.__name__, window))
        action(window)

    def expected(self):
        """Each client's colour where it should show, and 0 elsewhere."""
        picture = np.zeros((STAGE.height, STAGE.width), np.uint32)
        for top in filter(self.session.viewable, self.client.tree(self.client.root)[1]):
            x, y, width, height, border = self.client.geometry(top)
            Box(x, y, width + 2 * border, height + 2 * border).of(picture)[:] = self.colors.get(top, 0)
            for window in self.client.tree(top)[1] or [top]:
                box = self.session.box(window)
                part = box.of(picture)
                part[:] = dotted(self.colors[window], box.width, box.height)[: part.shape[0], : part.shape[1]]
        return picture

    def shown(self):
        for event in self.client.events():
            window, *area = event.unpack("I4H", 4)
            if window in self.colors:
                self.client.fill(window, self.brushes[window], area)
        self.client.sync()
        stage = STAGE.of(self.session.viewer.screen())
        return np.where((stage >= FIRST_COLOR) & (stage < FIRST_COLOR + WINDOWS), stage, 0)


@pytest.mark.parametrize("mode, root, seed", [(1, 0, 1), (2, 1, 21)])
def test_the_screen_shows_the_x_stacking_order(new_session, mode, root, seed):
    shuffle = Shuffle(new_session(screen="480x400x24", ManageMode=mode, RootWinMode=root), seed)
    for _ in range(STEPS):
        shuffle.step()
        expected = shuffle.expected()
        wait_for(lambda: (shuffle.shown() == expected).all(), f"the screen to follow {shuffle.story[-5:]}")
