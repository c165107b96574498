import pytest

pytest.register_assert_rewrite("fonts.font_client")


@pytest.fixture
def folder(tmp_path):
    """An empty font directory."""
    (tmp_path / "fonts").mkdir()
    return tmp_path / "fonts"


@pytest.fixture
def start(new_server, folder):
    """Starts a server whose path is `folder`, unless the [Fonts] settings given say otherwise."""

    def start(hold=True, files=None, **settings):
        return new_server(settings={"Fonts": {"DirPath": folder, **settings}}, hold=hold, files=files).start()

    return start
