"""What the server does when no manager answers. This takes the protocol's own half minute."""

import contextlib

from harness import DisplayManager, Xdmcp, wait_for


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
