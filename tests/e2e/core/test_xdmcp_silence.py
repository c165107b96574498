"""What the server does when no manager answers. This takes the protocol's own half minute."""

import contextlib

from harness import DisplayManager, Xdmcp, wait_for
from harness.display_manager import COOKIE, SESSION, xdmcp_packet

STRANGER = "127.0.0.2"
NEIGHBOUR = "127.0.0.1"  # Another program on the manager's host.


def forged_alives(running):
    """Alives that are not the manager's answer: from another host, from another port of the manager's own, or from
    the manager but cut, padded, or of another version."""
    alive = xdmcp_packet(Xdmcp.Alive, running, SESSION)
    return [
        (alive, STRANGER),
        (alive, NEIGHBOUR),
        (xdmcp_packet(Xdmcp.Alive, running, SESSION + 1), STRANGER),
        (xdmcp_packet(Xdmcp.Alive, running, SESSION, b""), None),
        (alive[:-1], None),
        (alive[:4] + b"\0\4" + alive[6:-1], None),
        (b"\0\2" + alive[2:], None),
    ]


def send_all(manager, packets):
    for packet, source in packets:
        manager.send_bytes(packet, source=source)


def test_a_direct_query_is_given_up_after_four_tries_and_a_broadcast_waits_on_after_six(querying_server, manager):
    with contextlib.closing(DisplayManager()) as slow_manager:
        querying_server(1, slow_manager)
        server = querying_server()
        for _ in range(4):
            manager.expect(Xdmcp.Query)
            manager.send(Xdmcp.Willing, b"noise must not put the time-out off")
            assert not server.admits()
        wait_for(server.admits, "the exchange to end")
        assert manager.all_heard() == [Xdmcp.Query] * 4

        assert slow_manager.all_heard() == [Xdmcp.BroadcastQuery] * 6
        slow_manager.be_willing()
        slow_manager.expect(Xdmcp.Query)


def test_a_session_lasts_while_its_manager_answers_and_ends_once_it_falls_silent(querying_server, manager):
    """Both sessions run side by side, so the one that is kept has outlived the schedule that ends the other."""
    with contextlib.closing(DisplayManager()) as silent:
        kept, dropped = querying_server(), querying_server(manager=silent)
        greeters = []
        for server, its_manager in (kept, manager), (dropped, silent):
            its_manager.manage()
            greeters.append(server.client(auth=COOKIE))
            greeters[-1].sync()
        manager.expect(Xdmcp.KeepAlive)
        # Only the manager itself can say that the session is over, or that it goes on, and only in a whole answer.
        send_all(manager, forged_alives(False))
        manager.send(Xdmcp.Alive, True, SESSION)
        silent.expect(Xdmcp.KeepAlive)
        send_all(silent, forged_alives(True))

        def dropped_is_reset():
            # Until the reset, the cookie is the only way into either server. One who knocks while it resets is
            # turned away with the rest of its clients, unanswered.
            with contextlib.suppress(EOFError):
                if dropped.admits(source=STRANGER):
                    assert "Quorix Server reset" in dropped.log
                    return True
            assert not kept.admits(source=STRANGER)
            return False

        wait_for(dropped_is_reset, "the silent manager's session to end")
        assert greeters[1].read_to_end() == b""
        assert "XDMCP session ended: the display manager did not answer KeepAlive\n" in dropped.log
        # Four tries, and no new exchange: the XDM dialog follows a reset.
        heard = silent.all_heard()
        assert heard[heard.index(Xdmcp.KeepAlive) :] == [Xdmcp.KeepAlive] * 4

        greeters[0].sync()
        assert manager.all_heard().count(Xdmcp.KeepAlive) == 1
        assert not kept.admits(source=STRANGER)
        assert "XDMCP session ended" not in kept.log
