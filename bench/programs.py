"""How each measured program is started: command line and environment."""

import os
import shutil
import tempfile

CHROMIUM_FLAGS = [
    "--disable-gpu", "--no-first-run", "--no-default-browser-check",
    "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--password-store=basic",
]


class Launch:
    """One start of one program: a fresh home (and profile) of its own."""

    def __init__(self, name, argv, home, workdir=None):
        self.name, self.argv, self.home, self.workdir = name, argv, home, workdir

    def environment(self, tag):
        env = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
        env["HOME"] = self.home
        env["BENCH_TAG"] = tag
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env

    def cleanup(self):
        shutil.rmtree(self.home, ignore_errors=True)
        if self.workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)


def _home(scratch):
    return tempfile.mkdtemp(prefix="home-", dir=scratch)


def vantelo(scratch, executable, skin_library=None):
    """A copy of the executable in a folder of its own; with skin_library the
    folder already holds SkinH_EL.dll as after an earlier run."""
    workdir = tempfile.mkdtemp(prefix="vantelo-", dir=scratch)
    copy = os.path.join(workdir, "vantelo")
    shutil.copy2(executable, copy)
    if skin_library:
        shutil.copy2(skin_library, os.path.join(workdir, "SkinH_EL.dll"))
    return Launch("vantelo", [copy], _home(scratch), workdir)


def surf(scratch, url):
    return Launch("surf", ["surf", url], _home(scratch))


def chromium(scratch, url):
    home = _home(scratch)
    profile = os.path.join(home, "chromium-profile")
    argv = ["chromium", f"--app={url}", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        argv.append("--no-sandbox")
    return Launch("chromium", argv + CHROMIUM_FLAGS, home)
