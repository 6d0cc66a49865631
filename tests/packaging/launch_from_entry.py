#!/usr/bin/python3
"""Starts the installed program from its desktop entry, the way a menu does,
and watches one run of it on the current display.

    launch_from_entry.py --app-id ID --site-root DIR --port N --out DIR
                         [--hold SECONDS] [--screenshot]

Serves DIR on 127.0.0.1:N (the program's live page comes from there), runs
`gtk-launch ID` with its output going to OUT/program-output.txt, which the
program inherits, waits for the main window and for the live page to be
served, closes the window with Escape and waits for the program to end.
--hold keeps the program running that much longer before closing it (for
looking at it by hand; the test does not use it).

Writes OUT/result.json and exits 0 only when the main window appeared, no
error box did, the program ended with status 0 and printed nothing.
"""

import argparse
import ctypes
import functools
import http.server
import json
import os
import re
import subprocess
import sys
import threading
import time

DEADLINE = 60.0
PR_SET_CHILD_SUBREAPER = 36
MAIN_TITLE = re.compile(r"^Vantelo-")
ERROR_TITLE = "错误"
PAGE_PATHS = {"/uploads/zhibo.html", "/static/site.css"}


def wait_for(condition, what, process=None):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        if process is not None and process.finished():
            raise RuntimeError(f"program ended with status {process.status} while waiting for {what}")
        time.sleep(0.05)
    raise RuntimeError(f"timed out waiting for {what}")


def serve(root, port):
    served = set()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            served.add(self.path.split("?")[0])
            super().do_GET()

    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return served


class Orphan:
    """The program gtk-launch started. gtk-launch exits at once; as the child
    subreaper this process inherits the program and can reap its status."""

    def __init__(self):
        self.pid = None
        self.status = None

    def find(self):
        me = os.getpid()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            comm = stat[stat.index("(") + 1:stat.rindex(")")]
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
            if ppid == me and comm == "vantelo":
                self.pid = int(entry)
                return True
        return False

    def finished(self):
        if self.status is not None:
            return True
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            return False
        self.status = os.waitstatus_to_exitcode(status)
        return True


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=False).stdout


def window_title(window):
    match = re.search(r'= "(.*)"', run("xprop", "-id", window, "_NET_WM_NAME"))
    return match.group(1) if match else ""


def program_windows():
    return {w: window_title(w) for w in run("xdotool", "search", "--onlyvisible", "--class", "vantelo").split()}


def main_window():
    windows = program_windows()
    if ERROR_TITLE in windows.values():
        raise RuntimeError("the program shows its fatal-error box")
    for window, title in windows.items():
        if MAIN_TITLE.match(title):
            return window
    return None


def focus(window):
    # Asked again until it holds: the window manager may not have announced
    # its support for activation yet.
    run("xdotool", "windowactivate", window)
    return run("xdotool", "getactivewindow").strip() == window


def geometry(window):
    info = run("xwininfo", "-id", window)
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return {"x": field("Absolute upper-left X"), "y": field("Absolute upper-left Y"),
            "width": field("Width"), "height": field("Height")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--site-root", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--hold", type=float, default=0.0)
    parser.add_argument("--screenshot", action="store_true")
    args = parser.parse_args()

    served = serve(args.site_root, args.port)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")

    os.makedirs(args.out, exist_ok=True)
    result = {"user": os.getuid()}
    output_path = os.path.join(args.out, "program-output.txt")
    with open(output_path, "wb") as output:
        launcher = subprocess.run(["gtk-launch", args.app_id], stdout=output, stderr=output, check=False)
    result["gtk_launch_status"] = launcher.returncode
    program = Orphan()
    try:
        wait_for(program.find, "the program started by gtk-launch")
        window = wait_for(main_window, "the main window", program)
        wait_for(lambda: PAGE_PATHS <= served, "the live page to be served", program)
        result["title"] = window_title(window)
        result["window"] = geometry(window)
        if args.hold:
            end = time.monotonic() + args.hold
            while time.monotonic() < end and not program.finished():
                time.sleep(0.1)
        if args.screenshot:
            subprocess.run(["import", "-window", "root", os.path.join(args.out, "screen.png")], check=True)
        result["other_windows"] = [t for w, t in program_windows().items() if w != window]
        wait_for(lambda: focus(window), "the main window to take the focus", program)
        run("xdotool", "key", "--clearmodifiers", "Escape")
        wait_for(program.finished, "the program to end after Escape")
    except RuntimeError as error:
        result["error"] = str(error)
        result["windows"] = list(program_windows().values())
        if args.screenshot:
            subprocess.run(["import", "-window", "root", os.path.join(args.out, "screen.png")], check=False)
        if program.pid and not program.finished():
            os.kill(program.pid, 9)
            program.status = os.waitstatus_to_exitcode(os.waitpid(program.pid, 0)[1])
    result["exit_status"] = program.status
    with open(output_path, encoding="utf-8", errors="replace") as f:
        result["output"] = f.read().splitlines()

    with open(os.path.join(args.out, "result.json"), "w") as f:
        json.dump(result, f, ensure_ascii=False, indent=2)
    json.dump(result, sys.stdout, ensure_ascii=False, indent=2)
    print()
    good = ("error" not in result and result["exit_status"] == 0 and not result["output"]
            and ERROR_TITLE not in result.get("other_windows", []))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
