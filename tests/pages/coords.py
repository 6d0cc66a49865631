"""Decoder for coords.html: the page paints pixel (x, y) with
R = x & 255, G = y & 255, B = ((x >> 8) & 15) << 4 | ((y >> 8) & 15)."""

PAGE_WIDTH = 1200
PAGE_HEIGHT = 1300


def encode(x, y):
    """The colour coords.html paints at page pixel (x, y)."""
    return (x & 255, y & 255, (((x >> 8) & 15) << 4) | ((y >> 8) & 15))


def decode(rgb):
    """Page coordinate (x, y) painted in colour rgb (an (R, G, B) tuple; a
    fourth, alpha, item is ignored)."""
    r, g, b = rgb[0], rgb[1], rgb[2]
    return (((b >> 4) & 15) << 8 | r, (b & 15) << 8 | g)


def is_page_colour(rgb):
    """Whether rgb could come from coords.html at all (inside the canvas)."""
    x, y = decode(rgb)
    return x < PAGE_WIDTH and y < PAGE_HEIGHT


def page_offset(rgb, screen_x, screen_y):
    """Where page (0, 0) would lie on screen, given the colour seen at a
    screen point: (screen_x - x, screen_y - y)."""
    x, y = decode(rgb)
    return (screen_x - x, screen_y - y)
