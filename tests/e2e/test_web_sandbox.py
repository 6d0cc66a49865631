"""The engine's web processes in bubblewrap's sandbox: shut in where bwrap
works, and where it cannot make its namespaces the pages still show,
unsandboxed, instead of the program failing."""
import os
import shutil
import subprocess

import pytest

import xtools
from process_tree import web_processes
from site_server import PAGES

LIVE_PATH = "/uploads/zhibo.html"
# Root without any capability cannot map users into a namespace, as in a
# container that drops them all: bwrap fails there.
WITHOUT_CAPABILITIES = ("setpriv", "--bounding-set=-all", "--inh-caps=-all")


def bwrap_works(wrapper=()):
    if shutil.which("bwrap") is None:
        return False
    probe = [*wrapper, "bwrap", "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev", "--unshare-all", "true"]
    return subprocess.run(probe, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def namespace(pid, kind):
    return os.readlink(f"/proc/{pid}/ns/{kind}")


def start_and_wait_for_the_page(program, site, wrapper=()):
    program.start(wrapper=wrapper)
    site.wait_for(LIVE_PATH)
    xtools.wait_until(lambda: xtools.page_painted(program.window), 30, "the live page to paint")
    return xtools.wait_until(lambda: web_processes(program.process.pid), 20, "the engine's web process")


# Inside a Docker container the engine runs its web processes unsandboxed
# whatever it is asked (it takes /.dockerenv as the sign).
@pytest.mark.skipif(not bwrap_works() or os.path.exists("/.dockerenv"),
                    reason="bwrap cannot make namespaces here, or the engine declines its sandbox in a container")
def test_where_bwrap_works_the_page_runs_shut_in(program, site, desktop):
    secret = desktop.root / "home" / "secret.txt"
    secret.write_text("the user's")
    for web in start_and_wait_for_the_page(program, site):
        assert namespace(web, "pid") != namespace(program.process.pid, "pid")
        # The user's files are out of the page's reach; the program sees them.
        assert os.path.exists(f"/proc/{program.process.pid}/root{secret}")
        assert not os.path.exists(f"/proc/{web}/root{secret}")


@pytest.mark.skipif(shutil.which("setpriv") is None or bwrap_works(WITHOUT_CAPABILITIES),
                    reason="no way here to run the program where bwrap fails")
def test_where_bwrap_fails_the_page_still_shows_unsandboxed(program, site):
    for web in start_and_wait_for_the_page(program, site, wrapper=WITHOUT_CAPABILITIES):
        assert namespace(web, "pid") == namespace(program.process.pid, "pid")
    assert program.process.poll() is None
    xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0


def test_cookies_and_site_storage_outlast_the_run(program, site):
    """The engine keeps them in the user's data folder, which the sandbox must
    leave writable for them."""
    site.routes[LIVE_PATH] = PAGES / "storage.html"
    for run in range(2):
        program.start()
        stored = site.wait_for("/stored", count=run + 1)[-1]["query"]
        assert stored == {"cookie": str(run), "local": str(run)}
        xtools.key(program.window, "Escape")
        assert program.wait_exit() == 0
