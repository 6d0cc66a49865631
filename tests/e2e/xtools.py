"""Small helpers to drive and look at real X windows with xdotool, xwininfo
and ImageMagick. Every wait polls a condition against a deadline."""
import io
import re
import subprocess
import time

from PIL import Image


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout=20.0, what="condition", interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


def holds_for(condition, seconds, what="condition"):
    """Asserts that a condition stays true over a stretch of time: the only
    way to show that something (a dialog, say) does not appear."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        assert condition(), what
        time.sleep(0.1)


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout


def window_name(window):
    """The UTF-8 title (_NET_WM_NAME); xdotool's own name search only sees
    the legacy WM_NAME, which cannot hold the Chinese captions."""
    out = subprocess.run(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                         capture_output=True).stdout.decode("utf-8", "replace")
    match = re.search(r'= "(.*)"', out)
    return match.group(1) if match else ""


def find_windows(name_regex, pid=None):
    args = ["xdotool", "search", "--onlyvisible"] + (["--pid", str(pid)] if pid else ["--class", "."])
    out = run(*args, check=False)
    return [int(w) for w in out.split() if re.search(name_regex, window_name(int(w)))]


def wait_for_window(name_regex, timeout=30.0):
    return wait_until(lambda: (find_windows(name_regex) or [None])[0], timeout, f"a window named {name_regex!r}")


def window_gone(window):
    return subprocess.run(["xwininfo", "-id", str(window)], capture_output=True).returncode != 0 or \
        "IsViewable" not in run("xwininfo", "-id", str(window), check=False)


def geometry(window):
    """Absolute x, y and outer width, height of a top-level window."""
    info = run("xwininfo", "-id", str(window))
    value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def screen_size():
    info = run("xwininfo", "-root")
    return int(re.search(r"Width:\s+(\d+)", info).group(1)), int(re.search(r"Height:\s+(\d+)", info).group(1))


def screenshot():
    data = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(data)).convert("RGB")


def save_screenshot(path, window=None):
    image = screenshot()
    if window is not None:
        x, y, w, h = geometry(window)
        image = image.crop((x, y, x + w, y + h))
    image.save(path)
    return path


def move_pointer(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y))


def click(x, y, button=1):
    move_pointer(x, y)
    run("xdotool", "click", str(button))


def press(button=1):
    run("xdotool", "mousedown", str(button))


def release(button=1):
    run("xdotool", "mouseup", str(button))


def key(window, *names):
    """Sends keys to the window that has the focus, after focusing window."""
    if window is not None:
        run("xdotool", "windowactivate", "--sync", str(window), check=False)
    run("xdotool", "key", "--clearmodifiers", *names)


def type_text(text):
    run("xdotool", "type", "--delay", "20", text)


def active_window():
    out = run("xdotool", "getactivewindow", check=False).strip()
    return int(out) if out else None


def pixel(image, x, y):
    return image.getpixel((x, y))


# The frame every program window has: 3 px border, 23 px title bar.
FRAME = 3
TITLE = 23


def client_origin(window):
    x, y, _, _ = geometry(window)
    return x + FRAME, y + FRAME + TITLE


def page_painted(window):
    """True once the framed page shows more than one colour below the band."""
    cx, cy = client_origin(window)
    image = screenshot().crop((cx, cy + 60, cx + 800, cy + 500)).convert("L")
    low, high = image.getextrema()
    return high - low > 40
