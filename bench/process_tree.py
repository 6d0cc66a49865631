"""Finds every process a launched program owns and reads its memory and CPU.

A process belongs to a launch if it descends from the launched process or
carries the launch's tag in its environment (that catches helpers that
detach from their parent).
"""

import os
import signal
import time

TICKS = os.sysconf("SC_CLK_TCK")


def _read(path, mode="r"):
    try:
        with open(path, mode) as handle:
            return handle.read()
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None


def _stat_fields(pid):
    text = _read(f"/proc/{pid}/stat")
    if text is None:
        return None
    # The command name may hold spaces and parentheses: split after the last ')'.
    return text[text.rindex(")") + 2:].split()


def _all_pids():
    return [int(name) for name in os.listdir("/proc") if name.isdigit()]


def members(root_pid, tag):
    """Pids of the launch: descendants of root_pid plus tagged processes."""
    children = {}
    found = set()
    needle = f"BENCH_TAG={tag}".encode()
    for pid in _all_pids():
        fields = _stat_fields(pid)
        if fields is None:
            continue
        children.setdefault(int(fields[1]), []).append(pid)
        environ = _read(f"/proc/{pid}/environ", "rb")
        if environ and needle in environ.split(b"\0"):
            found.add(pid)
    stack = [root_pid]
    while stack:
        pid = stack.pop()
        if pid in found and pid != root_pid:
            continue
        found.add(pid)
        stack.extend(children.get(pid, []))
    return {pid for pid in found if _stat_fields(pid) is not None}


def memory_kib(pids):
    """Pss, Rss and unique (private) memory summed over pids, in KiB.

    PSS shares a library's pages among every process on the machine that maps
    it, so other programs running the same engine lower it; the private sum
    does not move with them."""
    totals = {"pss": 0, "rss": 0, "uss": 0}
    fields = {"Pss:": "pss", "Rss:": "rss", "Private_Clean:": "uss", "Private_Dirty:": "uss"}
    for pid in pids:
        text = _read(f"/proc/{pid}/smaps_rollup")
        for line in (text or "").splitlines():
            parts = line.split()
            if parts and parts[0] in fields:
                totals[fields[parts[0]]] += int(parts[1])
    return totals


def cpu_seconds(pids):
    """utime+stime of each live process plus what it collected from its
    reaped children (so a helper that exits inside a window still counts)."""
    total = 0
    for pid in pids:
        fields = _stat_fields(pid)
        if fields is None:
            continue
        # Fields after the name: utime, stime, cutime, cstime are 12..15.
        total += sum(int(value) for value in fields[11:15])
    return total / TICKS


def x_server_pid():
    """The X server of $DISPLAY, found by its lock file."""
    display = os.environ.get("DISPLAY", "")
    number = display.split(":")[-1].split(".")[0]
    text = _read(f"/tmp/.X{number}-lock") if number.isdigit() else None
    try:
        return int(text.strip()) if text else _socket_owner(f"/tmp/.X11-unix/X{number}")
    except ValueError:
        return None


def _socket_owner(path):
    """The process holding the listening unix socket at path (with or without
    the abstract '@'): an X server started without a lock file."""
    inodes = set()
    for line in (_read("/proc/net/unix") or "").splitlines()[1:]:
        fields = line.split()
        if len(fields) >= 8 and fields[7].lstrip("@") == path:
            inodes.add(f"socket:[{fields[6]}]")
    for pid in _all_pids():
        try:
            for fd in os.listdir(f"/proc/{pid}/fd"):
                if os.readlink(f"/proc/{pid}/fd/{fd}") in inodes:
                    return pid
        except OSError:
            continue
    return None


def process_names(pids):
    names = []
    for pid in sorted(pids):
        name = _read(f"/proc/{pid}/comm")
        if name:
            names.append(name.strip())
    return names


def end_launch(process, tag, grace=3.0):
    """Ends the launch: SIGTERM to the program, then SIGKILL to whatever of
    its processes is left, and waits until none remains."""
    pids = members(process.pid, tag)
    try:
        process.terminate()
        process.wait(timeout=grace)
    except Exception:
        pass
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        left = {pid for pid in pids | members(process.pid, tag) if _stat_fields(pid) is not None}
        if not left:
            break
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            process.wait(timeout=0.5)
        except Exception:
            time.sleep(0.1)
