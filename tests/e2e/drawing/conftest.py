import pytest

from drawing.model import Canvas


@pytest.fixture(params=[24, 8, 4])
def any_display(request, new_server):
    """A server on each kind of display."""
    return new_server(screen=f"640x480x{request.param}").start()


@pytest.fixture
def canvases(any_display):
    """Two windows, two pixmaps and two bitmaps of one client."""
    client = any_display.client()
    windows = [Canvas.window(client, 30, 21), Canvas.window(client, 203, 50)]
    return windows + [Canvas.pixmap(client, depth) for depth in (client.depth, client.depth, 1, 1)]
