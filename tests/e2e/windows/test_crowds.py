"""Among many top-level windows, taking some down costs what those windows meet, not what else there is."""

from pathlib import Path

from Xlib import X

from harness import Op
from harness.session import MANAGED

FEW, SOME, MANY = 300, 100, 5000


def processor_seconds(server):
    return int(Path(f"/proc/{server.process.pid}/schedstat").read_text().split()[0]) / 1e9


def make_windows(server, count, place, values=None):
    """A client with `count` small windows, mapped, without a background."""
    client = server.client()
    mask, tail = client.values(values or {})
    batch = b""
    for n in range(count):
        window = client.new_id()
        fields = window, client.root, *place(n), 10, 10, 0, X.InputOutput, 0, mask
        batch += client.encode(Op.CreateWindow, "IIhhHHHHII", *fields, tail=tail)
        batch += client.encode(Op.MapWindow, "I", window)
    client.send_bytes(batch, 2 * count)
    client.sync()
    return client


def test_taking_managed_windows_down_costs_about_as_much_among_many_others_as_among_some(new_server):
    server = new_server(screen="1280x800x24", settings={"WinMgt": {**MANAGED, "RootWinMode": 1}}).start()
    witness = server.client()
    costs = []
    for others in SOME, MANY - SOME:
        # The few lie in a corner of their own, below pop-ups that a client puts up after them.
        few = make_windows(server, FEW, lambda n: (760 + n % 20 * 24, 420 + n // 20 * 24))
        make_windows(server, others, lambda n: (n % 60 * 12, n // 60 * 8 % 400), {X.CWOverrideRedirect: 1})
        witness.sync()
        before = processor_seconds(server)
        few.leave()
        witness.sync()
        costs.append(processor_seconds(server) - before)
    among_some, among_many = costs
    # Each window that went once met every other on its way: fifty times as many others cost many times as much.
    assert among_many < 3 * among_some, f"{among_many:.4f} s among {MANY}, {among_some:.4f} s among {SOME}"
