"""Text between X selections and the viewer's clipboard."""

import pytest
from Xlib import X, Xatom

from harness import Op


def own(session, selection=Xatom.PRIMARY):
    window = session.window(50, 60, 200, 100)
    session.client.send(Op.SetSelectionOwner, "III", window, selection, X.CurrentTime)
    session.settle()
    return window


def owner(session, selection=Xatom.PRIMARY):
    session.settle()
    return session.client.call(Op.GetSelectionOwner, "I", selection).unpack("I", 8)[0]


def answer(session, text):
    """Answers the server's request with the text, or refuses it for None."""
    client = session.client
    time, _, requestor, selection, target, name = client.wait_event(X.SelectionRequest).unpack("6I", 4)
    assert (requestor, target, name) == (client.root, Xatom.STRING, Xatom.STRING)
    if text is not None:
        client.set_property(requestor, name, target, text)
    event = client.pack("B3x5I8x", X.SelectionNotify, time, requestor, selection, target, name if text else X.NONE)
    client.send(Op.SendEvent, "II", requestor, 0, tail=event)
    session.settle()


def convert(session, window, target, selection=Xatom.PRIMARY):
    client = session.client
    client.send(Op.ConvertSelection, "5I", window, selection, client.intern(target), Xatom.CUT_BUFFER0, X.CurrentTime)
    (name,) = client.wait_event(X.SelectionNotify).unpack("I", 20)
    return client.get_property(window, name) if name else None


@pytest.mark.parametrize("name", ["PRIMARY", "CLIPBOARD"])
def test_x_text_reaches_the_clipboard_when_the_user_turns_away(session, name):
    selection = session.client.intern(name)
    window = own(session, selection)
    session.window(300, 60, 200, 100)
    assert session.events(X.SelectionRequest) == []
    session.leave_for_control_window()
    answer(session, b"a\nb\xe9")
    session.viewer.wait_until(lambda _: session.viewer.clipboard == "a\nbé")
    assert owner(session, selection) == window
    assert session.client.get_property(session.client.root, Xatom.STRING) is None


def test_copied_text_takes_both_selections_and_answers_text_targets(session):
    window = own(session)
    session.viewer.copy("one\r\ntwo")
    assert [event.unpack("II", 8) for event in session.events(X.SelectionClear)] == [(window, Xatom.PRIMARY)]
    assert convert(session, window, "STRING", session.client.intern("CLIPBOARD")) == b"one\ntwo"
    answers = {
        "STRING": b"one\ntwo",
        "UTF8_STRING": b"one\ntwo",
        "_SUN_SELN_FIRST": [0],
        "LENGTH": [7],
        "_SUN_SELN_LAST": [6],
        "TARGETS": None,
        "TIMESTAMP": None,
        "image/png": None,
    }
    assert {target: convert(session, window, target) for target in answers} == answers


def test_text_that_a_target_cannot_hold_is_refused(session):
    window = own(session)
    cases = [("é", "UTF8_STRING", None), ("é", "STRING", b"\xe9"), ("x" * 70000, "STRING", None)]
    for text, target, expected in cases:
        session.viewer.copy(text)
        session.settle()
        assert convert(session, window, target) == expected


@pytest.mark.parametrize("refuses", [True, False], ids=["refusing", "silent"])
def test_an_owner_that_gives_nothing_does_not_block_later_copies(session, refuses):
    window = own(session)
    session.leave_for_control_window()
    if refuses:
        answer(session, None)
    session.viewer.copy("later")
    assert owner(session) == session.client.root
    assert convert(session, window, "STRING") == b"later"
