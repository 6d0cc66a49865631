"""Long use: each modal window opened and closed many times. What a closed
window held must go with it, in the program and in the web engine's
processes: the memory of the whole process tree, read after every opening,
may not grow with the number of openings, and neither may what the X
server holds for the program.

Memory is PSS from /proc/PID/smaps_rollup of the program and every process
below it. Its file-backed part (the libraries' code) is shared with any
other program on the machine that uses the same engine, so it moves by tens
of megabytes as those start and end; what is judged is the part not backed
by files (heap, shared painting buffers), which is where a leak grows. Both
are reported. Growth per opening is the least-squares slope over the
openings after a warm-up (caches fill then): single readings move by a few
megabytes as the engine collects garbage, a slope over 45 openings does
not. The numbers are printed and written to long-use-memory.txt, the
readings to long-use-memory.csv, in the artifacts folder."""
import statistics

import process_tree
import xtools
from demo_pages import serve_demo_pages
from site_server import PAGES
from test_help_window import open_help
from test_schedule_window import SCHEDULE_PATH, open_schedule
from test_update_window import press_check_button

OPENINGS = 50
WARM_UP = 5
LIVE_PAGE = "/uploads/zhibo.html"

# What a leak costs, measured with a build that kept every closed window
# (its widgets, and for the schedule its web view and so its web process),
# per opening: the schedule ~40,000 KiB of memory not backed by files and 7
# X windows, the help window ~160 KiB and 2 X windows, the update window
# ~18 KiB and 2 X windows. The program as it is: within +-25 KiB per opening
# for each, and no X window or pixmap more at the end.
# So the memory bounds sit far below a leaked schedule window and at half a
# leaked help window, well above the slope's noise; a leaked update window
# costs too little memory to tell from noise, but not its X windows, which
# the server counts exactly for each client: a leaked window adds at least
# one per opening. (The server's pictures are left out: cairo keeps one per
# alpha level it has drawn with, up to 256, so they grow for a while.)
BOUNDS = {"schedule": 4000, "help": 80, "update": 80}  # KiB per opening
X_RESOURCES = ("WINDOW", "PIXMAP")


def schedule_cycle(program, site, number):
    window = open_schedule(program)
    site.wait_for(SCHEDULE_PATH, count=number)
    xtools.wait_until(lambda: xtools.page_painted(window), 30, "the schedule page to paint")
    xtools.key(window, "Escape")
    return window


def help_cycle(program, site, number):
    window = open_help(program)
    xtools.key(window, "Escape")
    return window


def open_update_window(program):
    """The check, its message box (当前是最新版本 while the site serves 1.0)
    answered with Enter, then the update window."""
    press_check_button(program)
    box = xtools.wait_for_window("^信息：$")
    xtools.close_window(box, "enter", "the message box")
    return xtools.wait_for_window("^软件更新方式$")


def update_cycle(program, site, number):
    window = open_update_window(program)
    xtools.key(window, "Escape")
    return window


CYCLES = [("schedule", schedule_cycle), ("help", help_cycle), ("update", update_cycle)]


def test_windows_opened_and_closed_many_times_give_their_memory_back(program, site, artifacts):
    serve_demo_pages(site)
    # The main window shows a still page: the live page's animation makes
    # its web process swing by tens of megabytes as it collects garbage,
    # which would drown what the windows under test keep.
    site.routes[LIVE_PAGE] = PAGES / "coords.html"
    program.start()
    site.wait_for(LIVE_PAGE)
    xtools.wait_until(lambda: xtools.page_painted(program.window), 30, "the live page to paint")
    pid = program.process.pid
    processes = set(process_tree.descendants(pid))
    start = process_tree.tree_memory(pid)
    rows, results = ["window,opening,pss_kib,non_file_pss_kib,processes"], []
    x_held = {name: [] for name, _ in CYCLES}
    print(f"\nPSS (all / not file-backed) at start: {fmt(process_tree.total(start))} "
          f"({process_tree.describe(start)})")
    for name, cycle in CYCLES:
        samples = []
        for number in range(1, OPENINGS + 1):
            window = cycle(program, site, number)
            xtools.wait_until(lambda: xtools.window_gone(window), 10, f"the {name} window to close")
            # A web process that outlives its window is a leak of its own.
            xtools.wait_until(lambda: set(process_tree.descendants(pid)) <= processes, 20,
                              f"the processes of the {name} window to end")
            snapshot = process_tree.tree_memory(pid)
            assert program.process.poll() is None
            samples.append((number, *process_tree.total(snapshot)))
            if number in (WARM_UP, OPENINGS):
                x_held[name].append(xtools.x_resources(set(process_tree.descendants(pid))))
            rows.append(f"{name},{number},{','.join(map(str, process_tree.total(snapshot)))},"
                        + " ".join(f"{n}={pss}/{anon}" for n, pss, anon in snapshot.values()))
        measured = samples[WARM_UP - 1:]
        first = [statistics.fmean(s[k] for s in measured[:3]) for k in (1, 2)]
        last = [statistics.fmean(s[k] for s in measured[-3:]) for k in (1, 2)]
        growth = [statistics.linear_regression([s[0] for s in measured], [s[k] for s in measured]).slope
                  for k in (1, 2)]
        results.append((name, first, last, growth))
    end = process_tree.tree_memory(pid)
    report = [f"PSS (all / not file-backed) at start {fmt(process_tree.total(start))}, "
              f"at end {fmt(process_tree.total(end))}"]
    report += [f"{name}: after {WARM_UP} openings {fmt(first)}, after {OPENINGS} {fmt(last)}, "
               f"growth per opening {growth[0]:.1f} / {growth[1]:.1f} KiB (bound {BOUNDS[name]})"
               for name, first, last, growth in results]
    report += [f"{name}: X resources after {WARM_UP} openings / after {OPENINGS}: "
               + ", ".join(f"{kind} {held[0].get(kind, 0)} / {held[1].get(kind, 0)}" for kind in X_RESOURCES)
               for name, held in x_held.items()]
    print("\n".join(report), flush=True)
    (artifacts / "long-use-memory.txt").write_text("\n".join(report) + "\n")
    (artifacts / "long-use-memory.csv").write_text("\n".join(rows) + "\n")
    for name, _, _, growth in results:
        assert growth[1] < BOUNDS[name], f"the {name} window keeps {growth[1]:.0f} KiB per opening"
    for name, (before, after) in x_held.items():
        for kind in X_RESOURCES:
            assert after.get(kind, 0) - before.get(kind, 0) < (OPENINGS - WARM_UP) / 2, \
                f"the {name} window keeps X resources ({kind}): {before} -> {after}"


def fmt(pair):
    return f"{pair[0]:.0f} / {pair[1]:.0f} KiB"
