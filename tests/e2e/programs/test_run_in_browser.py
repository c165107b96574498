"""The newcomer's road: ./run, the printed URL in a real browser, and a terminal that answers."""

import contextlib
import json
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import tempfile
import urllib.request
from pathlib import Path

import pytest

from harness import ROOT, wait_for
from harness.server import BROWSER_PORT, MONITOR_PORT, X_PORT, is_listening, reserve_display
from harness.waiting import TIMEOUT

ENTER = "\ue007"


class Browser:
    """Headless Chromium, through its driver's HTTP interface."""

    def __init__(self, cleanup, profile):
        # The driver takes a free port itself and names it, so that no other program can take it first.
        log = profile.with_suffix(".log")
        with open(log, "w") as output:
            driver = subprocess.Popen(["chromedriver", "--port=0"], stdout=output)
        cleanup.callback(driver.wait)
        cleanup.callback(driver.terminate)
        started = lambda: re.search(r"started successfully on port (\d+)", log.read_text())
        port = int(wait_for(started, "the browser's driver")[1])
        wait_for(lambda: is_listening(port), "the browser's driver to listen")
        flags = "headless disable-gpu disable-quic no-first-run disable-background-networking disable-sync".split()
        flags += ["disable-component-update", "window-size=1000,800", f"user-data-dir={profile}"]
        flags += ["no-sandbox"] if os.geteuid() == 0 else []
        options = {"binary": shutil.which("chromium"), "args": [f"--{flag}" for flag in flags]}
        self._url = f"http://127.0.0.1:{port}/session"
        session = self.command("", capabilities={"alwaysMatch": {"goog:chromeOptions": options}})
        self._url += "/" + session["sessionId"]
        cleanup.callback(self.command, "", "DELETE")

    def command(self, path, method="POST", **body):
        request = urllib.request.Request(self._url + path, json.dumps(body).encode(), method=method)
        with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request, timeout=TIMEOUT) as response:
            return json.load(response)["value"]

    def count_pixels(self, red, green, blue):
        script = """
            const canvas = document.querySelector('#noVNC_container canvas');
            if (!canvas || !canvas.width) return 0;
            const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            return new Uint32Array(bytes.buffer).filter(pixel => (pixel & 0xFFFFFF) == arguments[0]).length;"""
        return self.command("/execute/sync", script=script, args=[red | green << 8 | blue << 16])

    def screen_fits_the_window(self):
        script = """
            const canvas = document.querySelector('#noVNC_container canvas');
            if (!canvas || !canvas.width) return false;
            const shown = canvas.getBoundingClientRect();
            const [width, height] = [shown.width - innerWidth, shown.height - innerHeight];
            return width < 1 && height < 1 && (width > -1 || height > -1);"""
        return self.command("/execute/sync", script=script, args=[])

    def copy(self, text):
        """Puts text in the clipboard panel of the view, which passes it on as the user's copy."""
        script = """
            const panel = document.getElementById('noVNC_clipboard_text');
            panel.value = arguments[0];
            panel.dispatchEvent(new Event('change'));"""
        self.command("/execute/sync", script=script, args=[text])

    def type(self, text):
        actions = [{"type": kind, "value": key} for key in text for kind in ("keyDown", "keyUp")]
        self.command("/actions", actions=[{"type": "key", "id": "keyboard", "actions": actions}])


def processes_naming(text):
    found = []
    for process in Path("/proc").glob("[0-9]*"):
        with contextlib.suppress(OSError):
            found += [process.name] if text.encode() in (process / "environ").read_bytes() else []
    return found


@pytest.fixture
def cleanup():
    with contextlib.ExitStack() as stack:
        yield stack


def test_the_printed_url_shows_a_terminal_that_works_and_ctrl_c_ends_everything(tmp_path, cleanup):
    number, claim = reserve_display()
    cleanup.enter_context(claim)
    output, home = tmp_path / "output", tmp_path / "home"
    # The owner's own password: the server takes its first line, less the blanks that end it.
    home.mkdir(mode=0o700)
    (home / "monitor.password").write_text("a#b&c% x \t\nsecond line\n")
    run = subprocess.Popen(
        [ROOT / "run", "--display", str(number), "--home", home, "--screen", "800x600x24"],
        stdout=cleanup.enter_context(open(output, "w")),
        env={**os.environ, "SHELL": "/bin/sh", "LC_ALL": "C.UTF-8", "QUORIX_TEST_MARK": str(tmp_path)},
        cwd=tmp_path,
    )
    cleanup.callback(run.wait)
    cleanup.callback(run.terminate)
    wait_for(lambda: "DISPLAY=" in output.read_text() or run.poll() is not None, "./run to report", timeout=600)
    assert f"DISPLAY=127.0.0.1:{number}" in output.read_text()
    settings = home / "winQorix.ini"
    assert settings.read_text() == (ROOT / "resources/winQorix.ini").read_text()
    assert stat.S_IMODE(settings.stat().st_mode) == 0o600

    browser = Browser(cleanup, tmp_path / "profile")
    url = re.search(r"http://\S+", output.read_text())[0]
    assert url.endswith("&password=a%23b%26c%25%20x")
    browser.command("/url", url=url)
    wait_for(lambda: browser.count_pixels(255, 255, 255) > 100_000, "the terminal to show")
    wait_for(browser.screen_fits_the_window, "the screen to be scaled to the window")
    browser.type(r"printf '\033[48;2;0;0;255m\033[2J'; echo typed-$((6*7)) Grüße été € > result" + ENTER)
    wait_for(lambda: browser.count_pixels(0, 0, 255) > 100_000, "the terminal to turn blue")
    result = tmp_path / "result"
    wait_for(lambda: result.exists() and result.read_text(encoding="utf-8") == "typed-42 Grüße été €\n")

    browser.copy("Grüße")
    paste = ["xclip", "-out", "-selection", "clipboard", "-target", "UTF8_STRING"]
    env = {**os.environ, "DISPLAY": f"127.0.0.1:{number}"}
    copied = lambda: subprocess.run(paste, env=env, capture_output=True, timeout=TIMEOUT).stdout == "Grüße".encode()
    wait_for(copied, "the browser's copy to reach X as UTF-8")

    run.send_signal(signal.SIGINT)
    assert run.wait(TIMEOUT) == 0
    wait_for(lambda: not processes_naming(f"QUORIX_TEST_MARK={tmp_path}"), "every process to end")
    assert not any(is_listening(base + number) for base in (X_PORT, MONITOR_PORT, BROWSER_PORT))


def test_a_bad_option_ends_the_run_with_the_servers_own_line_and_the_users_settings_stay(tmp_path):
    home = tmp_path / "home"
    home.mkdir(mode=0o700)
    (home / "WinQorix.INI").write_text("[Mouse]\nEmulation=1\n")
    command = [ROOT / "run", "--home", home, "--screen", "large"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    assert result.returncode == 2
    assert "--screen" in result.stderr
    assert [(path.name, path.read_text()) for path in home.glob("*.[iI][nN][iI]")] == [
        ("WinQorix.INI", "[Mouse]\nEmulation=1\n")
    ]


def test_a_busy_browser_port_gets_one_clear_line_and_stops_the_server(tmp_path, cleanup):
    number, claim = reserve_display()
    cleanup.enter_context(claim)
    cleanup.enter_context(socket.create_server(("127.0.0.1", BROWSER_PORT + number)))
    command = [ROOT / "run", "--display", str(number), "--home", tmp_path / "home", "--screen", "640x480x24"]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
    assert result.returncode == 1
    assert result.stderr.splitlines() == [
        f"The browser view could not start on port {BROWSER_PORT + number}: "
        f"see {tmp_path}/home/browser.log, or try another --display."
    ]
    assert not any(is_listening(base + number) for base in (X_PORT, MONITOR_PORT))


@pytest.mark.parametrize("script, one_of_them", [("run", "xterm"), ("check", "xclip")])
def test_a_user_who_is_not_root_and_has_no_sudo_is_told_what_to_install(script, one_of_them):
    """With no package installed, as far as the scripts can tell."""
    with tempfile.TemporaryDirectory() as folder:
        tools = Path(folder)
        tools.chmod(0o755)
        (tools / "dpkg-query").write_text("#!/bin/sh\nexit 1\n")
        (tools / "dpkg-query").chmod(0o755)
        for tool in "bash", "dirname":
            (tools / tool).symlink_to(shutil.which(tool))
        as_user = [shutil.which("setpriv"), "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
        result = subprocess.run(
            [*as_user, ROOT / script], cwd=tools, env={"PATH": str(tools), "HOME": folder}, capture_output=True, text=True
        )
    lines = result.stderr.splitlines()
    assert (result.returncode, len(lines), result.stdout) == (1, 3, ""), result.stderr
    missing = lines[0].removeprefix("Quorix needs packages that are not installed: ")
    assert one_of_them in missing.split() and "sudo" not in result.stderr
    # The package lists may never have been fetched on a fresh system.
    command = f"  apt-get update && apt-get install -y --no-install-recommends {missing}"
    assert lines[1:] == ["Install them as root, then start this again:", command]
