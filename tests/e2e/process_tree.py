"""The processes a program started (the web engine's web and network
processes, bwrap in the engine's sandbox) and their memory, read from /proc."""
import os
import re
from pathlib import Path


def _parent(pid):
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return None
    # The command name stands in brackets and may itself hold spaces or ")".
    return int(stat[stat.rindex(")") + 2:].split()[1])


def descendants(pid):
    """pid and every living process below it, parents first."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            parent = _parent(int(entry))
            if parent is not None:
                children.setdefault(parent, []).append(int(entry))
    tree, queue = [], [pid]
    while queue:
        current = queue.pop(0)
        tree.append(current)
        queue.extend(sorted(children.get(current, [])))
    return tree


def name(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return "?"


def memory_kib(pid):
    """(PSS, its part not backed by files) in KiB; zeros for a process that
    has gone. The second is what a leak grows: heap, and the shared memory
    the engine paints through. File pages (the libraries' code) count in PSS
    by how many processes map them, on the whole machine: another program
    using the same engine starting or ending moves them by tens of MB."""
    try:
        rollup = Path(f"/proc/{pid}/smaps_rollup").read_text()
    except OSError:
        return 0, 0
    value = lambda key: int((re.search(rf"^{key}:\s+(\d+) kB", rollup, re.M) or [0, 0])[1])
    return value("Pss"), value("Pss_Anon") + value("Pss_Shmem")


def private_dirty_kib(pid):
    """The process's private dirty memory in KiB (0 once it has gone): what
    it alone holds and has written, so what a leak of its own grows, whoever
    else maps the same libraries."""
    try:
        rollup = Path(f"/proc/{pid}/smaps_rollup").read_text()
    except OSError:
        return 0
    return int((re.search(r"^Private_Dirty:\s+(\d+) kB", rollup, re.M) or [0, 0])[1])


def tree_private_dirty(pid):
    """{pid: (name, private dirty KiB)} for the process and all its descendants."""
    return {p: (name(p), private_dirty_kib(p)) for p in descendants(pid)}


def tree_memory(pid):
    """{pid: (name, PSS KiB, non-file PSS KiB)} for the process and all its
    descendants."""
    return {p: (name(p), *memory_kib(p)) for p in descendants(pid)}


def total(snapshot):
    """The sums of PSS and of its part not backed by files."""
    return sum(pss for _, pss, _ in snapshot.values()), sum(anon for _, _, anon in snapshot.values())


def describe(snapshot):
    return ", ".join(f"{n}[{p}] {pss}/{anon}" for p, (n, pss, anon) in snapshot.items())


def web_processes(pid):
    """The engine's web processes below pid. In the engine's sandbox a web
    process is not the program's child but bwrap's."""
    found = []
    for process in descendants(pid):
        try:
            if os.readlink(f"/proc/{process}/exe").endswith("/WebKitWebProcess"):
                found.append(process)
        except OSError:
            pass
    return found
