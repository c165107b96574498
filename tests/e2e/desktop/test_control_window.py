"""The control menu's own commands: About, help, trace, the companions and Close."""

import re
import stat
import struct

import numpy as np
import pytest

from harness import ROOT, wait_for
from harness.desktop import WM_CLOSE, Command, Dialog, User
from harness.session import MANAGED, Session

HELP_CONTEXT = 1428


@pytest.fixture
def user(new_server):
    return User(new_server("-t").start())


def test_every_help_context_has_a_topic():
    contexts = re.findall(r"= (\d+),", (ROOT / "frontend/help.h").read_text())
    topics = re.findall(r"^@(\d+) ", (ROOT / "resources/winqorix.hlp").read_text(), re.MULTILINE)
    assert sorted(topics) == sorted(contexts) and len(contexts) == 17


def shown_topic(user, context):
    """The right half of the help window, which holds the topic's text."""
    user.post(HELP_CONTEXT, context)
    wait_for(user.active_window)
    user.server.client().sync()
    topic = user.viewer.screen()[120:400, 400:650]
    user.viewer.press("Escape")
    user.await_no_dialog()
    return topic


def await_topic(user, topic):
    user.viewer.press("F1")
    user.viewer.wait_until(lambda screen: np.array_equal(screen[120:400, 400:650], topic), "the topic")


def highlight_about(user):
    user.open_menu()
    user.viewer.press("Down")
    user.viewer.press("Up")


@pytest.mark.parametrize(
    "reach, context",
    [
        (highlight_about, 3180),
        (lambda user: user.choose(Command.Starter), 3080),
        (lambda user: user.choose(Command.XdmLogin), 3100),
        (lambda user: user.choose(Command.Trace), 3120),
    ],
    ids=["menu", "starter", "xdm", "trace"],
)
def test_f1_shows_the_topic_of_what_is_at_hand(user, reach, context):
    topic = shown_topic(user, context)
    reach(user)
    await_topic(user, topic)


def test_f1_in_the_menu_of_an_x_window_or_the_extended_screen_and_in_a_dialog_without_a_topic(new_server):
    session = Session(new_server(settings={"WinMgt": MANAGED}).start())
    user = User(session.server)
    # The menu's topic is forgotten when it closes, and the dialog has none.
    highlight_about(user)
    user.viewer.press("Return")
    user.await_dialog(Dialog.About)
    user.viewer.press("F1")
    user.viewer.press("Return")
    user.await_no_dialog()
    session.server.client().sync()
    assert user.active_window() is None

    window_topic, panner_topic = shown_topic(user, 3260), shown_topic(user, 3200)
    session.window(300, 300, 100, 80)
    session.settle()
    for topic, activate in (window_topic, lambda: user.viewer.click(350, 340)), (
        panner_topic,
        lambda: user.choose(Command.ExtendedScreen),
    ):
        activate()
        session.server.client().sync()
        user.viewer.press("Alt_L", "space")
        await_topic(user, topic)
        user.viewer.press("Escape")
        user.viewer.press("Escape")


def test_about_shows_the_logo_until_it_is_dismissed(user):
    user.open_menu()
    user.viewer.press("a")
    x, y = user.await_dialog(Dialog.About)(35, 70)
    user.viewer.wait_until(
        lambda screen: (screen[y - 30 : y + 30, x - 30 : x + 30] == 0xFFFFFF).sum() > 500, "the logo"
    )
    user.viewer.press("Return")
    user.await_no_dialog()


def test_a_modal_dialog_goes_with_the_last_viewer_so_that_clients_are_served_again(user):
    user.choose(Command.About)
    user.await_dialog(Dialog.About)
    user.viewer.close()
    user.server.client().sync()
    User(user.server).await_no_dialog()


def test_a_trace_runs_from_the_file_dialog_to_the_stop(user):
    server, trace = user.server, user.server.home / "first.CAP"
    user.open_menu()
    user.viewer.type("tfirst\n")
    wait_for(trace.exists)
    server.client().intern("WHILE_TRACING")
    user.choose(Command.Trace)
    user.await_message('Trace Stopped. Saved in "first.CAP".')
    server.client().intern("AFTERWARDS")
    data = trace.read_bytes()
    assert struct.unpack_from("<I", data) == (0xAABBCCDD,)
    assert b"WHILE_TRACING" in data and b"AFTERWARDS" not in data
    assert stat.S_IMODE(trace.stat().st_mode) == 0o600


def test_a_trace_that_cannot_start_is_not_said_to_be_saved(new_server):
    user = User(new_server("-c").start())
    for attempts in 1, 2:
        user.choose(Command.Trace)
        user.viewer.type("second\n")
        wait_for(lambda: user.server.log_count("another trace is running") == attempts)
    assert user.server.stderr == ""


def test_a_companion_that_cannot_run_is_named(user):
    user.choose(Command.ControlPanel)
    user.await_message("Internal Error: Couldn't find Quorix Control Panel in Quorix directory")
    (user.server.home / "appdesk.exe").write_text("no program")
    user.choose(Command.AppManager)
    user.await_message("Couldn't start Quorix X Application Manager, error =  11")


def test_a_companion_starts_from_a_long_folder_with_blanks_and_no_shell(new_server, tmp_path):
    home = tmp_path / ("a folder with blanks " * 8) / "$(touch shell) ; home"
    program = '#!/bin/sh\necho "$#" > "$QUORIX_HOME/ran"\n'
    server = new_server(home=home, files={"setdesk.exe": program})
    (home / "setdesk.exe").chmod(0o700)
    User(server.start()).choose(Command.ControlPanel)
    wait_for(lambda: (home / "ran").exists() and (home / "ran").read_text() == "0\n", "the control panel")
    assert not list(tmp_path.rglob("shell"))


def test_a_companion_that_shows_its_window_is_centred_and_not_started_again(new_server):
    session = Session(new_server(settings={"WinMgt": MANAGED}).start())
    window = session.window(10, 10, 200, 100, WM_NAME=b"Quorix X Application Manager")
    user = User(session.server)
    user.choose(Command.Starter)
    user.viewer.type("host")
    user.viewer.click(*user.await_dialog(Dialog.Starter)(140, 145))
    wait_for(lambda: session.frame(window).middle == (400, 300))
    assert session.server.stderr == ""


def test_close_asks_while_clients_are_connected(user):
    server = user.server
    user.open_menu()
    user.viewer.type("c\n")  # Two items share the letter, so it only moves the highlight.
    wait_for(lambda: "Shut down anyway?" in server.stderr)
    user.viewer.press("Escape")
    server.client().sync()
    user.post(WM_CLOSE, 0)
    user.viewer.press("Return")
    wait_for(lambda: server.process.poll() is not None)
