"""Starts the program, waits for its live page, opens the update check's
message box and saves the main window with the box over it."""
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
import xtools  # noqa: E402
from layout import Main  # noqa: E402

program, output = sys.argv[1], sys.argv[2]
process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    window = xtools.wait_for_window("^Vantelo-", timeout=60)
    xtools.wait_until(lambda: xtools.page_painted(window), 30, "the live page")
    before = xtools.screenshot()
    xtools.click_client(window, *Main.update_button.centre)
    box = xtools.wait_until(lambda: (xtools.find_windows("^信息：$") or [None])[0], 30, "the message box")
    bx, by, bw, bh = xtools.geometry(box)
    inside = (bx + bw // 2, by + bh - 12)
    xtools.wait_until(lambda: xtools.screenshot().getpixel(inside) != before.getpixel(inside), 10, "the box to paint")
    xtools.move_pointer(0, 0)
    xtools.save_screenshot(output, window)
finally:
    process.kill()
    process.wait()
