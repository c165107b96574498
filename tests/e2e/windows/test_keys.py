"""Keys typed at the viewer, against the key events that a client sees."""

import pytest
from Xlib import X, XK

from harness import Op
from harness.viewer import keysym

ALT_GR, DEAD_ACUTE = 0xFE03, 0xFE51
EURO_SIGN, UNICODE_KEYSYMS = 0x20AC, 0x01000000


def character(keysym):
    """The character that a client makes of a keysym, for those that these tests type."""
    if keysym >= UNICODE_KEYSYMS:
        return chr(keysym - UNICODE_KEYSYMS)
    return "€" if keysym == EURO_SIGN else chr(keysym) if keysym < 0x100 else ""


def shifted(row, column):
    """A row's keysym as a client reads it: an empty second one is the first, or its capital."""
    if row[column]:
        return character(row[column])
    single = character(row[column - 1]).upper()
    return single if len(single) == 1 else character(row[column - 1])


class Typist:
    def __init__(self, session):
        self.session, self.viewer = session, session.viewer
        self.window = session.window(50, 60, 200, 100, events=X.KeyPressMask | X.KeyReleaseMask)
        self.keysyms = self.mapping()

    def mapping(self):
        reply = self.session.client.call(Op.GetKeyboardMapping, "BB2x", 8, 247)
        assert reply.detail == 4
        return {code: reply.unpack("4I", 32 + 16 * (code - 8)) for code in range(8, 255)}

    def code(self, key):
        return next(code for code, row in self.keysyms.items() if keysym(key) in row)

    def seen(self):
        """Keycodes, negative for releases."""
        events = self.session.events(X.KeyPress, X.KeyRelease)
        return [event.detail if event.type == X.KeyPress else -event.detail for event in events]

    def text(self):
        """What a client makes of the presses. Told of a new map, it reads the map again."""
        characters = []
        for event in self.session.events(X.KeyPress, X.MappingNotify):
            if event.type == X.MappingNotify:
                self.keysyms = self.mapping()
                continue
            (state,) = event.unpack("H", 28)
            row = self.keysyms[event.detail]
            group = 2 if state & X.Mod2Mask and any(row[2:]) else 0
            column = group + bool(state & X.ShiftMask)
            characters.append(shifted(row, column) if column % 2 else character(row[column] or row[0]))
        return "".join(characters)

    def nothing_is_down(self):
        self.session.settle()
        return not any(self.session.client.call(Op.QueryKeymap).data[8:40])


@pytest.fixture
def typist(session):
    return Typist(session)


@pytest.fixture
def german(new_session):
    return Typist(new_session("--keyboard", "de"))


def test_keycodes_are_virtual_keys_and_twins_have_their_own(typist):
    fixed = {"a": 65, "space": 32, "Return": 13, "Shift_L": 16, "Control_L": 17, "Alt_L": 18, "F12": 123, "KP_7": 103}
    twins = {name: typist.code(name) for name in ["Shift_R", "Control_R", "Alt_R", "KP_Enter"]}
    assert len({*fixed.values(), *twins.values()}) == len(fixed) + len(twins)
    for name, code in {**fixed, **twins}.items():
        typist.viewer.press(name)
        assert typist.seen() == [code, -code], name
        assert typist.keysyms[code][0] == keysym(name)


def test_modifiers_show_in_the_state(typist):
    for name, mask in {"Shift_R": X.ShiftMask, "Control_R": X.ControlMask, "Alt_L": X.Mod1Mask}.items():
        typist.viewer.press(name, "c")
        assert [event.unpack("H", 28)[0] for event in typist.session.events(X.KeyPress)] == [0, mask], name


def test_caps_lock_is_held_while_it_is_on(typist):
    typist.viewer.press("Caps_Lock")
    assert typist.seen() == [20]
    typist.viewer.press("Caps_Lock")
    assert typist.seen() == [-20]


def test_releasing_one_shift_releases_both(typist):
    for name, down in [("Shift_L", True), ("Shift_R", True), ("Shift_R", False)]:
        typist.viewer.key(name, down)
    assert typist.seen() == [16, typist.code("Shift_R"), -16, -typist.code("Shift_R")]


def test_every_ascii_character_can_be_typed(typist):
    text = "".join(map(chr, range(32, 127)))
    typist.viewer.type(text)
    assert typist.text() == text
    assert typist.nothing_is_down()


def test_every_character_of_the_german_layout_can_be_typed(german):
    text = "".join(map(chr, range(32, 127))) + "äöüÄÖÜß§°²³µáèôÁÈÔ"
    german.viewer.type(text)
    assert german.text() == text
    assert german.nothing_is_down()


@pytest.mark.parametrize("layout", ["us", "de"])
def test_letters_that_the_layout_lacks_arrive_on_keycodes_of_their_own(new_session, layout):
    typist = Typist(new_session("--keyboard", layout))
    words = "Grüße été €"
    typist.viewer.type(words)
    assert typist.text() == words
    # The viewer names a character by its Unicode number when no older keysym has it, and Shift is held for capitals.
    typist.viewer.type("ő")
    typist.viewer.press("Shift_L", "Ü", "ő", UNICODE_KEYSYMS + ord("Œ"), "€", "ß")
    assert typist.text() == "őÜőŒ€ß"
    assert typist.nothing_is_down()


def test_a_keysym_that_a_client_put_beside_alt_gr_comes_with_mode_switch_and_shift(german):
    row = ord("q"), ord("Q"), ord("@"), UNICODE_KEYSYMS + ord("ŧ")
    tail = german.session.client.pack("4I", *row)
    german.session.client.send(Op.ChangeKeyboardMapping, "BB2x", ord("Q"), 4, data=1, tail=tail)
    german.session.client.sync()
    german.viewer.type("ŧ")
    assert german.text() == "ŧ"
    assert german.nothing_is_down()


def test_more_new_letters_than_keycodes_take_turns_with_the_oldest(typist):
    letters = "".join(map(chr, range(0x400, 0x500)))
    for start in range(0, len(letters), 16):
        typist.viewer.type(letters[start : start + 16])
        assert typist.text() == letters[start : start + 16]
    assert typist.nothing_is_down()


def test_a_letter_typed_lately_or_made_a_modifier_keeps_its_keycode_when_others_must_make_way(typist):
    spare = sum(not any(row) for row in typist.keysyms.values())
    letters = [chr(0x400 + n) for n in range(spare + 2)]
    typist.viewer.type("".join(letters[:spare]))
    assert typist.text() == "".join(letters[:spare])
    kept = {letter: typist.code(letter) for letter in letters[:2]}
    typist.viewer.type(letters[0])
    client = typist.session.client
    reply = client.call(Op.GetModifierMapping)
    rows = [list(reply.tail[start : start + reply.detail]) for start in range(0, 8 * reply.detail, reply.detail)]
    rows = [row + [kept[letters[1]] if modifier == 5 else 0] for modifier, row in enumerate(rows)]
    assert client.call(Op.SetModifierMapping, data=reply.detail + 1, tail=bytes(sum(rows, []))).detail == 0
    typist.viewer.type(letters[spare] + letters[spare + 1])
    assert typist.text() == letters[0] + letters[spare] + letters[spare + 1]
    assert {letter: typist.code(letter) for letter in letters[:2]} == kept
    assert not any(keysym(letter) in row for letter in letters[2:4] for row in typist.keysyms.values())


def test_a_key_that_finds_every_spare_keycode_held_is_logged_and_held_keys_keep_theirs(typist):
    letters = [chr(0x400 + n) for n in range(100)]
    for letter in letters:
        typist.viewer.key(letter, True)
    typist.session.settle()
    held = [code for code in typist.seen() if code > 0]
    assert len(set(held)) == len(held) < len(letters)
    assert "No keycode is free for keysym" in typist.session.server.log
    for letter in letters:
        typist.viewer.key(letter, False)
    assert sorted(-code for code in typist.seen()) == sorted(held)
    assert typist.nothing_is_down()


def test_alt_gr_is_only_mode_switch(german):
    german.viewer.press(ALT_GR, "@")
    switch = german.code(XK.XK_Mode_switch)
    assert german.seen() == [switch, ord("Q"), -ord("Q"), -switch]


def test_a_dead_key_composes_with_a_vowel_and_lets_fixed_keys_by(german):
    for key in [DEAD_ACUTE, "Left", "e", "e"]:
        german.viewer.press(key)
    composed = german.code("é")
    assert german.seen() == [37, -37, composed, -composed, ord("E"), -ord("E")]


def test_keys_do_not_stick(german):
    stories = [
        [(ALT_GR, True), ("@", True), (ALT_GR, False), ("q", False)],
        [("Shift_L", True), ("!", True), ("Shift_L", False), ("1", False)],
        [(DEAD_ACUTE, True), (DEAD_ACUTE, False), ("x", True), ("x", False)],
        [("a", True), (DEAD_ACUTE, True), (DEAD_ACUTE, False), ("a", False)],
    ]
    for story in stories:
        for key, down in story:
            german.viewer.key(key, down)
        assert german.nothing_is_down(), story


def test_losing_the_keyboard_releases_what_is_held(typist):
    typist.viewer.key("Shift_L", True)
    typist.viewer.key("A", True)
    assert typist.seen() == [16, 65]
    typist.session.leave_for_control_window()
    assert typist.nothing_is_down()


def test_alt_tab_switches_frames_and_leaves_nothing_down(typist):
    session = typist.session
    other = session.window(300, 60, 200, 100)
    assert session.focus() == other
    typist.viewer.press("Alt_L", "Tab")
    assert typist.nothing_is_down()
    assert session.focus() == typist.window
