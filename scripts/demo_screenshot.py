"""Starts Vantelo on the current (virtual) display, waits until the live page
has painted, saves a screenshot and closes the program with Esc."""
import subprocess
import sys
import time

sys.path.insert(0, __file__.rsplit("/", 2)[0] + "/tests/e2e")
import xtools  # noqa: E402

program, screenshot = sys.argv[1], sys.argv[2]
process = subprocess.Popen([program])
try:
    window = xtools.wait_for_window("^Vantelo-", timeout=30)
    xtools.wait_until(lambda: xtools.page_painted(window), timeout=30, what="the live page to paint")
    subprocess.run(["import", "-window", "root", screenshot], check=True)
    print(f"screenshot: {screenshot}")
    xtools.key(window, "Escape")
    status = process.wait(timeout=20)
    print(f"vantelo exited with status {status}")
    sys.exit(status)
finally:
    if process.poll() is None:
        process.kill()
