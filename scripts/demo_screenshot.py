"""Starts Vantelo on the current (virtual) display, waits until the live page
plays its stream, checks that the picture moves (two screenshots a second
apart differ inside the video), saves a screenshot and closes the program
with Esc.

    demo_screenshot.py PROGRAM SCREENSHOT SITE_URL
"""
import json
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, __file__.rsplit("/", 2)[0] + "/tests/e2e")
import xtools  # noqa: E402
from PIL import ImageChops  # noqa: E402

# The picture inside the window's client area, clear of the channel mark
# above it and the news ticker and controls below it.
VIDEO_BOX = (20, 100, 560, 310)


def playing(site):
    try:
        with urllib.request.urlopen(site + "/live/status", timeout=5) as answer:
            status = json.load(answer)
    except OSError:
        return False
    return (status.get("state") == "playing" and status.get("age", 99) < 3
            and float(status.get("currentTime", 0)) > 1.0)


def video_of(window):
    x, y = xtools.client_origin(window)
    left, top, right, bottom = VIDEO_BOX
    return xtools.screenshot().crop((x + left, y + top, x + right, y + bottom))


program, screenshot, site = sys.argv[1], sys.argv[2], sys.argv[3].rstrip("/")
process = subprocess.Popen([program])
try:
    window = xtools.wait_for_window("^Vantelo-", timeout=30)
    xtools.wait_until(lambda: xtools.page_painted(window), timeout=30, what="the live page to paint")
    xtools.wait_until(lambda: playing(site), timeout=60, what="the live stream to play")
    before = video_of(window)
    time.sleep(1)  # a second of live video between the two pictures
    after = video_of(window)
    if ImageChops.difference(before.convert("RGB"), after.convert("RGB")).getbbox() is None:
        sys.exit("the video did not move in a second")
    subprocess.run(["import", "-window", "root", screenshot], check=True)
    print(f"screenshot: {screenshot} (video playing)")
    xtools.key(window, "Escape")
    status = process.wait(timeout=20)
    print(f"vantelo exited with status {status}")
    sys.exit(status)
finally:
    if process.poll() is None:
        process.kill()
