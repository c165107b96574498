import pytest

from xie.connection import Xie


@pytest.fixture
def xie(server):
    return Xie(server.client())


@pytest.fixture
def either_xie(server, order):
    """Runs a test in both byte orders."""
    return Xie(server.client(order))
