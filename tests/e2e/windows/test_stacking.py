"""Whatever clients and the user do to top-level windows, the screen shows what the X window tree says."""

import random

import numpy as np
import pytest
from Xlib import X

from harness import Op
from harness.session import Box, extent

# Clear of the icons.
STAGE = Box(0, 0, 800, 500)
WINDOWS, STEPS = 6, 100


class Shuffle:
    def __init__(self, session, seed):
        self.session, self.client, self.random = session, session.client, random.Random(seed)
        self.colors, self.story = {}, []
        for number in range(WINDOWS):
            self.create(0x102030 + number)

    def place(self):
        return self.random.randrange(1, 350), self.random.randrange(30, 200)

    def size(self):
        return self.random.randrange(150, 300), self.random.randrange(60, 200)

    def create(self, color):
        values = {X.CWOverrideRedirect: self.random.random() < 0.3, X.CWBorderPixel: color}
        hints = {"WM_TRANSIENT_FOR": [self.pick()]} if self.colors and self.random.random() < 0.2 else {}
        window = self.session.window(*self.place(), *self.size(), color, border=2, values=values, **hints)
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

    def step(self):
        actions = [self.request, self.move, self.resize, self.restack, self.circulate, self.replace, self.click]
        action, window = self.random.choice(actions), self.pick()
        self.story.append((action.__name__, window))
        action(window)
        self.session.settle()

    def expected(self):
        """Each client's colour where it should show, and 0 elsewhere."""
        picture = np.zeros((STAGE.height, STAGE.width), np.uint32)
        for top in filter(self.session.viewable, self.client.tree(self.client.root)[1]):
            x, y, width, height, border = self.client.geometry(top)
            Box(x, y, width + 2 * border, height + 2 * border).of(picture)[:] = self.colors.get(top, 0)
            for child in self.client.tree(top)[1]:
                self.session.box(child).of(picture)[:] = self.colors[child]
        return picture

    def shown(self):
        stage = STAGE.of(self.session.viewer.screen())
        return np.where(np.isin(stage, list(self.colors.values())), stage, 0)


@pytest.mark.parametrize("mode, root", [(1, 1), (2, 0), (2, 1)])
def test_the_screen_shows_the_x_stacking_order(new_session, mode, root):
    shuffle = Shuffle(new_session(ManageMode=mode, RootWinMode=root), seed=10 * mode + root)
    for _ in range(STEPS):
        shuffle.step()
        wrong = extent(shuffle.shown() != shuffle.expected())
        assert not wrong, f"after {shuffle.story[-5:]}"
