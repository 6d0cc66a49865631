"""The coordinate page (tests/pages/coords.html) as the screen shows it in
one of the program's windows."""
import coords
import xtools

# A client point inside the framed page of every window (below the main
# window's band).
PROBE = (400, 300)


def screenshot_showing(window):
    """A screenshot once the coordinate page is drawn in the window's framed
    region; None before."""
    shot = xtools.screenshot()
    return shot if coords.is_page_colour(shot.getpixel(xtools.client_point(window, *PROBE))) else None


def showing(window):
    return screenshot_showing(window) is not None
