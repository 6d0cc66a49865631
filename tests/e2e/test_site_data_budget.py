"""What pages may store: a frame of another site on the live page that tries
to put 3 GB into IndexedDB or the Cache API is refused long before, and a
page that fills site after site leaves what pages stored under its cap
across runs; the program's memory stays under its budget and the live
stream plays on. What the engine keeps is the user's alone: its folders are
0700 and its files 0600."""
import os
import stat
from pathlib import Path

import pytest

import xtools
from process_tree import describe, total, tree_memory
from site_server import PAGES, SiteServer
from test_live_playback import MAIN_PATH, hls_stream, latest, live_page, playing, wait_advance, wait_playing  # noqa: F401

# The figures README.md states under "What a page may take".
STORED_CAP = 150 << 20
FRAME_STORAGE_BYTES = 2 << 20  # a tenth of a site's 20 MiB, for a frame of another site
TREE_MEMORY_BUDGET_KIB = 1024 << 10
ATTACK_BYTES = 3 << 30
NO_SOUND = {"PULSE_SERVER": "unix:/nonexistent/socket"}


def stored_bytes(desktop):
    """The disk what pages stored takes: the data folder and the Cache API's
    folder in the cache folder (the engine bounds its HTTP cache itself)."""
    return folder_bytes(Path(desktop.env["XDG_DATA_HOME"]) / "vantelo") + \
        folder_bytes(Path(desktop.env["XDG_CACHE_HOME"]) / "vantelo" / "CacheStorage")


def folder_bytes(folder):
    """The disk the files below folder take."""
    used = 0
    for root, _, files in os.walk(folder):
        for name in files:
            try:
                used += os.lstat(os.path.join(root, name)).st_blocks * 512
            except FileNotFoundError:
                pass
    return used


def fill_address(port, kind, host="127.0.0.1", chunk=4 << 20, goal=ATTACK_BYTES, hops=()):
    return (f"http://{host}:{port}/storage-fill.html?kind={kind}&goal={goal}&chunk={chunk}"
            f"&hops={','.join(map(str, hops))}&report=http://127.0.0.1:{port}/filled")


def finished(site):
    return [r["query"] for r in site.requests_for("/filled") if r["query"].get("done") == "1"]


class Watch:
    """Checks, each time it is called, that what pages stored is under its cap
    and the program's process tree under its memory budget; keeps the
    highest of each."""

    def __init__(self, program, desktop):
        self.program, self.desktop = program, desktop
        self.peak_bytes = self.peak_kib = 0

    def __call__(self):
        used = stored_bytes(self.desktop)
        self.peak_bytes = max(self.peak_bytes, used)
        assert used < STORED_CAP, f"pages keep {used >> 20} MiB on disk"
        tree = tree_memory(self.program.process.pid)
        pss, _ = total(tree)
        self.peak_kib = max(self.peak_kib, pss)
        assert pss < TREE_MEMORY_BUDGET_KIB, f"the program takes {pss >> 10} MiB: {describe(tree)}"


@pytest.mark.parametrize("kind", ["idb", "cache"], ids=["indexeddb", "cache-api"])
def test_a_frame_of_another_site_filling_storage_is_refused_while_live_tv_plays(program, site, hls_stream, desktop,
                                                                               kind):
    live_page(site, hls_stream, MAIN_PATH, "hls")
    # 127.0.0.1 and localhost are different sites to the engine.
    frame = fill_address(site.server_address[1], kind, host="localhost")
    site.routes[MAIN_PATH] = site.routes[MAIN_PATH].replace(
        b"</body>", f'<iframe src="{frame}" style="position:absolute;left:0;top:0;width:8px;height:8px"></iframe>'
                    "</body>".encode())
    program.start(NO_SOUND)
    wait_playing(site)
    watch = Watch(program, desktop)

    def attack_over():
        watch()
        report = latest(site)
        assert playing(report), f"the live stream stopped during the attack: {report}"
        return finished(site)

    done = xtools.wait_until(attack_over, 180, "the frame to try all it could")[-1]
    print(f"frame stored {int(done['stored']) >> 20} MiB of {int(done['tried']) >> 20} MiB tried"
          f" ({done['failure']}); peak stored {watch.peak_bytes >> 20} MiB,"
          f" peak program {watch.peak_kib >> 10} MiB")
    assert int(done["stored"]) <= FRAME_STORAGE_BYTES, done
    wait_advance(site)


def test_a_page_filling_site_after_site_leaves_storage_under_its_cap_across_runs(program, site, desktop):
    # Other sites: other loopback addresses, each its own web process.
    others = [SiteServer(0, host=f"127.0.0.{n}").start() for n in range(2, 12)]
    try:
        hops = [f"{server.server_address[0]}:{server.server_address[1]}" for server in others]
        first = fill_address(site.server_address[1], "cache", goal=200 << 20, hops=hops)
        # The live page's own site keeps a little local storage, as storage.html does.
        site.routes[MAIN_PATH] = (f"<script>localStorage.setItem('visits', '1');"
                                  f"location.replace({first!r})</script>").encode()
        program.start(NO_SOUND)
        watch = Watch(program, desktop)
        xtools.wait_until(lambda: watch() or len(finished(site)) == len(hops) + 1, 180,
                          "the page to fill every site")
        stored = {r["origin"]: int(r["stored"]) >> 20 for r in finished(site)}
        print(f"stored MiB per site: {stored}; peak stored {watch.peak_bytes >> 20} MiB")
        assert all(int(r["refused"]) > 0 for r in finished(site))
        xtools.key(program.window, "Escape")
        assert program.wait_exit() == 0
        # The next run starts from what is left, within the cap, and the live
        # page's site still has what it kept.
        site.routes[MAIN_PATH] = PAGES / "storage.html"
        program.start(NO_SOUND)
        assert site.wait_for("/stored")[-1]["query"]["local"] == "1"
        watch()
    finally:
        for server in others:
            server.stop()


def entries(folder):
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            yield Path(root) / name


@pytest.mark.parametrize("earlier", [False, True], ids=["fresh", "left-open-by-an-earlier-version"])
def test_what_the_engine_keeps_is_the_users_alone(program, site, desktop, earlier):
    data = Path(desktop.env["XDG_DATA_HOME"]) / "vantelo"
    cache = Path(desktop.env["XDG_CACHE_HOME"]) / "vantelo"
    if earlier:
        for folder in (data, cache):
            folder.mkdir(mode=0o755)
            folder.chmod(0o755)
    site.routes[MAIN_PATH] = PAGES / "storage.html"
    program.start()
    assert site.wait_for("/stored")[-1]["query"] == {"cookie": "0", "local": "0"}
    xtools.key(program.window, "Escape")
    assert program.wait_exit() == 0
    assert (data / "cookies.sqlite").exists() and any(p.suffix == ".localstorage" for p in entries(data))
    for folder in (data, cache):
        assert stat.S_IMODE(folder.stat().st_mode) == 0o700, folder
    shown = {str(p.relative_to(desktop.root)): oct(stat.S_IMODE(p.lstat().st_mode))
             for p in [*entries(data), *entries(cache)] if stat.S_IMODE(p.lstat().st_mode) & 0o077}
    assert not shown, f"readable by others: {shown}"
