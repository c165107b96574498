"""The viewer's mouse, against the pointer events that a client sees."""

from Xlib import X

POINTER_EVENTS = X.ButtonPressMask | X.ButtonReleaseMask | X.PointerMotionMask
LEFT, MIDDLE, RIGHT = 1, 2, 3
# A wait that no test outlasts.
PATIENT = {"Emulation": 1, "Interval": 65000}


def point_at_window(session):
    session.window(50, 60, 200, 100, events=POINTER_EVENTS)
    session.viewer.move(100, 100)
    session.events()


def work(session, *steps):
    """Steps, and the events that are returned, are button numbers: negative for releases."""
    for step in steps:
        session.viewer.button(abs(step), step > 0)
    events = session.events(X.ButtonPress, X.ButtonRelease)
    return [event.detail if event.type == X.ButtonPress else -event.detail for event in events]


def test_without_emulation_buttons_come_as_they_are(session):
    point_at_window(session)
    steps = [LEFT, RIGHT, -LEFT, MIDDLE, -RIGHT, -MIDDLE]
    assert work(session, *steps) == steps
    assert work(session, 4, -4, 5, -5) == []


def test_a_drag_is_followed_beyond_the_frame(session):
    point_at_window(session)
    session.viewer.drag((100, 100), (700, 400))
    (release,) = session.events(X.ButtonRelease)
    assert release.unpack("hhhh", 20) == (700, 400, 700 - 54, 400 - 86)
    assert session.client.buttons_down() == 0


def test_a_release_that_no_window_heard_is_made_up(session):
    session.window(50, 60, 200, 100)
    session.viewer.drag((100, 100), session.icon(0).middle)
    session.viewer.move(100, 100)
    session.settle()
    assert session.client.buttons_down() == 0


def test_the_chord(new_session):
    session = new_session(mouse=PATIENT)
    point_at_window(session)
    stories = [
        ([LEFT, RIGHT, -LEFT], [MIDDLE]),
        ([LEFT, -LEFT], []),
        ([-RIGHT], [-MIDDLE]),
        ([RIGHT, LEFT, -LEFT, -RIGHT], [MIDDLE, -MIDDLE]),
        ([RIGHT], []),
        ([-RIGHT], [RIGHT, -RIGHT]),
        ([LEFT, MIDDLE, RIGHT], [LEFT, MIDDLE, RIGHT]),
        ([-LEFT, -MIDDLE, -RIGHT], [-LEFT, -MIDDLE, -RIGHT]),
    ]
    for steps, expected in stories:
        assert work(session, *steps) == expected, steps
    assert session.client.buttons_down() == 0


def test_a_held_back_press_outlasts_a_tremble_and_keeps_its_time_and_place(new_session):
    session = new_session(mouse=PATIENT)
    point_at_window(session)
    session.viewer.button(LEFT, True)
    (start,) = session.events(X.MotionNotify)
    session.viewer.move(112, 88)
    assert session.events(X.MotionNotify, X.ButtonPress) == []
    session.viewer.move(113, 100)
    press, motion = session.events(X.MotionNotify, X.ButtonPress)
    assert (press.type, press.unpack("hh", 20)) == (X.ButtonPress, (100, 100))
    assert press.unpack("I", 4) == start.unpack("I", 4)
    assert motion.unpack("hh", 20) == (113, 100)


def test_a_lone_press_goes_out_when_the_wait_is_over(new_session):
    session = new_session(mouse={"Emulation": 1, "Interval": 110})
    point_at_window(session)
    session.viewer.button(RIGHT, True)
    assert session.client.wait_event(X.ButtonPress).detail == RIGHT
