"""Clients leaving, server grabs, and what a new generation forgets."""

import pytest
from Xlib import X, Xatom

from harness import Op, wait_for


def exists(client, drawable):
    client.send(Op.GetGeometry, "I", drawable)
    return not client.errors()


def leave_behind(server, mode):
    """The window of a client that has gone."""
    client = server.client()
    window = client.create_window(10, 10, 50, 50)
    client.fill(window, client.create_gc(window), (0, 0, 5, 5))
    client.send(Op.SetCloseDownMode, data=mode)
    client.leave()
    return window


@pytest.mark.parametrize("release", [lambda client: client.send(Op.UngrabServer), lambda client: client.close()])
def test_a_server_grab_holds_others_until_it_ends(server, release):
    grabber, other = server.client(), server.client()
    grabber.send(Op.GrabServer)
    grabber.sync()
    other.set_property(other.root, Xatom.CUT_BUFFER0, Xatom.STRING, b"late")
    for _ in range(20):
        assert grabber.get_property(grabber.root, Xatom.CUT_BUFFER0) is None
    release(grabber)
    assert other.get_property(other.root, Xatom.CUT_BUFFER0) == b"late"


def test_the_close_down_mode_decides_how_long_resources_stay(server):
    other = server.client()
    windows = [leave_behind(server, mode) for mode in (X.DestroyAll, X.RetainTemporary, X.RetainPermanent)]
    assert [exists(other, window) for window in windows[1:]] == [True, True]
    assert other.tree(other.root)[1] == windows[1:]
    other.send(Op.KillClient, "I", X.AllTemporary)
    assert other.tree(other.root)[1] == windows[2:]
    other.send(Op.KillClient, "I", windows[2])
    assert other.tree(other.root)[1] == []


def test_what_was_drawn_with_last_is_forgotten_when_its_owner_leaves(server):
    owner, borrower = server.client(), server.client()
    pixmap = owner.create_pixmap(8, 8)
    gc = owner.create_gc(pixmap)
    owner.sync()
    borrower.fill(pixmap, gc, (0, 0, 8, 8))
    borrower.sync()
    owner.leave()
    borrower.fill(pixmap, gc, (0, 0, 8, 8))
    borrower.fill(borrower.root, gc, (0, 0, 8, 8))
    assert [error.code for error in borrower.errors()] == [X.BadDrawable, X.BadGC]


def test_a_client_can_kill_itself_with_requests_still_waiting(server):
    client, other = server.client(), server.client()
    window = client.create_window(0, 0, 10, 10)
    client.socket.sendall(client.encode(Op.KillClient, "I", window) + client.encode(Op.GetInputFocus) * 10)
    assert client.read_to_end() == b""
    assert not exists(other, window)


def test_the_last_client_leaving_resets_everything(new_server):
    server = new_server(hold=False).start()

    def state(client):
        calls = [
            client.call(Op.InternAtom, "H2x", 4, data=True, tail=b"MINE"),
            client.call(Op.GetSelectionOwner, "I", Xatom.SECONDARY),
            client.call(Op.ListProperties, "I", client.root),
            client.call(Op.QueryTree, "I", client.root),
            client.call(Op.QueryExtension, "H2x", 3, tail=b"XIE"),
            *map(client.call, (Op.GetFontPath, Op.GetScreenSaver, Op.GetPointerMapping, Op.GetPointerControl)),
        ]
        return client.setup.body.data, [(reply.detail, reply.data[4:]) for reply in calls]

    first = None
    for generation in 1, 2, 3:
        client = server.client()
        first = first or state(client)
        assert state(client) == first and client.id_base == 1 << 22

        unfinished = server.client(set_up=False)
        unfinished.socket.sendall(b"l")
        retained = leave_behind(server, X.RetainPermanent)
        client.set_property(client.root, client.intern("MINE"), Xatom.STRING, b"text")
        client.send(Op.SetSelectionOwner, "III", retained, Xatom.SECONDARY, X.CurrentTime)
        client.send(Op.SetScreenSaver, "hhBB2x", 5, 5, 0, 0)
        client.call(Op.SetPointerMapping, data=3, tail=bytes([3, 2, 1]))
        client.send(Op.ChangePointerControl, "hhhBB", 7, 3, 9, True, True)
        folder = bytes(server.home / "FONTS")
        client.send(Op.SetFontPath, "H2x", 2, tail=(bytes([len(folder)]) + folder) * 2)
        client.sync()
        client.leave()
        wait_for(lambda: server.log.count("Quorix Server reset") == generation)
        assert unfinished.read_to_end() == b""


@pytest.mark.parametrize("root", [0, 1], ids=["opaque root", "transparent root"])
def test_windows_that_go_with_a_reset_leave_the_screen_as_it_was(new_server, root):
    server = new_server(hold=False, screen="640x480x24", settings={"WinMgt": {"ManageMode": 1, "RootWinMode": root}})
    viewer = server.start().viewer()
    before = viewer.screen()
    retaining = server.client()
    retaining.send(Op.SetCloseDownMode, data=X.RetainTemporary)
    for n in range(40):
        retaining.create_window(20 + 9 * n, 20 + 5 * n, 200, 150, {X.CWBackPixel: 0xFF0000})
    retaining.sync()
    assert (viewer.screen() != before).any()
    retaining.leave()
    server.client().leave()
    wait_for(lambda: "Quorix Server reset" in server.log)
    viewer.wait_until(lambda screen: (screen == before).all(), "the screen to show what it did at the start")


def test_a_retaining_client_or_one_that_never_got_in_does_not_reset(new_server):
    server = new_server(hold=False).start()
    window = leave_behind(server, X.RetainTemporary)
    stranger = server.client(set_up=False)
    stranger.socket.sendall(stranger.greeting(version=(10, 0)))
    stranger.read_to_end()
    assert exists(server.client(), window)


def test_the_local_window_manager_keeps_the_generation_going(new_server):
    server = new_server(hold=False, settings={"WinMgt": {"ManageMode": 0}}).start()
    first = server.client()
    first.create_window(0, 0, 50, 50)
    atom = first.intern("KEPT")
    first.leave()
    assert server.client().call(Op.GetAtomName, "I", atom).tail == b"KEPT"


def test_auto_exit_ends_the_server_with_its_last_client(new_server):
    server = new_server(hold=False, settings={"Startup": {"AutoExit": 1}}).start()
    first, second = server.client(), server.client()
    first.leave()
    second.sync()
    second.close()
    wait_for(lambda: server.process.poll() is not None)
    assert "Quorix normal termination" in server.log
