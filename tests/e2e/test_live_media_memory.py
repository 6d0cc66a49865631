"""Live TV for hours in bounded memory. A live stream played by hls.js with
its default settings keeps everything it appended; what the stream played
more than about a minute ago must be released, and the program's process
tree stop growing, with playback going on undisturbed. A finite video is
left whole.

The live stream, played by hls.js at its default settings, is noisy at
8 Mbit/s, so the buffers fill at about 60 MB a minute. Memory is the tree's PSS not backed by files (see process_tree.py),
read every two seconds once releasing has begun; growth is the
least-squares slope over those readings (single readings swing by ~30 MiB
as the engine and the player collect garbage). Without the release the tree grows
by that stream rate (~60 MiB/min); with it the slope stays within noise
(the engine's heaps settle, the player's script collects garbage).

A live HTTP-FLV stream played by mpegts.js, with its own cleanup turned
off, is released the same way. The tree's memory swings by ~130 MiB about
once a minute with FLV, so there the test is what the <video> keeps: about a
minute behind the play head, over and over, with playback undisturbed.

flv.js in its README's set-up, not told the stream is live, keeps all it
appends too; from a 6 Mbit/s HTTP-FLV stream each of its source buffers is
released to about a minute behind the play head, and the web side's private
dirty memory stays flat.

The release reaches a <video> wherever the page's own script alone can see
it (in a shadow root, outside the document) and however the page's player
made and attached its source. Sources the page drops are dropped by the
program too: a page that makes MediaSources and revokes their URLs without
end keeps the web process's memory where it was."""
import os
import statistics
import time

import pytest

import process_tree
import xtools
from media_streams import FINITE_PATH, LiveFlvStream, LiveStream, make_finite, serve, video_page
from site_server import PAGES, filled_page

KEPT_SECONDS = 60       # what stays behind the play head
GROWTH_BOUND = 15       # MiB per minute, a quarter of the stream's ~60
MEASURED_SECONDS = 90
WATCHED_SECONDS = 45    # of FLV play, once releasing has begun
FLV_KEEPS_ALL = {"enableWorker": False, "lazyLoad": False, "autoCleanupSourceBuffer": False}
FINITE_BUFFERS_ALL = {"maxBufferLength": 600, "maxMaxBufferLength": 600}


def hls_stream(site, folder):
    stream = LiveStream(folder)
    serve(site, folder, video_page("hls", LiveStream.PATH))
    xtools.wait_until(stream.ready, 30, "the stream's first segments")
    return stream


def states(site, since=0):
    """The page's reports, oldest first, as numbers and flags."""
    def parse(query):
        return {key: (value == "true" if value in ("true", "false") else
                      value if key == "fatal" else float(value)) for key, value in query.items()}
    return [parse(r["query"]) for r in site.requests_for("/media-state")[since:]]


def latest(site):
    found = states(site)
    return found[-1] if found else None


def wait_for_state(site, condition, timeout, what):
    def check():
        state = latest(site)
        assert state is None or not state.get("fatal"), f"the player failed: {state}"
        return state if state and condition(state) else None
    return xtools.wait_until(check, timeout, what, interval=0.5)


def assert_kept_about_a_minute(measured):
    for state in measured:
        assert state["t"] - state["start"] <= KEPT_SECONDS + 15, f"media kept too far behind: {state}"
        assert state["t"] - state["start"] >= KEPT_SECONDS - 5, f"media released too close behind: {state}"


def seek_back_into_what_was_kept(site):
    """Seeking back into what was kept plays from there."""
    site.routes["/media-command"] = b"seek-back 40"
    seeked = wait_for_state(site, lambda s: s["seekedTo"] > 0, 20, "the page to seek back")
    wait_for_state(site, lambda s: s["t"] > seeked["seekedTo"] + 3 and not s["paused"], 30,
                   "playback to go on after seeking back")
    assert latest(site)["start"] <= seeked["seekedTo"]


def test_a_live_stream_is_released_behind_the_play_head_and_memory_stays_flat(program, site, tmp_path, artifacts):
    stream = hls_stream(site, tmp_path / "media")
    try:
        program.start()
        pid = program.process.pid
        wait_for_state(site, lambda s: s["playing"] and s["t"] > 0, 60, "the live stream to play")
        # Warm-up: the player fills the kept minute, then releasing begins.
        begun = wait_for_state(site, lambda s: s["start"] > 1, 150, "media behind the play head to be released")
        reports_before = len(site.requests_for("/media-state"))
        readings, started = [], time.monotonic()
        while time.monotonic() - started < MEASURED_SECONDS:
            readings.append((time.monotonic() - started, process_tree.total(process_tree.tree_memory(pid))[1]))
            xtools.wait_until(lambda: len(site.requests_for("/media-state")) >= reports_before + 2 * len(readings),
                              20, "the page's next reports")
        measured = states(site, reports_before)
        growth = statistics.linear_regression([t / 60 for t, _ in readings], [kib / 1024 for _, kib in readings]).slope
        (artifacts / "live-media-memory.csv").write_text(
            "seconds,non_file_pss_kib\n" + "".join(f"{t:.1f},{kib}\n" for t, kib in readings))
        last = measured[-1]
        print(f"\nreleasing began at play head {begun['t']:.0f} s (buffered from {begun['start']:.0f} s); "
              f"over {MEASURED_SECONDS} s: {growth:+.1f} MiB/min, buffered {last['start']:.0f}-{last['end']:.0f} s "
              f"at {last['t']:.0f} s, {last['dropped']:.0f} of {last['total']:.0f} frames dropped")
        assert_kept_about_a_minute(measured)
        assert last["t"] > measured[0]["t"] + MEASURED_SECONDS / 2, "playback did not go on"
        assert last["waiting"] == begun["waiting"], "playback stalled while media was released"
        assert last["dropped"] == begun["dropped"], "frames were dropped while media was released"
        assert growth <= GROWTH_BOUND, f"the tree grew by {growth:.1f} MiB a minute while playing live"
        seek_back_into_what_was_kept(site)
    finally:
        stream.stop()


def stalls(site):
    return [r["query"] for r in site.requests_for("/media-event") if r["query"].get("type") == "waiting"]


def test_a_live_flv_stream_is_released_behind_the_play_head(program, site, tmp_path):
    stream = LiveFlvStream(tmp_path / "media")
    # mpegts.js is left to keep all it appends: only the program may release media.
    serve(site, tmp_path / "media", video_page("flv", LiveFlvStream.PATH, FLV_KEEPS_ALL))
    site.handlers[LiveFlvStream.PATH] = stream.serve
    try:
        program.start()
        wait_for_state(site, lambda s: s["playing"] and s["t"] > 0, 60, "the live stream to play")
        begun = wait_for_state(site, lambda s: s["start"] > 1, 150, "media behind the play head to be released")
        reports_before = len(site.requests_for("/media-state"))
        wait_for_state(site, lambda s: s["t"] >= begun["t"] + WATCHED_SECONDS, 3 * WATCHED_SECONDS,
                       "playback to go on while media is released")
        measured = states(site, reports_before)
        last = measured[-1]
        print(f"\nreleasing began at play head {begun['t']:.0f} s (buffered from {begun['start']:.0f} s); "
              f"kept {min(s['t'] - s['start'] for s in measured):.0f}-{max(s['t'] - s['start'] for s in measured):.0f} s "
              f"behind over {last['t'] - measured[0]['t']:.0f} s; buffered {last['start']:.0f}-{last['end']:.0f} s "
              f"at {last['t']:.0f} s, {last['dropped']:.0f} of {last['total']:.0f} frames dropped; stalls: {stalls(site)}")
        assert_kept_about_a_minute(measured)
        assert last["start"] - measured[0]["start"] >= WATCHED_SECONDS / 2, "releasing did not go on"
        assert last["waiting"] == begun["waiting"], f"playback stalled while media was released: {stalls(site)}"
        # A frame now and then is late on a busy machine whatever is released; a
        # removal that disturbs decoding drops far more.
        assert last["dropped"] - begun["dropped"] <= (last["total"] - begun["total"]) / 100, \
            f"frames were dropped while media was released: {begun} -> {last}"
        seek_back_into_what_was_kept(site)
    finally:
        stream.stop()


FLVJS_MBIT = 6             # the stream's rate: ~43 MiB a minute kept by a player that keeps everything
FLVJS_STREAM_MIB_PER_MIN = FLVJS_MBIT * 1e6 / 8 * 60 / 2**20
FLVJS_WARM_UP = KEPT_SECONDS + 15   # play head seconds: the kept minute filled, releasing begun
FLVJS_MEASURED_SECONDS = 210
FLVJS_INTERVAL = 3


def kept_per_buffer(site, since=0):
    """(play head, [seconds each source buffer holds behind it]) as the page's
    source-buffers.js told it, oldest first."""
    found = []
    for r in site.requests_for("/source-buffers")[since:]:
        behind = [float(b) for b in r["query"].get("behind", "").split(",") if b]
        if behind:
            found.append((float(r["query"]["t"]), behind))
    return found


def test_flvjs_keeping_everything_is_released_and_memory_stays_flat(program, site, tmp_path, artifacts):
    """flv.js as its README sets it up, not told the stream is live, keeps
    all it appends. Growth is the slope over readings every few seconds of
    the tree's private dirty memory, leaving out the network process: that
    holds the first ~150 MiB of an endless response at the stream's rate and
    lets it go all at once minutes later, a step that would hide growth in
    the web process (where the media is kept) from any slope or pair of
    readings spanning it."""
    stream = LiveFlvStream(tmp_path / "media", rate=f"{FLVJS_MBIT}M")
    serve(site, tmp_path / "media", filled_page("player-flvjs.html", left=0, top=0, source=LiveFlvStream.PATH))
    site.handlers[LiveFlvStream.PATH] = stream.serve
    try:
        program.start()
        pid = program.process.pid
        playing = lambda r: r["paused"] == "false" and float(r["time"]) > 0
        report = lambda: (site.requests_for("/playback") or [{"query": {"paused": "true", "time": "0"}}])[-1]["query"]
        xtools.wait_until(lambda: playing(report()), 60, "flv.js to play")
        xtools.wait_until(lambda: float(report()["time"]) >= FLVJS_WARM_UP, 3 * FLVJS_WARM_UP,
                          "the kept minute to fill")
        begun, kept_since = report(), len(site.requests_for("/source-buffers"))
        readings, started = [], time.monotonic()
        while (now := time.monotonic() - started) < FLVJS_MEASURED_SECONDS:
            readings.append((now, process_tree.tree_private_dirty(pid)))
            xtools.wait_until(lambda: time.monotonic() - started >= len(readings) * FLVJS_INTERVAL,
                              2 * FLVJS_INTERVAL, "the next reading", interval=0.5)
        last, kept = report(), kept_per_buffer(site, kept_since)
        network = lambda tree: sum(kib for n, kib in tree.values() if n.startswith("WebKitNetwork")) / 1024
        totals = [sum(kib for _, kib in tree.values()) / 1024 for _, tree in readings]
        held = [total - network(tree) for total, (_, tree) in zip(totals, readings)]
        growth = statistics.linear_regression([t / 60 for t, _ in readings], held).slope
        names = sorted({n for _, tree in readings for n, _ in tree.values()})
        (artifacts / "flvjs-private-dirty.csv").write_text(
            "seconds,total_kib," + ",".join(names) + "\n" + "".join(
                f"{t:.1f},{sum(k for _, k in tree.values())}," +
                ",".join(str(sum(k for n, k in tree.values() if n == name)) for name in names) + "\n"
                for t, tree in readings))
        assert kept, "the page told nothing of its source buffers"
        behind = [b for _, each in kept for b in each]
        print(f"\nflv.js at {FLVJS_MBIT} Mbit/s: private dirty of the tree {totals[0]:.0f} -> {totals[-1]:.0f} MiB, "
              f"without the network process {held[0]:.0f} -> {held[-1]:.0f} MiB over {readings[-1][0]:.0f} s, "
              f"slope {growth:+.1f} MiB/min (stream {FLVJS_STREAM_MIB_PER_MIN:.0f}); network process peak "
              f"{max(network(tree) for _, tree in readings):.0f} MiB, last {network(readings[-1][1]):.0f} MiB; "
              f"kept {min(behind):.0f}-{max(behind):.0f} s behind over {len(kept[-1][1])} source buffers; "
              f"play head {float(begun['time']):.0f} -> {float(last['time']):.0f} s; load {os.getloadavg()[0]:.1f}")
        for head, each in kept:
            for seconds in each:
                assert KEPT_SECONDS - 5 <= seconds <= KEPT_SECONDS + 15, \
                    f"a source buffer kept {seconds:.0f} s behind the play head at {head:.0f} s: {each}"
        assert float(last["time"]) - float(begun["time"]) >= 0.9 * FLVJS_MEASURED_SECONDS, (begun, last)
        # Kept media grows the web process by the stream's rate; released, it stays within noise.
        assert growth <= FLVJS_STREAM_MIB_PER_MIN / 4, \
            f"the tree but its network process grew by {growth:.1f} MiB a minute"
    finally:
        stream.stop()


def test_a_finite_video_is_kept_whole(program, site, tmp_path):
    make_finite(tmp_path / "media", 120)
    serve(site, tmp_path / "media", video_page("hls", FINITE_PATH, FINITE_BUFFERS_ALL))
    program.start()
    # The whole video buffered, then played from near its end to the end:
    # far more than the kept minute lies behind the play head.
    wait_for_state(site, lambda s: s["playing"] and s["ranges"] == 1 and s["end"] >= s["duration"] - 0.5, 90,
                   "the whole video to be buffered")
    site.routes["/media-command"] = b"seek-to 105"
    ended = wait_for_state(site, lambda s: s["ended"], 60, "the video to play to its end")
    assert ended["start"] < 1, f"a finite video lost media behind the play head: {ended}"


@pytest.mark.parametrize("placement, config", [
    pytest.param("open-shadow", {}, id="in-an-open-shadow-root"),
    pytest.param("closed-shadow", {}, id="in-a-closed-shadow-root"),
    pytest.param("never-inserted", {}, id="never-in-the-document"),
    pytest.param("removed", {}, id="taken-out-of-the-document-while-playing"),
    # hls.js hands a ManagedMediaSource over through a <source> child.
    pytest.param("never-inserted", {"preferManagedMediaSource": True}, id="managed-media-source"),
    pytest.param("src-object", {}, id="media-source-as-src-object"),
])
def test_media_is_released_wherever_the_video_plays(program, site, tmp_path, placement, config):
    # Small pictures: what is measured here is what the <video> keeps, not memory.
    stream = LiveStream(tmp_path / "media", size="320x180", rate="1M")
    serve(site, tmp_path / "media", video_page("hls", LiveStream.PATH, config, placement))
    try:
        xtools.wait_until(stream.ready, 30, "the stream's first segments")
        program.start()
        first = wait_for_state(site, lambda s: s["playing"] and s["t"] > 0, 60, "the live stream to play")
        # Far enough for a release to have happened twice over.
        try:
            state = wait_for_state(site, lambda s: s["t"] - first["start"] >= KEPT_SECONDS + 35, 180,
                                   "the live stream to play on")
        except xtools.Timeout:
            pytest.fail(f"the live stream did not play on: {latest(site)}; stalls: {stalls(site)}")
        print(f"\n{placement}: buffered {state['start']:.0f}-{state['end']:.0f} s at play head {state['t']:.0f} s")
        assert not state["paused"], f"the video stopped playing: {state}"
        assert_kept_about_a_minute([state])
    finally:
        stream.stop()


CHURN_WARM_UP = 20_000      # cycles before the baseline, for the engine's heaps to settle
CHURN_CYCLES = 200_000      # a leak of the ~2 KiB each cycle would take shows as ~350 MiB
CHURN_CEILING_MIB = 64      # above the baseline


def web_memory_kib(pid):
    """The web processes' memory not backed by files."""
    return sum(process_tree.memory_kib(p)[1] for p in process_tree.web_processes(pid))


def churn_to(site, cycles):
    site.routes["/churn-command"] = str(cycles).encode()
    xtools.wait_until(lambda: any(r["query"].get("cycles") == str(cycles) for r in site.requests_for("/churned")),
                      240, f"the page to make {cycles} MediaSources")


def test_media_sources_whose_urls_are_revoked_are_let_go(program, site):
    site.routes["/uploads/zhibo.html"] = PAGES / "mse-url-churn.html"
    program.start()
    pid = program.process.pid
    churn_to(site, CHURN_WARM_UP)
    baseline = web_memory_kib(pid)
    churn_to(site, CHURN_CYCLES)
    readings = [web_memory_kib(pid)]

    # Garbage is collected when the engine gets to it: what counts is that
    # memory comes back, not when.
    def back_near_baseline():
        readings.append(web_memory_kib(pid))
        return readings[-1] <= baseline + CHURN_CEILING_MIB * 1024

    try:
        xtools.wait_until(back_near_baseline, 60, "memory to come back", interval=1)
    finally:
        print(f"\nweb process: {baseline // 1024} MiB after {CHURN_WARM_UP} cycles, {readings[0] // 1024} MiB "
              f"after {CHURN_CYCLES}, then {readings[-1] // 1024} MiB")


def test_workers_have_no_media_source_the_release_could_not_reach(program, site):
    """The program's script runs in the page's frames, not in its workers: a
    MediaSource made in a worker (and played through a MediaSourceHandle)
    would be out of its reach. This engine offers none; should an update
    change that, this says so."""
    site.routes["/uploads/zhibo.html"] = PAGES / "mse-in-worker.html"
    program.start()
    found = site.wait_for("/mse-in-worker", timeout=30)[0]["query"]
    assert found == {"worker": "undefined", "handle": "undefined", "canConstructInDedicatedWorker": "undefined"}, found
