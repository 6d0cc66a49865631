#!/usr/bin/env python3
"""The program's real job side by side with surf and chromium --app: the demo
site's live page playing a live HLS stream (hls.js over Media Source
Extensions), made by ffmpeg on this machine. Run through bench/run.sh.

For each launch: time from exec to the first video frame presented (the
page's requestVideoFrameCallback, or its first "playing" event where the
engine never calls back), then CPU of the process tree and of the X server
over a window while playing, dropped frames and how far the video advanced
against the wall clock. At 1280x720 and at 1920x1080.

chromium gets --autoplay-policy=no-user-gesture-required and plays with
sound like vantelo; surf cannot allow autoplay with sound, so it gets the
page's muted start (?muted=1), which makes its figures not quite alike.

--soak MINUTES instead watches one launch of each program for that long
(by hand; default 30): memory of the tree every minute, its growth per hour
after a warm-up, dropped frames, and currentTime against the wall clock.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "demo"))

import process_tree  # noqa: E402
import programs  # noqa: E402
import serve  # noqa: E402
from live_streams import Channel, LiveStreams  # noqa: E402

PROGRAMS = ("vantelo", "surf", "chromium")
SIZES = {"720p": Channel(1280, 720, video_kbps=2500, label="bench 720p"),
         "1080p": Channel(1920, 1080, video_kbps=5000, label="bench 1080p")}
AUTOPLAY = "--autoplay-policy=no-user-gesture-required"
DASH_PLAYERS = ("shaka-player", "dash.js")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="the vantelo executable (built for 127.0.0.1:PORT)")
    parser.add_argument("--port", type=int, default=18480)
    parser.add_argument("--runs", type=int, default=3, help="launches per program and size (A B C A B C ...)")
    parser.add_argument("--window", type=float, default=10.0, help="seconds of each CPU window")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds after the first frame before the window")
    parser.add_argument("--sizes", default="720p,1080p")
    parser.add_argument("--programs", default=",".join(PROGRAMS))
    parser.add_argument("--soak", type=float, metavar="MINUTES", nargs="?", const=30.0,
                        help="the long watch instead (default 30 minutes per program)")
    parser.add_argument("--soak-size", default="720p")
    parser.add_argument("--player", help="the demo live page's web player (video.js, shaka-player, dash.js, "
                        "flv.js, xgplayer, mpegts.js; default: hls.js)")
    parser.add_argument("--out", default=os.path.join(HERE, "results"))
    return parser.parse_args()


class Site:
    """The demo site on the benchmark's port; every channel of the live page
    plays the stream of the current size, kept running between launches so
    that each launch finds it live."""

    def __init__(self, port, scratch, player=None):
        self.scratch, self.streams, self.player = scratch, None, player
        site = self

        class Streams:
            def serve(self, handler):
                return site.streams.serve(handler)

        handler = serve.make_handler(serve.DEFAULT_ROOT, b"1.0", Streams(), player)
        self.server = serve.ThreadingServer(("127.0.0.1", port), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{port}"

    def play(self, size):
        self.stop_streams()
        channel = SIZES[size]
        self.streams = LiveStreams(tempfile.mkdtemp(dir=self.scratch),
                                   {f"px{i}": channel for i in (1, 2, 3)}, idle_timeout=None).start()
        self.streams.ensure("px1")
        if self.player in DASH_PLAYERS:  # started before the first launch, as the HLS one is
            self.streams.ensure_dash("px1")

    def stop_streams(self):
        if self.streams:
            self.streams.stop()
            self.streams = None

    def close(self):
        self.stop_streams()
        self.server.shutdown()
        self.server.server_close()


def make(name, scratch, exe, base):
    page = base + "/uploads/zhibo.html"
    if name == "vantelo":
        return programs.vantelo(scratch, exe)
    if name == "surf":
        return programs.surf(scratch, page + "?muted=1")
    launch = programs.chromium(scratch, page)
    launch.argv.append(AUTOPLAY)
    return launch


def start(launch):
    tag = uuid.uuid4().hex
    started = time.monotonic()
    process = subprocess.Popen(
        launch.argv, env=launch.environment(tag), cwd=launch.home,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        stdin=subprocess.DEVNULL)
    return process, tag, started


def number(report, key, default=-1.0):
    try:
        return float(report.get(key, default))
    except (TypeError, ValueError):
        return default


def first_frame(streams, started, timeout=60):
    """Seconds from exec to the first frame shown, and which event told."""
    def shown(r):
        return r["received"] > started and (number(r, "firstFrameMs") >= 0 or number(r, "playingMs") >= 0)
    report = streams.wait_for_report(shown, timeout)
    if report is None:
        return None, None, None
    by = "frame callback" if number(report, "firstFrameMs") >= 0 else "playing event"
    at_ms = number(report, "firstFrameMs") if by == "frame callback" else number(report, "playingMs")
    # The report was sent at page time `wall`; the frame came (wall - at) earlier.
    return report["received"] - (number(report, "wall") - at_ms / 1000) - started, by, report


def counted(reports, key):
    """Frames counted over consecutive reports. The engine's counters restart
    from zero now and then (with a new decoder), so a drop starts afresh."""
    total = 0.0
    for a, b in zip(reports, reports[1:]):
        before, after = number(a, key), number(b, key)
        total += after - before if after >= before else max(0.0, after)
    return total


def measure(site, name, args, scratch):
    launch = make(name, scratch, args.exe, site.base)
    process, tag, started = start(launch)
    result = {"program": name}
    try:
        seconds, by, report = first_frame(site.streams, started)
        if seconds is None:
            result["error"] = "no video frame reported"
            return result
        result.update(first_frame_s=seconds, by=by, muted=report.get("muted"), engine=report.get("engine"))
        time.sleep(args.settle)
        page = report.get("page")

        def fresh(r):  # this launch's page, just now
            return r.get("page") == page and r["received"] > time.monotonic() - 0.5
        begin = site.streams.wait_for_report(fresh, 5)
        x_server = process_tree.x_server_pid()
        x0 = process_tree.cpu_seconds([x_server]) if x_server else 0
        t0 = process_tree.cpu_seconds(process_tree.members(process.pid, tag))
        time.sleep(args.window)
        t1 = process_tree.cpu_seconds(process_tree.members(process.pid, tag))
        x1 = process_tree.cpu_seconds([x_server]) if x_server else 0
        end = site.streams.wait_for_report(fresh, 5)
        result["cpu_pct"] = (t1 - t0) / args.window * 100
        result["x_cpu_pct"] = (x1 - x0) / args.window * 100
        if begin and end:
            wall = number(end, "wall") - number(begin, "wall")
            result["advance"] = (number(end, "currentTime") - number(begin, "currentTime")) / wall
            window = [r for r in site.streams.reports()
                      if r.get("page") == page and begin["received"] <= r["received"] <= end["received"]]
            result["decoded"] = counted(window, "decoded")
            result["dropped"] = counted(window, "dropped")
            result["counter_restarts"] = sum(number(b, "decoded") < number(a, "decoded")
                                             for a, b in zip(window, window[1:]))
            result["state"] = end.get("state")
        return result
    finally:
        process_tree.end_launch(process, tag)
        launch.cleanup()


def median(values):
    return statistics.median(values) if values else float("nan")


def table(rows, args):
    lines = ["| Size | Measure | vantelo | surf (muted) | chromium --app | vantelo/surf | vantelo/chromium |",
             "|---|---|---|---|---|---|---|"]
    measures = (("first_frame_s", "Launch to first video frame", "s", 2),
                ("cpu_pct", "CPU of process tree while playing", "% core", 1),
                ("x_cpu_pct", "X server CPU while playing", "% core", 1),
                ("fps", "Frames decoded per second (stream: 25)", "", 1),
                ("dropped_pct", "Dropped frames", "% of decoded", 2),
                ("advance", "Video advance / wall clock", "", 3))
    for row in rows:
        if "decoded" in row:
            row["fps"] = max(0.0, row["decoded"]) / args.window
            if row["decoded"] > 0 and row["dropped"] >= 0:
                row["dropped_pct"] = row["dropped"] / row["decoded"] * 100
    for size in args.sizes.split(","):
        for key, label, unit, digits in measures:
            medians = {p: median([r[key] for r in rows if r["program"] == p and r["size"] == size and key in r])
                       for p in PROGRAMS}
            cells = ["–" if medians[p] != medians[p] else f"{medians[p]:.{digits}f} {unit}".strip() for p in PROGRAMS]
            ratios = []
            for peer in ("surf", "chromium"):
                ok = medians[peer] == medians[peer] and medians["vantelo"] == medians["vantelo"] and medians[peer] > 0
                ratios.append(f"{medians['vantelo'] / medians[peer]:.2f}"
                              if ok and key not in ("advance", "fps", "dropped_pct") else "")
            lines.append(f"| {size} | {label} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")
    by = {p: sorted({r.get("by") for r in rows if r["program"] == p and r.get("by")}) for p in PROGRAMS}
    notes = [f"Medians of {args.runs} run(s) per program and size; CPU window {args.window:g} s after "
             f"{args.settle:g} s of playing. First frame told by: " +
             "; ".join(f"{p} {', '.join(by[p]) or '–'}" for p in PROGRAMS) + ".",
             "surf plays the muted page (it cannot allow autoplay with sound); vantelo and chromium play with sound.",
             f"Web player on the page: {args.player or 'hls.js'}."]
    for r in rows:
        if "error" in r:
            notes.append(f"{r['size']} run {r['run']} {r['program']}: {r['error']}.")
    return "\n".join(lines + [""] + notes)


def bench(args, site, scratch):
    rows = []
    names = args.programs.split(",")
    for size in args.sizes.split(","):
        site.play(size)
        for run in range(args.runs):
            for name in names:
                result = measure(site, name, args, scratch)
                result.update(size=size, run=run + 1)
                rows.append(result)
                shown = {k: (round(v, 3) if isinstance(v, float) else v) for k, v in result.items()}
                print(f"{size} run {run + 1} {name}: {shown}", flush=True)
    text = table(rows, args)
    os.makedirs(args.out, exist_ok=True)
    suffix = f"-{args.player}" if args.player else ""
    with open(os.path.join(args.out, f"live{suffix}-runs.txt"), "w") as handle:
        handle.write("\n".join(repr(r) for r in rows) + "\n")
    print()
    print(text)
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, f"live{suffix}.md"), "w") as handle:
        handle.write(text + "\n")


def latest(streams, page):
    return [r for r in streams.reports() if r.get("page") == page][-1]


def growth_per_hour(samples, warm_up_min):
    """Least-squares slope of PSS (MiB) over minutes after the warm-up, per hour."""
    points = [(m, v) for m, v in samples if m >= warm_up_min]
    if len(points) < 2:
        return float("nan")
    return statistics.linear_regression([m for m, _ in points], [v for _, v in points]).slope * 60


def soak(args, site, scratch):
    site.play(args.soak_size)
    lines = ["| Program | PSS at warm-up | PSS at end | Growth after warm-up | Dropped | Video advance / wall |",
             "|---|---|---|---|---|---|"]
    warm_up = min(5.0, args.soak / 6)
    for name in args.programs.split(","):
        launch = make(name, scratch, args.exe, site.base)
        process, tag, started = start(launch)
        try:
            seconds, _, first = first_frame(site.streams, started)
            if seconds is None:
                lines.append(f"| {name} | no video frame reported | | | | |")
                continue
            samples = []
            for minute in range(int(args.soak) + 1):
                if minute:
                    time.sleep(max(0.0, started + seconds + minute * 60 - time.monotonic()))
                pss = process_tree.memory_kib(process_tree.members(process.pid, tag))["pss"] / 1024
                report = latest(site.streams, first.get("page"))
                samples.append((minute, pss))
                print(f"{name} minute {minute}: PSS {pss:.1f} MiB, currentTime {report.get('currentTime')}, "
                      f"dropped {report.get('dropped')}/{report.get('decoded')}, state {report.get('state')}",
                      flush=True)
                if minute == 0:
                    begin = report
            end = latest(site.streams, first.get("page"))
            wall = number(end, "wall") - number(begin, "wall")
            advance = (number(end, "currentTime") - number(begin, "currentTime")) / wall if wall > 0 else float("nan")
            decoded = number(end, "decoded") - number(begin, "decoded")
            dropped = number(end, "dropped") - number(begin, "dropped")
            at_warm = [v for m, v in samples if m >= warm_up][0]
            lines.append(f"| {name} | {at_warm:.1f} MiB | {samples[-1][1]:.1f} MiB | "
                         f"{growth_per_hour(samples, warm_up):+.1f} MiB/h | {dropped:.0f} of {decoded:.0f} | "
                         f"{advance:.4f} (drift {(advance - 1) * wall:+.2f} s over {wall / 60:.1f} min) |")
        finally:
            process_tree.end_launch(process, tag)
            launch.cleanup()
    text = "\n".join(lines + ["", f"{args.soak:g} minutes per program, one after another, live HLS at "
                              f"{args.soak_size}; warm-up {warm_up:.1f} min; surf muted."])
    print()
    print(text)
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "soak.md"), "w") as handle:
        handle.write(text + "\n")


def main():
    args = parse_arguments()
    scratch = tempfile.mkdtemp(prefix="vantelo-live-bench-")
    site = Site(args.port, scratch, args.player)
    try:
        if args.soak:
            soak(args, site, scratch)
        else:
            bench(args, site, scratch)
    finally:
        site.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
