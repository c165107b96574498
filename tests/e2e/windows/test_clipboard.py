"""Text between X selections and the viewer's clipboard."""

import pytest
from Xlib import X, Xatom

from harness import Op
from harness.session import RED


def own(session, selection=Xatom.PRIMARY):
    window = session.window(50, 60, 200, 100)
    session.client.send(Op.SetSelectionOwner, "III", window, selection, X.CurrentTime)
    session.settle()
    return window


def owner(session, selection=Xatom.PRIMARY):
    session.settle()
    return session.client.call(Op.GetSelectionOwner, "I", selection).unpack("I", 8)[0]


def reply(session, target, value):
    """Answers the server's next request, which must be for the target into the property of that name; None refuses.
    A list goes as atoms, bytes as text of the target's type."""
    client = session.client
    time, _, requestor, selection, asked, name = client.wait_event(X.SelectionRequest).unpack("6I", 4)
    assert (requestor, asked, name) == (client.root, client.intern(target), client.intern(target))
    if value is not None:
        kind, width = (Xatom.ATOM, 32) if isinstance(value, list) else (asked, 8)
        client.set_property(requestor, name, kind, value, width)
    event = client.pack("B3x5I8x", X.SelectionNotify, time, requestor, selection, asked, X.NONE if value is None else name)
    client.send(Op.SendEvent, "II", requestor, 0, tail=event)
    session.settle()


def answer(session, text, targets=None):
    """Gives the owner's targets (None refuses TARGETS), then its text in the target that the server should pick."""
    listed = None if targets is None else [session.client.intern(target) for target in targets]
    reply(session, "TARGETS", listed)
    reply(session, "UTF8_STRING" if "UTF8_STRING" in (targets or []) else "STRING", text)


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
    answer(session, b"a\nb\xe9", ["TARGETS", "STRING"])
    session.viewer.wait_until(lambda _: session.viewer.clipboard == "a\nbé")
    assert owner(session, selection) == window
    assert session.client.get_property(session.client.root, Xatom.STRING) is None


# What a UTF-8 owner gives, and what the viewer gets: what Latin-1 cannot hold, and each broken sequence, is one "?".
UTF8_CASES = [
    ("Grüße €\n", "Grüße ?\n"),
    ("\u00a0\u00ff\u0100\U0001f600", "\u00a0\u00ff??"),
    (b"overlong \xc0\xaf \xe0\x80\xaf", None),
    (b"surrogate \xed\xa0\x80, past the last \xf4\x90\x80\x80", None),
    (b"cut short \xe2\x82 \xf0\x9f\x98 \xc3", None),
    (b"lone \x80\xbf \xfe\xff", None),
]


@pytest.mark.parametrize("targets", [["TARGETS", "UTF8_STRING", "STRING"], ["TARGETS", "STRING"], None])
def test_x_text_is_fetched_as_utf8_where_the_owner_offers_it(session, targets):
    own(session, session.client.intern("CLIPBOARD"))
    session.window(300, 60, 200, 100)
    session.leave_for_control_window()
    if targets and "UTF8_STRING" in targets:
        sent = [text.encode() if isinstance(text, str) else text for text, _ in UTF8_CASES]
        # An independent model of the conversion: Python's decoder replaces maximal broken parts, as ours does.
        expected = "|".join(text.decode("utf-8", "replace").encode("latin-1", "replace").decode("latin-1") for text in sent)
        answer(session, b"|".join(sent), targets)
    else:
        expected = "Grüße"
        answer(session, expected.encode("latin-1"), targets)
    session.viewer.wait_until(lambda _: session.viewer.clipboard == expected)
    assert [session.client.get_property(session.client.root, session.client.intern(name)) for name in
            ("TARGETS", "UTF8_STRING", "STRING")] == [None] * 3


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
        "TIMESTAMP": None,
        "image/png": None,
    }
    assert {target: convert(session, window, target) for target in answers} == answers
    served = ["TARGETS", "STRING", "UTF8_STRING", "TEXT", "COMPOUND_TEXT", "LENGTH", "_SUN_SELN_FIRST", "_SUN_SELN_LAST"]
    assert sorted(convert(session, window, "TARGETS")) == sorted(session.client.intern(name) for name in served)


def test_copied_text_in_each_target_and_what_a_target_cannot_hold(session):
    window = own(session)
    high = "".join(map(chr, range(0x80, 0x100)))
    cases = [
        ("Grüße", "UTF8_STRING", "Grüße".encode()),
        ("Grüße", "STRING", "Grüße".encode("latin-1")),
        ("Grüße", "COMPOUND_TEXT", "Grüße".encode("latin-1")),
        (high, "UTF8_STRING", high.encode()),
        ("x" * 70000, "STRING", None),
        ("é" * 40000, "STRING", b"\xe9" * 40000),
        ("é" * 40000, "UTF8_STRING", None),
    ]
    for text, target, expected in cases:
        session.viewer.copy(text)
        session.settle()
        assert convert(session, window, target) == expected, (text[:8], target)


def test_a_clipboard_without_text_serves_only_its_targets(session):
    window = own(session)
    session.wait_shown(RED, session.box(window))
    session.viewer.press("Alt_L", "space")
    session.viewer.press("p")
    session.client.wait_event(X.SelectionClear)
    assert convert(session, window, "TARGETS") == [session.client.intern("TARGETS")]
    assert convert(session, window, "UTF8_STRING") is None


@pytest.mark.parametrize("refuses", [True, False], ids=["refusing", "silent"])
def test_an_owner_that_gives_nothing_does_not_block_later_copies(session, refuses):
    window = own(session)
    session.leave_for_control_window()
    if refuses:
        answer(session, None)
    session.viewer.copy("later")
    assert owner(session) == session.client.root
    assert convert(session, window, "STRING") == b"later"
