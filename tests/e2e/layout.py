"""Where the program's windows put what the tests click and look at. Every
position is written here once, in client coordinates (from the top-left of
a window's client area, below its title bar); the points the tests use are
derived from them. A window that frames a page also says how page points
and client points translate."""
from dataclasses import dataclass

# The frame every program window is drawn with: a border all round and a
# title bar below the top border, so a window's outer size is exact.
BORDER = 3
TITLE_BAR = 23
# The title bar's buttons at its right end: the minimise and close buttons
# take this much of it, and the close button's middle lies this far in
# from the right edge and down from the top border.
TITLE_BUTTONS_WIDTH = 70
CLOSE_BUTTON_INSET = (14, 11)


def client_origin(outer_x, outer_y):
    """The screen point of client point 0,0 of a window whose outer top-left
    corner lies at outer_x, outer_y."""
    return outer_x + BORDER, outer_y + BORDER + TITLE_BAR


def client_size(outer_width, outer_height):
    return outer_width - 2 * BORDER, outer_height - 2 * BORDER - TITLE_BAR


def in_title_bar(outer_y, y):
    """Whether screen row y lies in the title bar (or the border above it)."""
    return y - outer_y < BORDER + TITLE_BAR


def close_button(outer_x, outer_y, outer_width):
    """The screen point of the close button's middle."""
    return outer_x + outer_width - CLOSE_BUTTON_INSET[0], outer_y + BORDER + CLOSE_BUTTON_INSET[1]


@dataclass(frozen=True)
class Rect:
    """A rectangle of pixels; right and bottom are its last column and row."""
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width - 1

    @property
    def bottom(self):
        return self.top + self.height - 1

    @property
    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2

    def contains(self, x, y):
        return self.left <= x <= self.right and self.top <= y <= self.bottom

    def moved(self, dx, dy):
        return Rect(self.left + dx, self.top + dy, self.width, self.height)

    def within(self, outer):
        """The part of this rectangle that lies inside outer."""
        left, top = max(self.left, outer.left), max(self.top, outer.top)
        right, bottom = min(self.right, outer.right), min(self.bottom, outer.bottom)
        return Rect(left, top, right - left + 1, bottom - top + 1)

    def corners_and_centre(self):
        """Points a click must find inside: the four corners and the middle."""
        return [(self.left, self.top), (self.right, self.top), (self.left, self.bottom), (self.right, self.bottom),
                self.centre]

    def just_outside(self, area):
        """A point one pixel beyond each side, level with the middle of that
        side, where it still lies in area."""
        x, y = self.centre
        points = [(self.left - 1, y), (self.right + 1, y), (x, self.top - 1), (x, self.bottom + 1)]
        return [point for point in points if area.contains(*point)]


def spanning(rects):
    """The smallest rectangle holding all of rects."""
    left, top = min(r.left for r in rects), min(r.top for r in rects)
    right, bottom = max(r.right for r in rects), max(r.bottom for r in rects)
    return Rect(left, top, right - left + 1, bottom - top + 1)


def _client_area(width, height):
    return Rect(0, 0, *client_size(width, height))


class _Window:
    """A top-level window: its outer size and client area; a window that
    frames a page also has its page view's rectangle, which lies partly
    outside the client area, so that only the part of the page the
    publisher meant shows."""
    width = height = 0
    client = None
    view = None

    @classmethod
    def centred(cls, screen_width, screen_height):
        """The outer geometry (x, y, width, height) of the window centred on
        a screen of that size."""
        return (screen_width - cls.width) // 2, (screen_height - cls.height) // 2, cls.width, cls.height

    @classmethod
    def to_page(cls, x, y):
        return x - cls.view.left, y - cls.view.top

    @classmethod
    def to_client(cls, page_x, page_y):
        return page_x + cls.view.left, page_y + cls.view.top


def _button(left):
    return Rect(left, 4, 104, 24)


class Main(_Window):
    width, height = 824, 558
    client = _client_area(width, height)
    schedule_button = _button(1)  # 电视直播节目表
    movie_button = _button(116)  # 在线看电影
    home_button = _button(231)  # Pexaro官网
    update_button = _button(346)  # 检查软件更新
    help_button = _button(460)  # 帮 助
    button_row = spanning([schedule_button, movie_button, home_button, update_button, help_button])
    # The black band across the client area below the buttons; it covers the
    # top rows of the framed page, and a press on it drags the window.
    band = Rect(0, 32, client.width, 24)
    # The two picture strips on the band (they paint black).
    strips = (Rect(-71, 32, 816, 24), Rect(616, 32, 248, 24))
    # Invisible overlays that keep the pointer from the page beneath them.
    overlays = (Rect(208, 384, 592, 24), Rect(752, 312, 48, 56))
    view = Rect(-115, 32, 1075, 824)
    # What shows of the page: the client area below the band.
    page = Rect(0, band.bottom + 1, client.width, client.height - band.bottom - 1)


class Schedule(_Window):
    width, height = 964, 771
    client = _client_area(width, height)
    # The biggest overlay reaches below the client area.
    overlays = (Rect(208, 64, 736, 864), Rect(144, 0, 48, 32), Rect(856, 0, 96, 24))
    view = Rect(-44, -258, 1096, 1144)


class Help(_Window):
    width, height = 453, 275
    client = _client_area(width, height)
    text_box = Rect(0, 0, 448, 248)


class Update(_Window):
    width, height = 303, 182
    client = _client_area(width, height)


def page_control(row):
    """The test pages' control in that row (tests/pages/test-page.css), in
    page coordinates: in the part of both windows' frames a click reaches."""
    return Rect(120, 320 + 70 * row, 120, 60)


class MessageBox:
    """The program's message boxes and a page's script dialogs: their size
    follows the text, and the only button, 确定, fills the bottom row."""

    @staticmethod
    def ok_button(x, y, width, height):
        """The screen point of the button of a box with that outer geometry."""
        return x + width // 2, y + height - 20
