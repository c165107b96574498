"""A colour list holds the cells that a run allocated, until something makes it give them back."""

import numpy as np
import pytest

from harness import Op, wait_for
from xie import builder as b
from xie.builder import Fields, Flo, Technique
from xie.connection import Code, Request, Xie

GREYS = np.array([[40, 80, 120]])


class Palette:
    """An empty colormap and a colour list."""

    def __init__(self, server):
        self.xie = Xie(server.client(">"))
        self.client = self.xie.client
        self.colormap, self.list = self.client.new_id(), self.xie.create(Request.CreateColorList)
        self.create_colormap()

    def create_colormap(self):
        self.client.create_colormap(colormap=self.colormap)

    def flo(self, technique=b.alloc_all()):
        flo = Flo()
        flo.export_client_photo(flo.convert_to_index(flo.image(GREYS), self.colormap, self.list, technique))
        return flo

    def allocated(self, pixel):
        """Tries by freeing it."""
        self.client.send(Op.FreeColors, "III", self.colormap, 0, pixel)
        return not self.client.errors()


@pytest.fixture
def palette(new_server):
    return Palette(new_server(screen="640x480x8").start())


def test_cells_go_back_when_the_list_is_purged_or_destroyed(palette):
    xie = palette.xie
    assert xie.query_color_list(palette.list) == (0, [])
    for request in Request.PurgeColorList, Request.DestroyColorList:
        xie.run(palette.flo())
        xie.run(palette.flo())  # The second run gives back what the first took.
        colormap, cells = xie.query_color_list(palette.list)
        assert (colormap, len(cells)) == (palette.colormap, 3)
        assert palette.allocated(cells[0]) and not palette.allocated(cells[0])
        xie.send(request, "I", palette.list)
        assert not any(map(palette.allocated, cells))


def test_a_list_serves_one_run_at_a_time_and_an_aborted_run_keeps_no_cells(palette):
    xie = palette.xie
    (cells,) = xie.run(palette.flo())[3]
    name = xie.immediate(palette.flo())
    xie.put(name, 1, bytes(GREYS.flat))
    assert xie.failure(palette.flo()).code == Code.Access
    xie.send(Request.Abort, "II", *name)
    assert xie.query_color_list(palette.list) == (0, []) and not any(map(palette.allocated, cells))


def test_a_new_colormap_under_the_old_id_loses_no_cells_to_the_list(palette):
    xie, client = palette.xie, palette.client
    xie.run(palette.flo())
    cells = xie.query_color_list(palette.list)[1]
    client.send(Op.FreeColormap, "I", palette.colormap)
    palette.create_colormap()
    pixel = client.call(Op.AllocColor, "I3H2x", palette.colormap, 0x1000, 0x2000, 0x3000).unpack("I", 16)[0]
    assert pixel in cells and xie.query_color_list(palette.list) == (0, [])
    assert palette.allocated(pixel)


def test_the_default_technique_needs_its_parameter_too(palette):
    error = palette.xie.failure(palette.flo(b.DEFAULT))
    assert (error.code, error.value) == (Code.Technique, (2, 0, 0))
    palette.xie.run(palette.flo(Technique(0, Fields("I", 0))))


def test_a_list_outlives_the_client_whose_run_filled_it(new_server):
    server = new_server(screen="640x480x8").start()
    palette, runner = Palette(server), Xie(server.client(">"))
    runner.run(palette.flo())
    assert len(palette.xie.query_color_list(palette.list)[1]) == 3
    pixmap = runner.client.create_pixmap(1, 1)
    runner.sync()
    runner.client.close()
    wait_for(lambda: palette.client.send(Op.GetGeometry, "I", pixmap) or palette.client.errors())
    for request in Request.PurgeColorList, Request.DestroyColorList:
        palette.xie.send(request, "I", palette.list)
    assert palette.xie.query_color_list(palette.xie.create(Request.CreateColorList)) == (0, [])
