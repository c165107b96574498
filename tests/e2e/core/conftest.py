import pytest


@pytest.fixture
def querying_server(new_server, manager):
    """Starts a server that asks `manager` for a login at once: 0 is a direct query, 1 a broadcast and 2 indirect."""

    def start(method=0, manager=manager, asan_options="", **settings):
        hosts = {"DirectHost": "127.0.0.1", "IndirectHost": "127.0.0.1"}
        startup = {"StartupOption": 1, "XDMOption": method, "RandomHost": 1, **hosts}
        settings = {"Startup": startup, **settings}
        return new_server(*manager.arguments, hold=False, settings=settings, asan_options=asan_options).start()

    return start
