"""The engine's helper processes of a running program, found by walking
/proc: in the engine's sandbox a web process is not the program's child but
bwrap's, whose command line names it too."""
import os


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(parent, []).append(int(entry))
        except (ValueError, OSError, IndexError):
            continue
    found, stack = [], [pid]
    while stack:
        for child in children.get(stack.pop(), []):
            found.append(child)
            stack.append(child)
    return found


def web_processes(pid):
    """The engine's web processes among the descendants of pid."""
    found = []
    for process in descendants(pid):
        try:
            if os.readlink(f"/proc/{process}/exe").endswith("/WebKitWebProcess"):
                found.append(process)
        except OSError:
            pass
    return found
