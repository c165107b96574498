"""Text between X selections and the viewer's clipboard."""

from time import sleep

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


def request(session, target):
    """The server's next SelectionRequest, which must be for the target into the root's property of that name: its
    time, selection and target, and the owner window it names."""
    client = session.client
    time, owner, requestor, selection, asked, name = client.wait_event(X.SelectionRequest).unpack("6I", 4)
    assert (requestor, asked, name) == (client.root, client.intern(target), client.intern(target))
    return time, selection, asked, owner


def notify(session, time, selection, target, name):
    client = session.client
    event = client.pack("B3x5I8x", X.SelectionNotify, time, client.root, selection, target, name)
    client.send(Op.SendEvent, "II", client.root, 0, tail=event)
    session.settle()


def reply(session, target, value, kind=None):
    """Answers the server's next request (see `request`); None refuses. A list goes as atoms, bytes as text of the
    given type, or else of the target's."""
    client = session.client
    time, selection, asked, _ = request(session, target)
    if value is not None:
        kind, width = (Xatom.ATOM, 32) if isinstance(value, list) else (kind or asked, 8)
        client.set_property(client.root, asked, kind, value, width)
    notify(session, time, selection, asked, X.NONE if value is None else asked)


def deleted(session, name):
    """Waits until the server deletes the root's property."""
    while True:
        _, atom, _, state = session.client.wait_event(X.PropertyNotify).unpack("IIIB", 4)
        if (atom, state) == (name, X.PropertyDelete):
            return


def reply_in_chunks(session, target, chunks):
    """Answers the server's next request in chunks, as large text is sent: an INCR header, then each chunk, as
    (type, format, data), once the server has deleted what came before, and an empty chunk last."""
    client = session.client
    client.change_window(client.root, {X.CWEventMask: X.PropertyChangeMask})
    time, selection, asked, _ = request(session, target)
    client.set_property(client.root, asked, client.intern("INCR"), [sum(len(data) for *_, data in chunks)], 32)
    notify(session, time, selection, asked, asked)
    for kind, width, data in [*chunks, (asked, 8, b"")]:
        deleted(session, asked)
        client.set_property(client.root, asked, kind, data, width)
    deleted(session, asked)
    session.settle()


def answer(session, text, targets=None):
    """Gives the owner's targets (None refuses TARGETS), then its text in the target that the server should pick."""
    listed = None if targets is None else [session.client.intern(target) for target in targets]
    reply(session, "TARGETS", listed)
    reply(session, "UTF8_STRING" if "UTF8_STRING" in (targets or []) else "STRING", text)


def turn_away(session, window):
    """Activates the window, then leaves the X windows for the control window."""
    session.viewer.click(*session.box(window).middle)
    session.settle()
    session.leave_for_control_window()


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


def test_large_text_comes_in_chunks_and_only_whole_text_reaches_the_clipboard(session):
    client, text = session.client, ("Grüße\n" * 12000).encode()
    utf8, string = client.intern("UTF8_STRING"), Xatom.STRING
    pieces = [text[start : start + 7001] for start in range(0, len(text), 7001)]
    cases = [
        ("one type throughout", [(utf8, 8, piece) for piece in pieces], text.decode()),
        ("too long", [(string, 8, b"x" * 32000)] * 33, None),
        ("the type changes", [(utf8, 8, b"ab"), (string, 8, b"cd")], None),
        ("not bytes", [(utf8, 16, [0x6162])], None),
    ]
    own(session, client.intern("CLIPBOARD"))
    other = session.window(300, 60, 200, 100)
    for what, chunks, expected in cases:
        session.viewer.clipboard = None
        turn_away(session, other)
        reply(session, "TARGETS", [client.intern(name) for name in ("TARGETS", "UTF8_STRING")])
        reply_in_chunks(session, "UTF8_STRING", chunks)
        if expected is None:
            session.settle()
            assert session.viewer.clipboard is None, what
        else:
            session.viewer.wait_until(lambda _: session.viewer.clipboard == expected, what)
        assert client.get_property(client.root, utf8) is None, what


def test_the_owner_answer_is_read_by_its_own_type(session):
    client = session.client
    utf8, listed = client.intern("UTF8_STRING"), [client.intern("UTF8_STRING")]
    cases = [
        ("Latin-1 for UTF-8", [(Xatom.ATOM, listed), (Xatom.STRING, "Grüße".encode("latin-1"))], "Grüße"),
        ("the list not of atoms", [(Xatom.INTEGER, listed), (None, "Grüße".encode("latin-1"))], "Grüße"),
        ("neither", [(Xatom.ATOM, listed), (Xatom.INTEGER, b"abc")], None),
    ]
    own(session, client.intern("CLIPBOARD"))
    other = session.window(300, 60, 200, 100)
    for what, (targets, text), expected in cases:
        session.viewer.clipboard = None
        turn_away(session, other)
        time, selection, asked, _ = request(session, "TARGETS")
        client.set_property(client.root, asked, targets[0], targets[1], 32)
        notify(session, time, selection, asked, asked)
        reply(session, "UTF8_STRING" if targets[0] == Xatom.ATOM else "STRING", text[1], kind=text[0])
        if expected is None:
            session.settle()
            assert session.viewer.clipboard is None, what
        else:
            session.viewer.wait_until(lambda _: session.viewer.clipboard == expected, what)
    # Nor is text in units of 32 bits.
    turn_away(session, other)
    reply(session, "TARGETS", listed)
    time, selection, asked, _ = request(session, "UTF8_STRING")
    client.set_property(client.root, asked, utf8, [0x41, 0x42], 32)
    notify(session, time, selection, asked, asked)
    assert session.viewer.clipboard is None


def test_a_fetch_keeps_to_the_selection_owner_and_request_it_began_with(session):
    client = session.client
    clipboard, listed = client.intern("CLIPBOARD"), [client.intern("UTF8_STRING")]
    first = own(session, clipboard)
    session.leave_for_control_window()
    time, _, targets, _ = request(session, "TARGETS")
    # Another selection changes hands: the fetch goes on.
    client.send(Op.SetSelectionOwner, "III", session.window(300, 60, 20, 20), Xatom.SECONDARY, X.CurrentTime)
    notify(session, time, clipboard, targets, X.NONE)
    assert request(session, "STRING")[1::2] == (clipboard, first)
    # Its own selection changes hands: the new owner is asked from the start, and a late answer of the old owner's
    # counts for nothing.
    sleep(0.05)
    second = own(session, clipboard)
    new_time, _, _, asked_owner = request(session, "TARGETS")
    assert (asked_owner, new_time != time) == (second, True)
    client.set_property(client.root, Xatom.STRING, Xatom.STRING, b"old", 8)
    notify(session, time, clipboard, Xatom.STRING, Xatom.STRING)
    client.set_property(client.root, targets, Xatom.ATOM, listed, 32)
    notify(session, time, clipboard, targets, targets)
    notify(session, new_time, clipboard, targets, X.NONE)
    reply(session, "STRING", b"new")
    session.viewer.wait_until(lambda _: session.viewer.clipboard == "new")


def test_an_unanswered_fetch_gives_way_to_the_next(session):
    client = session.client
    own(session, client.intern("CLIPBOARD"))
    other = session.window(300, 60, 200, 100)
    session.leave_for_control_window()
    time, selection, targets, _ = request(session, "TARGETS")
    sleep(0.05)
    turn_away(session, other)
    new_time, *_ = request(session, "TARGETS")
    client.set_property(client.root, targets, Xatom.ATOM, [client.intern("UTF8_STRING")], 32)
    notify(session, time, selection, targets, targets)
    client.set_property(client.root, targets, Xatom.ATOM, [Xatom.STRING], 32)
    notify(session, new_time, selection, targets, targets)
    reply(session, "STRING", b"at last")
    session.viewer.wait_until(lambda _: session.viewer.clipboard == "at last")
