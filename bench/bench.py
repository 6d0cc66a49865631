#!/usr/bin/env python3
"""Side-by-side benchmark: vantelo against surf and chromium --app on the same
page, alternating the programs run by run. Run through bench/run.sh, which
installs, builds and provides the display.

For each launch: time from exec to the page's own "painted" report, PSS of
the whole process tree after a settle, CPU of the tree over a window with
the page static, then over a window while the page plays a looping H.264
clip. Then vantelo's first run (skin library written) against later runs,
and the size of the stripped executable.
"""

import argparse
import csv
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bench_server  # noqa: E402
import process_tree  # noqa: E402
import programs  # noqa: E402

PROGRAMS = ("vantelo", "surf", "chromium")
PEERS = ("surf", "chromium")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True, help="the vantelo executable (built for 127.0.0.1:PORT)")
    parser.add_argument("--port", type=int, default=18480)
    parser.add_argument("--runs", type=int, default=5, help="launches per program (A B C A B C ...)")
    parser.add_argument("--first-runs", type=int, default=8, help="first-run/later-run pairs of vantelo")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds after painted before memory is read")
    parser.add_argument("--window", type=float, default=10.0, help="seconds of each CPU window")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "results"))
    parser.add_argument("--keep-logs", action="store_true",
                        help="keep program output and a screenshot of each playback in OUT/logs")
    return parser.parse_args()


def make_clip(folder):
    clip = os.path.join(folder, "clip.mp4")
    subprocess.run(
        ["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25",
         "-t", "10", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-profile:v", "main",
         "-movflags", "+faststart", clip],
        check=True)
    return clip


class Runner:
    def __init__(self, args, state, scratch):
        self.args, self.state, self.scratch = args, state, scratch
        self.url = f"http://127.0.0.1:{args.port}/uploads/zhibo.html"
        self.log_dir = os.path.join(args.out, "logs") if args.keep_logs else None
        if self.log_dir:
            os.makedirs(self.log_dir, exist_ok=True)

    def make(self, name, skin_library=None):
        if name == "vantelo":
            return programs.vantelo(self.scratch, self.args.exe, skin_library)
        if name == "surf":
            return programs.surf(self.scratch, self.url)
        return programs.chromium(self.scratch, self.url)

    def start(self, launch):
        """Starts the launch; returns (process, tag, exec time)."""
        self.state.reset()
        tag = uuid.uuid4().hex
        if self.log_dir:
            output = open(os.path.join(self.log_dir, f"{launch.name}-{tag[:8]}.log"), "wb")
        else:
            output = subprocess.DEVNULL
        started = time.monotonic()
        process = subprocess.Popen(launch.argv, env=launch.environment(tag), cwd=launch.home,
                                   stdout=output, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        return process, tag, started

    def painted_after(self, process, started, timeout=60):
        if not self.state.wait_for(lambda s: s.painted_at is not None or process.poll() is not None, timeout):
            return None
        return None if self.state.painted_at is None else self.state.painted_at - started

    def cpu_over_window(self, process, tag):
        """CPU seconds of the launch's tree over the window, and of the X
        server (which draws for every program but belongs to none)."""
        x_server = process_tree.x_server_pid()
        x_before = process_tree.cpu_seconds([x_server]) if x_server else 0
        before = process_tree.cpu_seconds(process_tree.members(process.pid, tag))
        time.sleep(self.args.window)
        after = process_tree.cpu_seconds(process_tree.members(process.pid, tag))
        x_after = process_tree.cpu_seconds([x_server]) if x_server else 0
        return after - before, x_after - x_before

    def launch_only(self, launch):
        """Time to painted page, then the launch ends."""
        process, tag, started = self.start(launch)
        try:
            return self.painted_after(process, started)
        finally:
            process_tree.end_launch(process, tag)

    def measure(self, launch):
        process, tag, started = self.start(launch)
        result = {"program": launch.name}
        try:
            launched = self.painted_after(process, started)
            if launched is None:
                result["error"] = "page never reported painted"
                return result
            result["launch_s"] = launched
            time.sleep(self.args.settle)
            pids = process_tree.members(process.pid, tag)
            result["processes"] = len(pids)
            result["names"] = " ".join(process_tree.process_names(pids))
            memory = process_tree.memory_kib(pids)
            result["pss_mib"] = memory["pss"] / 1024
            result["uss_mib"] = memory["uss"] / 1024
            result["rss_mib"] = memory["rss"] / 1024
            result["idle_cpu_s"], result["idle_x_cpu_s"] = self.cpu_over_window(process, tag)

            self.state.release_video()
            playing = self.state.wait_for(lambda s: s.played > 0.5 or s.video_error, 30)
            if not playing or self.state.video_error:
                result["error"] = f"video did not play (error {self.state.video_error})"
                return result
            time.sleep(2)
            played, frames = self.state.played, self.state.frames
            result["play_cpu_s"], result["play_x_cpu_s"] = self.cpu_over_window(process, tag)
            if self.log_dir:
                subprocess.run(["import", "-window", "root",
                                os.path.join(self.log_dir, f"{launch.name}-{tag[:8]}-playing.png")])
            # Reports come every 2 s: wait for one more so the window is covered.
            reports = self.state.progress_reports
            self.state.wait_for(lambda s: s.progress_reports > reports, 5)
            result["played_s"] = self.state.played - played
            result["frames"] = self.state.frames - frames if frames >= 0 else -1
            return result
        finally:
            process_tree.end_launch(process, tag)
            launch.cleanup()


def spread(values):
    return statistics.median(values), min(values), max(values)


def main():
    args = parse_arguments()
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="vantelo-bench-")
    try:
        clip = make_clip(scratch)
        state = bench_server.BenchState(clip)
        server = bench_server.start_server(state, "127.0.0.1", args.port)
        runner = Runner(args, state, scratch)
        rows = run_all(runner, args, scratch)
        server.shutdown()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    report(rows, args)


def run_all(runner, args, scratch):
    # One untimed start of each brings its libraries into the page cache, and
    # vantelo's leaves the skin library it writes, for the later-run launches.
    first = runner.make("vantelo")
    if runner.launch_only(first) is None:
        sys.exit("vantelo never reported the page painted: is it built for 127.0.0.1:%d?" % args.port)
    skin_library = os.path.join(scratch, "SkinH_EL.dll")
    shutil.copy2(os.path.join(first.workdir, "SkinH_EL.dll"), skin_library)
    first.cleanup()
    for name in PEERS:
        warm = runner.make(name)
        if runner.launch_only(warm) is None:
            sys.exit(f"{name} never reported the page painted")
        warm.cleanup()

    measured = []
    for run in range(args.runs):
        for name in PROGRAMS:
            result = runner.measure(runner.make(name, skin_library))
            result["run"] = run + 1
            measured.append(result)
            shown = {k: (round(v, 3) if isinstance(v, float) else v) for k, v in result.items() if k != "names"}
            print(f"run {run + 1} {name}: {shown}", flush=True)

    # First run: a folder without the skin library, which the program then
    # writes. Later run: a folder that already holds it. Each launch gets a
    # fresh folder and home, and the order alternates, so the library is the
    # only difference between the two series.
    first_runs, later_runs = [], []
    for pair in range(args.first_runs):
        order = ("first", "later") if pair % 2 == 0 else ("later", "first")
        for kind in order:
            launch = runner.make("vantelo", skin_library if kind == "later" else None)
            launched = runner.launch_only(launch)
            wrote = os.path.exists(os.path.join(launch.workdir, "SkinH_EL.dll"))
            launch.cleanup()
            (first_runs if kind == "first" else later_runs).append(launched)
            shown = "never painted" if launched is None else f"{launched:.3f} s"
            print(f"{kind} run: {shown} (library there afterwards: {wrote})", flush=True)

    stripped = os.path.join(scratch, "vantelo.stripped")
    subprocess.run(["strip", "-o", stripped, args.exe], check=True)
    sizes = {"vantelo": os.path.getsize(stripped),
             "surf": os.path.getsize(shutil.which("surf")),
             "chromium": os.path.getsize(os.path.realpath("/usr/lib/chromium/chromium"))}
    return measured, first_runs, later_runs, sizes


METRICS = (
    # key, label, unit, scale, targets as (peer, max ratio)
    ("launch_s", "Launch to painted page", "s", 1, {"surf": 0.75, "chromium": 0.75}),
    ("pss_mib", "PSS of process tree after settle", "MiB", 1, {"surf": 0.75, "chromium": 0.6}),
    ("uss_mib", "Private memory (USS) of process tree", "MiB", 1, {"surf": 0.75, "chromium": 0.6}),
    ("idle_cpu_s", "Idle CPU over window", "CPU s", 1, {"surf": 1.0, "chromium": 1.0}),
    ("play_cpu_s", "Playback CPU over window", "CPU s", 1, {"surf": 1.0, "chromium": 1.0}),
)


def report(collected, args):
    measured, first_runs, later_runs, sizes = collected
    lines = ["| Measure | vantelo | surf | chromium --app | vantelo/surf | vantelo/chromium | target |",
             "|---|---|---|---|---|---|---|"]
    csv_rows = [["metric", "program", "median", "min", "max", "runs", "unit"]]
    errors = [r for r in measured if "error" in r]

    def cell(values, unit, digits):
        median, low, high = spread(values)
        return f"{median:.{digits}f} ({low:.{digits}f}–{high:.{digits}f}) {unit}"

    for key, label, unit, _, targets in METRICS:
        values = {name: [r[key] for r in measured if r["program"] == name and key in r] for name in PROGRAMS}
        if any(not v for v in values.values()):
            lines.append(f"| {label} | no data | | | | | |")
            continue
        digits = 1 if unit == "MiB" else 3 if key == "launch_s" else 2
        medians = {name: statistics.median(v) for name, v in values.items()}
        for name in PROGRAMS:
            csv_rows.append([key, name, *(f"{x:.4f}" for x in spread(values[name])), len(values[name]), unit])
        ratios, verdicts = [], []
        for peer in PEERS:
            if medians[peer] > 0:
                ratio = medians["vantelo"] / medians[peer]
                met = ratio <= targets[peer]
                ratios.append(f"{ratio:.3f}")
                csv_rows.append([f"{key}_ratio", f"vantelo/{peer}", f"{ratio:.4f}", "", "", "", "ratio"])
            else:  # the peer's median is below one clock tick
                met = medians["vantelo"] <= medians[peer]
                ratios.append("–")
            verdicts.append(f"≤{targets[peer]:g}× {peer}: {'met' if met else 'MISSED'}")
        if key == "idle_cpu_s":
            share = medians["vantelo"] / args.window * 100
            verdicts.insert(0, f"≤1% core ({share:.2f}%): {'met' if share <= 1 else 'MISSED'}")
        lines.append(f"| {label} | " + " | ".join(cell(values[n], unit, digits) for n in PROGRAMS) +
                     f" | {ratios[0]} | {ratios[1]} | {'; '.join(verdicts)} |")

    x_cpu = {n: [r["play_x_cpu_s"] for r in measured if r["program"] == n and "play_x_cpu_s" in r]
             for n in PROGRAMS}
    if all(x_cpu.values()):
        lines.append("| X server CPU during playback window (not in the tree) | " +
                     " | ".join(cell(x_cpu[n], "CPU s", 2) for n in PROGRAMS) + " | | | (for reference) |")
    played = [r["played_s"] for r in measured if "played_s" in r]
    if played:
        by_program = {n: [r["played_s"] for r in measured if r["program"] == n and "played_s" in r] for n in PROGRAMS}
        lines.append("| Video played in playback window | " +
                     " | ".join(cell(by_program[n], "s", 1) if by_program[n] else "none" for n in PROGRAMS) +
                     " | | | (should be close to the window) |")

    valid_first = [t for t in first_runs if t is not None]
    valid_later = [t for t in later_runs if t is not None]
    if valid_first and valid_later:
        cost = statistics.median(valid_first) - statistics.median(valid_later)
        lines.append(f"| vantelo first run (writes SkinH_EL.dll) vs later | first {cell(valid_first, 's', 3)}; "
                     f"later {cell(valid_later, 's', 3)}; cost {cost * 1000:.0f} ms | | | | | |")
        csv_rows.append(["first_run_launch_s", "vantelo", *(f"{x:.4f}" for x in spread(valid_first)),
                         len(valid_first), "s"])
        csv_rows.append(["later_run_launch_s", "vantelo", *(f"{x:.4f}" for x in spread(valid_later)),
                         len(valid_later), "s"])
    lines.append(f"| Executable size (stripped vantelo; peers' installed binaries) | "
                 f"{sizes['vantelo'] / 1024:.0f} KiB | {sizes['surf'] / 1024:.0f} KiB | "
                 f"{sizes['chromium'] / 1048576:.0f} MiB | | | |")
    for name, size in sizes.items():
        csv_rows.append(["executable_bytes", name, size, size, size, 1, "bytes"])

    processes = {n: sorted({r.get("processes", 0) for r in measured if r["program"] == n}) for n in PROGRAMS}
    notes = [f"Runs: {args.runs} per program, alternating vantelo, surf, chromium; settle {args.settle:g} s; "
             f"CPU windows {args.window:g} s; processes per tree: " +
             ", ".join(f"{n} {processes[n]}" for n in PROGRAMS) + "."]
    for r in errors:
        notes.append(f"Run {r['run']} {r['program']}: {r['error']}.")
    table = "\n".join(lines + [""] + notes)
    print()
    print(table)
    with open(os.path.join(args.out, "latest.csv"), "w", newline="") as handle:
        csv.writer(handle).writerows(csv_rows)
    with open(os.path.join(args.out, "runs.csv"), "w", newline="") as handle:
        keys = ["run", "program", "launch_s", "pss_mib", "uss_mib", "rss_mib", "idle_cpu_s", "play_cpu_s", "played_s", "frames",
                "idle_x_cpu_s", "play_x_cpu_s",
                "processes", "names", "error"]
        writer = csv.DictWriter(handle, fieldnames=keys, extrasaction="ignore")
        writer.writeheader()
        writer.writerows(measured)
    with open(os.path.join(args.out, "latest.md"), "w") as handle:
        handle.write(table + "\n")


if __name__ == "__main__":
    main()
