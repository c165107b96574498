import struct

import numpy as np
import pytest

from xie.builder import FIRST_DATA, Flo
from xie.connection import Code, Event


def entries(xie, data):
    return list(struct.iter_unpack(xie.client.order + "II", data))


def counted(pixels):
    return list(zip(*np.unique(pixels, return_counts=True)))


def announced(xie):
    return [event.unpack("I", 20)[0] for event in xie.events(Event.ExportAvailable)]


def test_the_values_that_occur_are_listed_and_announced(either_xie):
    flo = Flo()
    tag = flo.export_client_histogram(flo.image((np.arange(100) < 30).reshape(10, 10), 2), notify=FIRST_DATA)
    assert entries(either_xie, either_xie.run(flo)[tag][0]) == [(0, 70), (1, 30)]
    assert announced(either_xie) == [2]


@pytest.mark.parametrize("levels", [2, 200, 5000])
def test_a_stored_flo_counts_inside_its_region_on_every_run(xie, levels):
    pixels = np.random.default_rng(1).integers(0, levels, (90, 130))
    flo = Flo()
    tag = flo.export_client_histogram(flo.image(pixels, levels), (flo.region((3, 4, 70, 200)), 10, -1))
    name = xie.store(flo)
    for _ in range(2):
        assert entries(xie, xie.run(flo, name)[tag][0]) == counted(pixels[3:, 13:83])
    assert announced(xie) == []


def test_a_domain_that_misses_the_image_leaves_nothing_to_fetch(xie):
    flo = Flo()
    flo.export_client_histogram(flo.image([[1, 2]]), flo.region((5, 5, 1, 1)), FIRST_DATA)
    flo.outputs.clear()
    xie.run(flo)
    assert announced(xie) == [0]


def test_too_many_levels_are_refused(xie):
    flo = Flo()
    flo.export_client_histogram(flo.image([[1, 2]], 8193))
    assert xie.failure(flo).code == Code.Alloc
