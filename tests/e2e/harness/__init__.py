"""Drives the real program: starts it, speaks X to it, and works its screen, keyboard and mouse."""

from .display_manager import DisplayManager, Xdmcp
from .opcodes import Op
from .protocol import Client, Refused, XError
from .server import BUILD, ROOT, SANITIZED, Server
from .viewer import Viewer
from .waiting import wait_for

__all__ = [
    "BUILD",
    "ROOT",
    "SANITIZED",
    "Client",
    "DisplayManager",
    "Op",
    "Refused",
    "Server",
    "Viewer",
    "XError",
    "Xdmcp",
    "wait_for",
]
