"""Among many top-level windows, taking some down or lowering them costs what those windows meet, not what else there
is."""

from pathlib import Path

import pytest
from Xlib import X

from harness import Op
from harness.events import decode
from harness.session import MANAGED

FEW, SOME, MANY = 300, 100, 5000
POP_UP = {X.CWOverrideRedirect: 1}
COPIES = 1000
CROWD = 10000


def processor_seconds(server):
    return int(Path(f"/proc/{server.process.pid}/schedstat").read_text().split()[0]) / 1e9


def on_grid(n):
    return n % 60 * 12, n // 60 * 8 % 400


def overlapping(n):
    return n % 700, n % 500


def make_windows(server, count, place, values=None, client=None):
    """`count` small windows, mapped, without a background, by a client of their own unless one is given."""
    client = client or server.client()
    mask, tail = client.values(values or {})
    batch, client.windows = b"", []
    for n in range(count):
        window = client.new_id()
        client.windows.append(window)
        fields = window, client.root, *place(n), 10, 10, 0, X.InputOutput, 0, mask
        batch += client.encode(Op.CreateWindow, "IIhhHHHHII", *fields, tail=tail)
        batch += client.encode(Op.MapWindow, "I", window)
    client.send_bytes(batch, 2 * count)
    client.sync()
    return client


def cost_of(server, client, batch):
    """The server's processor time for the client's batch of requests."""
    before = processor_seconds(server)
    client.send_bytes(b"".join(batch), len(batch))
    client.sync()
    return processor_seconds(server) - before


def restackings(client, windows, mode):
    return [
        client.encode(Op.ConfigureWindow, "IH2x", window, X.CWStackMode, tail=client.pack("I", mode))
        for window in windows
    ]


def costs_among_pop_ups(server, client, crowds, requests):
    """The server's processor time for a batch of `requests`, after the client puts up each crowd of pop-ups in turn."""
    costs = []
    for others in crowds:
        make_windows(server, others, overlapping, POP_UP, client)
        costs.append(cost_of(server, client, requests()))
    return costs


def test_taking_managed_windows_down_costs_about_as_much_among_many_others_as_among_some(new_server):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {**MANAGED, "RootWinMode": 1}}).start()
    witness = server.client()
    costs = []
    for others in SOME, MANY - SOME:
        # The few lie in a corner of their own, below pop-ups that a client puts up after them.
        few = make_windows(server, FEW, lambda n: (760 + n % 20 * 24, 420 + n // 20 * 24))
        make_windows(server, others, on_grid, POP_UP)
        witness.sync()
        before = processor_seconds(server)
        few.leave()
        witness.sync()
        costs.append(processor_seconds(server) - before)
    among_some, among_many = costs
    # Each window that went once met every other on its way: fifty times as many others cost many times as much.
    assert among_many < 3 * among_some, f"{among_many:.4f} s among {MANY}, {among_some:.4f} s among {SOME}"


def test_lowering_pop_ups_among_many_others_costs_much_less_than_once(new_server):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {**MANAGED, "RootWinMode": 1}}).start()
    client = server.client()
    costs = []
    for others in SOME, MANY - SOME:
        make_windows(server, others, on_grid, POP_UP, client)
        costs.append(cost_of(server, client, restackings(client, client.windows[:50], X.Below)))
    among_some, among_many = costs
    # Each once worked out all that shows of the full-screen root below, which does not move. The X window tree's own
    # walk over the siblings still grows with their number, so the bound is wide.
    assert among_many < 20 * among_some, f"{among_many:.4f} s among {MANY}, {among_some:.4f} s among {SOME}"


def test_copying_from_a_window_below_many_pop_ups_costs_about_what_it_does_below_some(new_server):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {**MANAGED, "RootWinMode": 1}}).start()
    client = server.client()
    # Clear of the pop-ups, and below them all.
    source = client.create_window(1000, 600, 50, 50, {**POP_UP, X.CWBackPixel: 0})
    gc = client.create_gc(source, {X.GCGraphicsExposures: 0})
    copy = client.encode(Op.CopyArea, "IIIhhhhHH", source, source, gc, 0, 0, 20, 20, 10, 10)
    among_some, among_many = costs_among_pop_ups(server, client, [SOME, MANY - SOME], lambda: [copy] * COPIES)
    # Each copy once looked at every window above its source, whether or not it met the source.
    assert among_many < 5 * among_some, f"{among_many:.4f} s among {MANY}, {among_some:.4f} s among {SOME}"


def test_lowering_a_managed_window_moves_only_its_frame_among_the_others(new_server):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {**MANAGED, "RootWinMode": 1}}).start()
    client = make_windows(server, SOME, overlapping)
    witness = server.client()
    _, frames = witness.tree(witness.root)
    witness.change_window(witness.root, {X.CWEventMask: X.SubstructureNotifyMask})
    witness.sync()
    for window in client.windows[-3:]:
        client.configure(window, {X.CWStackMode: X.Below})
    client.sync()
    moved = [decode(event) for event in witness.events() if event.type == X.ConfigureNotify]
    lowered = [witness.tree(window)[0] for window in client.windows[-3:]]
    # Each went below the others in turn; those above it once went down past it one by one.
    assert [event.window for event in moved] == lowered
    others = [frame for frame in frames if frame not in lowered]
    assert witness.tree(witness.root)[1] == [*reversed(lowered), *others]


def test_restacking_pop_ups_without_a_window_manager_costs_about_what_it_does_among_some(new_server):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {"ManageMode": 1, "RootWinMode": 1}}).start()
    client = server.client()

    def restacks():
        # The lowest fifty go in turn above others of the next fifty, far below the top of the stack.
        lowest, values = client.windows[:100], X.CWSibling | X.CWStackMode
        pairs = [(lowest[n % 50], lowest[50 + (n + n // 50) % 50]) for n in range(COPIES // 2)]
        return [
            client.encode(Op.ConfigureWindow, "IH2x", window, values, tail=client.pack("II", sibling, X.Above))
            for window, sibling in pairs
        ]

    among_some, among_many = costs_among_pop_ups(server, client, [SOME, CROWD - SOME], restacks)
    # Each once looked at every window above the one it brought over other programs' windows, over a hundred times as
    # much among a hundred times as many. The X window tree's own work still grows with their number.
    assert among_many < 20 * among_some, f"{among_many:.4f} s among {CROWD}, {among_some:.4f} s among {SOME}"


# Lowering: each frame once went to the bottom under the root, and the root back under it, so that what shows of the
# full-screen root among all the others was worked out twice a lowering; the walk down the stack to the frame is left
# (about 20 ms among 10,000). Raising: following the frame's new place once worked out the whole order of the root's
# children for each raise.
@pytest.mark.parametrize(
    "mode, pick, bound", [(X.Below, slice(-50, None, 5), 80), (X.Above, slice(0, 100, 5), 4)], ids=["lower", "raise"]
)
def test_restacking_managed_windows_among_many_others_costs_about_what_it_does_among_some(new_server, mode, pick, bound):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {**MANAGED, "RootWinMode": 1}}).start()
    client = server.client()
    costs = []
    for others in SOME, MANY - SOME:
        make_windows(server, others, overlapping, client=client)
        costs.append(cost_of(server, client, restackings(client, client.windows[pick], mode)))
    among_some, among_many = costs
    assert among_many < bound * among_some, f"{among_many:.4f} s among {MANY}, {among_some:.4f} s among {SOME}"
