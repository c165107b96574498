import pytest

from harness.session import MANAGED, Session


@pytest.fixture
def new_session(new_server):
    """Starts a server with the built-in window manager. Keywords are [WinMgt] settings."""

    def start(*arguments, screen="800x600x24", mouse=None, **settings):
        settings = {"WinMgt": {**MANAGED, **settings}, "Mouse": mouse or {}}
        return Session(new_server(*arguments, screen=screen, settings=settings).start())

    return start


@pytest.fixture
def session(new_session):
    return new_session()
