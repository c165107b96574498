import contextlib
import itertools

import pytest

from harness import DisplayManager, Server
from harness.session import MANAGED, Session


@pytest.fixture
def new_server(tmp_path):
    """Makes servers, not yet started, with the arguments of `Server`. Each is stopped and checked after the test."""
    numbers = itertools.count()
    with contextlib.ExitStack() as servers:

        def make(*arguments, home=None, **options):
            server = Server(home or tmp_path / f"home{next(numbers)}", *arguments, **options)
            servers.callback(server.stop)
            return server

        yield make


@pytest.fixture
def server(new_server):
    return new_server().start()


@pytest.fixture
def palette_server(new_server):
    return new_server(screen="640x480x8").start()


@pytest.fixture
def session(new_server):
    """A server with the built-in window manager, one client and the user."""
    return Session(new_server(settings={"WinMgt": MANAGED}).start())


@pytest.fixture
def manager():
    with contextlib.closing(DisplayManager()) as manager:
        yield manager


@pytest.fixture(params=["<", ">"], ids=["lsb", "msb"])
def order(request):
    """Runs a test in both byte orders."""
    return request.param
