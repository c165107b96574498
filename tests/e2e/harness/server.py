"""One running server with a home folder and a display of its own."""

import configparser
import contextlib
import os
import pwd
import random
import re
import resource
import signal
import socket
import subprocess
from pathlib import Path

import Xlib.display

from .protocol import Client, Refused
from .viewer import Viewer
from .waiting import TIMEOUT, wait_for

ROOT = Path(__file__).resolve().parents[3]
BUILD = Path(os.environ.get("QUORIX_BUILD", ROOT / "build/sanitize"))
# Whether the program under test was built with the sanitizers, which slow it many times over.
CACHE = BUILD / "CMakeCache.txt"
SANITIZED = CACHE.is_file() and "QUORIX_SANITIZE:BOOL=ON" in CACHE.read_text(errors="replace")

X_PORT, MONITOR_PORT, BROWSER_PORT = 6000, 5900, 5800

# Bands far enough apart that no display's three ports meet another's.
DISPLAYS = [*range(400, 500), *range(700, 800), *range(1000, 1100)]

# A bare screen: no start-up dialog, no frames, and a root that shows its own background.
BARE_SETTINGS = {"Startup": {"StartupOption": 4}, "WinMgt": {"ManageMode": 1, "RootWinMode": 0}}


def is_listening(port):
    with open("/proc/net/tcp") as table:
        return any(row[1].endswith(f":{port:04X}") and row[3] == "0A" for row in map(str.split, table))


def reserve_display():
    """Returns a free display number, and a socket that keeps other test runs off it until it is closed."""
    for number in random.sample(DISPLAYS, len(DISPLAYS)):
        claim = socket.socket(socket.AF_UNIX)
        with contextlib.suppress(OSError):
            claim.bind(f"\0quorix-test-display-{number}")
            if not any(is_listening(base + number) for base in (X_PORT, MONITOR_PORT, BROWSER_PORT)):
                return number, claim
        claim.close()
    raise RuntimeError("no free display")


class Server:
    """`settings` maps sections to keys for winQorix.ini, on top of BARE_SETTINGS; `files` maps names in the home folder
    to their contents. With `hold`, one client stays connected, so that the server does not reset between others. With
    `user` (a uid; only root may name another), the server runs as that user and the user's group alone, and the user
    owns the home folder. With `address_space` (bytes), the process gets no more memory than that."""

    def __init__(
        self,
        home,
        *arguments,
        screen="800x600x24",
        settings=None,
        files=None,
        hold=True,
        asan_options="",
        user=None,
        address_space=None,
    ):
        self.home = Path(home)
        self.number, self._claim = reserve_display()
        self.display_name = f"127.0.0.1:{self.number}"
        self.port = X_PORT + self.number
        self.monitor_port = MONITOR_PORT + self.number
        self._arguments = ["--home", self.home, "--display", self.number, "--screen", screen, *arguments]
        self._hold = hold
        self._asan_options = f"handle_abort=1:{asan_options}"
        self._cleanup = contextlib.ExitStack()
        self._stderr = self.home.with_suffix(".stderr")
        self.expected_status = 0
        self.process = None
        self._identity = {}
        self._address_space = address_space
        if user is not None:
            self._identity = {"user": user, "group": pwd.getpwuid(user).pw_gid, "extra_groups": []}
        self._write_home(settings or {}, files or {})

    def _write_home(self, settings, files):
        self.home.mkdir(mode=0o700, parents=True, exist_ok=True)
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read_dict(BARE_SETTINGS)
        ini.read_dict(settings)
        with open(self.home / "winQorix.ini", "w") as file:
            ini.write(file, space_around_delimiters=False)
        for name, content in files.items():
            (self.home / name).parent.mkdir(parents=True, exist_ok=True)
            (self.home / name).write_bytes(content.encode("latin-1") if isinstance(content, str) else content)
        if self._identity:
            for path in [self.home, *self.home.rglob("*")]:
                os.chown(path, self._identity["user"], self._identity["group"])

    def launch(self):
        """Starts the process without waiting for it to listen."""
        with open(self._stderr, "w") as stderr:
            self.process = subprocess.Popen(
                [BUILD / "bin/winqorix", *map(str, self._arguments)],
                cwd=self.home,
                stdin=subprocess.DEVNULL,
                stderr=stderr,
                env={**os.environ, "UBSAN_OPTIONS": "print_stacktrace=1", "ASAN_OPTIONS": self._asan_options},
                preexec_fn=self._limit_memory if self._address_space else None,
                **self._identity,
            )
        return self

    def _limit_memory(self):
        resource.setrlimit(resource.RLIMIT_AS, (self._address_space, self._address_space))

    def start(self):
        self.launch()
        wait_for(lambda: is_listening(self.port) or self.process.poll() is not None, "the server to listen")
        assert self.process.poll() is None, self.stderr
        if self._hold:
            self.client()
        return self

    def stop(self):
        """Ends the server, and fails on a sanitizer report or an unexpected exit status."""
        if self.process is None:
            return
        process, self.process = self.process, None
        try:
            process.send_signal(signal.SIGTERM)
            status = process.wait(TIMEOUT)
        finally:
            process.kill()
            self._cleanup.close()
            self._claim.close()
        assert "Sanitizer" not in self.stderr and "runtime error" not in self.stderr, self.stderr
        assert status == self.expected_status, self.stderr

    @property
    def stderr(self):
        """Holds the text of every message box."""
        return self._stderr.read_text(errors="replace")

    @property
    def log(self):
        return (self.home / "winqorix.log").read_text(errors="replace")

    def log_count(self, text):
        """How often a line with the text was logged, counting the repeats that the log counts instead of writing."""
        count, last_counted = 0, False
        for line in self.log.splitlines():
            if repeats := re.fullmatch(r"\((\d+) more of the same\) *", line):
                count += int(repeats[1]) if last_counted else 0
                continue
            last_counted = text in line
            count += last_counted
        return count

    @property
    def password(self):
        return (self.home / "monitor.password").read_text().strip()

    def backlog(self):
        """Connections that the kernel holds for the server's listener, not yet taken."""
        with open("/proc/net/tcp") as table:
            rows = [row for row in map(str.split, table) if row[1].endswith(f":{self.port:04X}") and row[3] == "0A"]
        return int(rows[0][4].split(":")[1], 16)

    def client(self, order="<", **options):
        """A raw protocol client; `order` is "<" or ">"."""
        return self._cleanup.enter_context(contextlib.closing(Client(self.port, order, **options)))

    def admits(self, **options):
        """Whether a client gets in. One that does stays connected."""
        client = Client(self.port, set_up=False, **options)
        client.socket.sendall(client.greeting())
        try:
            client.read_setup()
        except Refused:
            client.close()
            return False
        self._cleanup.callback(client.close)
        return True

    def xlib(self):
        """A python3-xlib connection."""
        display = Xlib.display.Display(self.display_name)
        self._cleanup.callback(display.display.socket.close)
        return display

    def viewer(self):
        return self._cleanup.enter_context(contextlib.closing(Viewer(self.monitor_port, self.password)))

    def environment(self):
        return {"PATH": os.environ["PATH"], "HOME": str(self.home), "DISPLAY": self.display_name, "LANG": "C.UTF-8"}

    def run(self, *command, **options):
        """Runs a client program to its end."""
        options = {"env": self.environment(), "capture_output": True, "text": True, "timeout": TIMEOUT, **options}
        return subprocess.run(command, **options)

    def spawn(self, *command, **options):
        """Starts a client program, which is ended with the server."""
        program = subprocess.Popen(command, **{"env": self.environment(), "stdin": subprocess.DEVNULL, **options})
        self._cleanup.callback(program.wait)
        self._cleanup.callback(program.kill)
        return program

    def control(self, *arguments):
        """Runs quorixctl against this server."""
        return self.run(BUILD / "bin/quorixctl", "--home", self.home, *map(str, arguments))
