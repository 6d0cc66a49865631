"""Fixtures that run the real program under the current X display against
a real HTTP server on 127.0.0.1."""
import os
import shutil
import signal
import stat
import subprocess
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "pages"))

import xtools  # noqa: E402
from private_bus import PrivateBus  # noqa: E402
from site_server import SiteServer  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--vantelo", required=True, help="the built program")
    parser.addoption("--site-port", type=int, required=True, help="the port of the program's site host")
    parser.addoption("--artifacts", default=None, help="folder for screenshots")


@pytest.fixture(scope="session")
def artifacts(request):
    folder = Path(request.config.getoption("--artifacts") or (Path.cwd() / "e2e-artifacts"))
    folder.mkdir(parents=True, exist_ok=True)
    return folder


@pytest.fixture
def site(request):
    server = SiteServer(request.config.getoption("--site-port")).start()
    yield server
    server.stop()


class Desktop:
    """Temporary XDG folders with a recording handler for http and https, so
    that the real xdg-open hands addresses to it instead of a browser."""

    # What the program sets for its own toolkit and engine on a machine
    # without a GPU render node; the browser must see them as the program
    # found them.
    programs_own_variables = ("GDK_GL", "WEBKIT_DISABLE_DMABUF_RENDERER")

    def __init__(self, root: Path):
        self.root = root
        self.record = root / "opened.txt"
        self.env = {
            "HOME": str(root / "home"),
            "XDG_CONFIG_HOME": str(root / "config"),
            "XDG_DATA_HOME": str(root / "data"),
            "XDG_CACHE_HOME": str(root / "cache"),
        }
        for folder in self.env.values():
            Path(folder).mkdir(parents=True, exist_ok=True)
        handler = root / "record-open"
        # The browser's view of the switches the program sets for its own
        # toolkit and engine: one line per start, NAME=value or NAME unset.
        self.environment_record = root / "browser-environment.txt"
        seen = " ".join(f"{name}=${{{name}-unset}}" for name in self.programs_own_variables)
        handler.write_text(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{self.record}'\n"
                           f"printf '%s\\n' \"{seen}\" >> '{self.environment_record}'\n")
        handler.chmod(handler.stat().st_mode | stat.S_IEXEC)
        applications = Path(self.env["XDG_DATA_HOME"]) / "applications"
        applications.mkdir(parents=True)
        # The web schemes, and others a page may ask for, so that one handed
        # over by mistake is recorded too.
        kinds = [f"x-scheme-handler/{scheme}" for scheme in
                 ("http", "https", "ftp", "mailto", "foo", "data", "javascript", "about", "file")] + \
            ["text/html", "text/plain"]
        (applications / "vantelo-test-browser.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Recording browser\n"
            f"Exec={handler} %u\nMimeType={';'.join(kinds)};\n")
        (Path(self.env["XDG_CONFIG_HOME"]) / "mimeapps.list").write_text(
            "[Default Applications]\n" + "".join(f"{kind}=vantelo-test-browser.desktop\n" for kind in kinds))

    def opened(self):
        return self.record.read_bytes().decode("utf-8").splitlines() if self.record.exists() else []

    def browser_environment(self):
        """programs_own_variables as each started browser saw them: one
        {name: value} per start, "unset" for an absent one."""
        path = self.environment_record
        lines = path.read_text().splitlines() if path.exists() else []
        return [dict(pair.split("=", 1) for pair in line.split(" ")) for line in lines]


class Program:
    def __init__(self, executable: Path, folder: Path, desktop: Desktop):
        self.folder = folder
        self.executable = folder / "vantelo"
        shutil.copy2(executable, self.executable)
        self.desktop = desktop
        self.process = None
        self.window = None

    def start(self, extra_env=None, wrapper=()):
        """extra_env: variables to set, None for one to leave out.
        wrapper: a command that execs the program, as setpriv does."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("BROWSER", "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP")}
        env.update(self.desktop.env)
        env.update(extra_env or {})
        env = {k: v for k, v in env.items() if v is not None}
        self.log = open(self.folder / "program.log", "wb")
        # A session of its own, so that stopping it also ends the engine's
        # helper processes, which would otherwise outlive a killed program.
        self.process = subprocess.Popen([*wrapper, str(self.executable)], cwd="/", env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.window = xtools.wait_for_window("^Vantelo-", timeout=60)
        return self

    def output(self):
        self.log.flush()
        return (self.folder / "program.log").read_bytes().decode("utf-8", "replace")

    def wait_exit(self, timeout=20):
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


@pytest.fixture
def desktop(tmp_path):
    return Desktop(tmp_path / "desktop")


@pytest.fixture
def program(request, tmp_path, desktop):
    folder = tmp_path / "install"
    folder.mkdir()
    instance = Program(Path(request.config.getoption("--vantelo")), folder, desktop)
    yield instance
    instance.stop()


@pytest.fixture(scope="session")
def accessibility_bus():
    """A private D-Bus session bus for the run. A program started with its
    address shows its widgets over AT-SPI (the bus starts the accessibility
    services on demand), so tests can read texts that are only drawn."""
    bus = PrivateBus()
    yield bus.address
    bus.stop()
