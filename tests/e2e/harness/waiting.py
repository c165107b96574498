"""Waiting for a condition, or for bytes, with one generous limit."""

import contextlib
import time

TIMEOUT = 150


def wait_for(condition, what="the condition", timeout=TIMEOUT):
    """Returns the condition's first true value."""
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        assert time.monotonic() < deadline, f"timed out waiting for {what}"
        time.sleep(0.01)
    return value


def receive(connection, count):
    """Reads exactly `count` bytes from a socket."""
    data = bytearray()
    while len(data) < count:
        if not (more := connection.recv(min(count - len(data), 1 << 20))):
            raise EOFError("the peer closed the connection")
        data += more
    return bytes(data)


def read_to_end(link):
    """Whatever comes until the peer closes the connection."""
    data = b""
    with contextlib.suppress(ConnectionResetError):
        while more := link.recv(1 << 16):
            data += more
    return data
