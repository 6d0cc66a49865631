#!/usr/bin/env python3
"""Live TV soak: vantelo, surf and chromium --app in turn play the same
noisy 1080p live HLS stream at 8 Mbit/s through hls.js at its default
settings (which keeps its whole back buffer) for MINUTES each. The private
memory (USS) of each program's process tree is read every minute; growth
per hour is the least-squares slope over the minutes after the warm-up.
The page reports dropped frames, stalls and what the <video> still holds.

Run by hand on a display (the stream is encoded once, then looped in real
time, so the run does not depend on encoding 1080p noise in real time):
  bench/setup.sh
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \\
    -DVANTELO_SITE_HOST=127.0.0.1:18480 -DVANTELO_MOVIE_ADDRESS=http://127.0.0.1:18481
  cmake --build build-bench --target vantelo
  scripts/with-display.sh /usr/bin/python3 bench/media_soak.py --exe build-bench/vantelo --port 18480 --minutes 30
"""
import argparse
import os
import statistics
import sys
import tempfile
import time
import uuid
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.append(os.path.join(HERE, "..", "tests", "e2e"))  # after bench/: both have a process_tree

import process_tree  # noqa: E402
import programs  # noqa: E402
from media_streams import LiveStream, serve, video_page  # noqa: E402
from site_server import SiteServer  # noqa: E402
from waiting import Timeout, wait_until  # noqa: E402

WARM_UP_MINUTES = 3


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="vantelo built for 127.0.0.1:PORT")
    parser.add_argument("--port", type=int, default=18480)
    parser.add_argument("--minutes", type=int, default=30, help="of play per program")
    parser.add_argument("--programs", default="vantelo,surf,chromium",
                        help="from vantelo, surf, chromium and before (vantelo built from --before-exe)")
    parser.add_argument("--before-exe", help="a vantelo to compare with, e.g. built without the change measured")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--rate", default="8M")
    parser.add_argument("--out", default=os.path.join(HERE, "results", "media-soak.md"))
    return parser.parse_args()


def last_report(site):
    found = site.requests_for("/media-state")
    return found[-1]["query"] if found else {}


def slope_per_hour(points):
    """Least-squares slope of MiB over minutes, per hour."""
    return 60 * statistics.linear_regression([x for x, _ in points], [y for _, y in points]).slope


def soak(name, launch, site, minutes):
    site.requests.clear()
    tag = uuid.uuid4().hex
    if name == "chromium":
        launch.argv.append("--autoplay-policy=no-user-gesture-required")
    process = subprocess.Popen(launch.argv, env=launch.environment(tag), cwd=launch.home,
                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    rows = []
    try:
        def playing():
            return last_report(site).get("playing") == "true"

        try:
            wait_until(lambda: playing() or process.poll() is not None, 90, f"{name} to play", interval=1)
        except Timeout:
            pass
        if not playing():
            return {"program": name, "error": "never played"}
        started = time.monotonic()
        for minute in range(minutes + 1):
            time.sleep(max(0.0, started + 60 * minute - time.monotonic()))
            memory = process_tree.memory_kib(process_tree.members(process.pid, tag))
            report = last_report(site)
            rows.append((minute, memory["uss"] / 1024, report))
            print(f"{name} minute {minute}: USS {memory['uss'] / 1024:.0f} MiB, play head "
                  f"{float(report.get('t', 0)):.0f} s, buffered from {float(report.get('start', -1)):.0f} s, "
                  f"dropped {report.get('dropped')}/{report.get('total')}, stalls {report.get('waiting')}", flush=True)
    finally:
        process_tree.end_launch(process, tag)
    after = [(m, uss) for m, uss, _ in rows if m >= WARM_UP_MINUTES]
    first, last = rows[0][2], rows[-1][2]
    return {
        "program": name, "rows": rows,
        "start_mib": rows[0][1], "warm_mib": dict((m, u) for m, u, _ in rows).get(WARM_UP_MINUTES, float("nan")),
        "end_mib": rows[-1][1],
        "growth_mib_h": slope_per_hour(after) if len(after) >= 2 else float("nan"),
        "dropped": int(float(last.get("dropped", 0))) - int(float(first.get("dropped", 0))),
        "frames": int(float(last.get("total", 0))) - int(float(first.get("total", 0))),
        "stalls": int(float(last.get("waiting", 0))),
        "kept": f"{float(last.get('start', -1)):.0f}-{float(last.get('end', -1)):.0f} s at {float(last.get('t', 0)):.0f} s",
    }


def main():
    args = parse_arguments()
    scratch = tempfile.mkdtemp(prefix="media-soak-")
    site = SiteServer(args.port).start()
    stream = LiveStream(os.path.join(scratch, "media"), size=args.size, rate=args.rate)
    from pathlib import Path
    serve(site, Path(scratch) / "media", video_page("hls", LiveStream.PATH))
    url = f"http://127.0.0.1:{args.port}/uploads/zhibo.html"
    results = []
    try:
        wait_until(stream.ready, 60, "the stream's first segments", interval=0.5)
        for name in args.programs.split(","):
            launch = (programs.vantelo(scratch, args.exe) if name == "vantelo" else
                      programs.vantelo(scratch, args.before_exe) if name == "before" else
                      programs.surf(scratch, url) if name == "surf" else programs.chromium(scratch, url))
            try:
                results.append(soak(name, launch, site, args.minutes))
            finally:
                launch.cleanup()
    finally:
        stream.stop()
        site.stop()
    lines = [f"Live HLS {args.size} noisy at {args.rate}bit/s (hls.js defaults), {args.minutes} min per program; "
             f"USS of the process tree; growth is the slope after minute {WARM_UP_MINUTES}.", "",
             "| program | USS at start | at warm-up | at end | growth after warm-up | dropped frames | stalls "
             "| buffered at end |", "|---|---|---|---|---|---|---|---|"]
    for r in results:
        if "error" in r:
            lines.append(f"| {r['program']} | {r['error']} |||||||")
            continue
        lines.append(f"| {r['program']} | {r['start_mib']:.0f} MiB | {r['warm_mib']:.0f} MiB | {r['end_mib']:.0f} MiB "
                     f"| {r['growth_mib_h']:+.0f} MiB/h | {r['dropped']} of {r['frames']} | {r['stalls']} "
                     f"| {r['kept']} |")
    lines += ["", "Per minute (USS MiB):", ""]
    for r in results:
        if "rows" in r:
            lines.append(f"- {r['program']}: " + " ".join(f"{uss:.0f}" for _, uss, _ in r["rows"]))
    text = "\n".join(lines) + "\n"
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w") as handle:
        handle.write(text)
    print(text)


if __name__ == "__main__":
    main()
