#!/usr/bin/python3
"""Draws the images Vantelo carries: the two black image strips of the main
window and the icons of the program and of the schedule window.

Run once with /usr/bin/python3 (needs python3-pil); the outputs sit next to
this script and are committed with it. Re-running gives the same bytes.
"""

import io
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_FONT_SC = 2  # face index of "Noto Sans CJK SC" in the collection

# --------------------------------------------------------------------------
# Image strips
# --------------------------------------------------------------------------

STRIP_A_SIZE = (818, 28)
STRIP_B_SIZE = (215, 27)
# The main window shows strip A from column 71 on; everything there must be
# black. Ink stays left of column 64 so that every 8x8 (and 16x16 chroma)
# block that holds a column >= 64 is pure black and decodes to exact zeros:
# JPEG ringing never crosses a block boundary.
STRIP_A_VISIBLE_FROM = 71
STRIP_A_INK_LIMIT = 64


def jpeg_bytes(image, quality):
    out = io.BytesIO()
    # Baseline (sequential, standard Huffman tables), JFIF 1.01 at 96 dpi,
    # 4:4:4 so that no chroma upsampling can smear the text sideways.
    image.save(out, "JPEG", quality=quality, dpi=(96, 96), subsampling=0,
               progressive=False, optimize=False)
    return out.getvalue()


def draw_up_down_arrow(draw, x, top, bottom, colour):
    """A small double-headed vertical arrow: the channel up/down mark."""
    draw.line([(x, top + 2), (x, bottom - 2)], fill=colour, width=1)
    draw.polygon([(x - 3, top + 4), (x, top), (x + 3, top + 4)], fill=colour)
    draw.polygon([(x - 3, bottom - 4), (x, bottom), (x + 3, bottom - 4)],
                 fill=colour)


def make_strip_a():
    img = Image.new("RGB", STRIP_A_SIZE, (0, 0, 0))
    draw = ImageDraw.Draw(img)
    font = ImageFont.truetype(CJK_FONT, 17, index=CJK_FONT_SC)
    draw.text((4, 13), "换台", font=font, fill=(255, 255, 255), anchor="lm")
    text_right = 4 + int(draw.textlength("换台", font=font))
    draw_up_down_arrow(draw, text_right + 6, 6, 21, (255, 255, 255))
    # Guard the promise above before anything is encoded.
    ink = img.crop((STRIP_A_INK_LIMIT, 0) + STRIP_A_SIZE)
    if ink.getbbox() is not None:
        sys.exit("strip A: ink reaches column %d" % STRIP_A_INK_LIMIT)
    return img


def make_strip_b():
    return Image.new("RGB", STRIP_B_SIZE, (0, 0, 0))


def check_black_from(data, first_column, name):
    decoded = Image.open(io.BytesIO(data)).convert("RGB")
    region = decoded.crop((first_column, 0) + decoded.size)
    worst = max(hi for _, hi in region.getextrema())
    if worst > 2:
        sys.exit("%s: decoded columns %d.. are not black (max %d)"
                 % (name, first_column, worst))
    return worst


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
    print("%-22s %6d bytes" % (name, len(data)))


def make_strips():
    # Quality 90 keeps the glyphs and the arrow clean; with the all-black
    # rest, the file lands near 2 KB.
    a = jpeg_bytes(make_strip_a(), 90)
    worst = check_black_from(a, STRIP_A_VISIBLE_FROM, "image-strip-a.jpg")
    write("image-strip-a.jpg", a)
    print("  columns %d..%d decode to at most %d" %
          (STRIP_A_VISIBLE_FROM, STRIP_A_SIZE[0] - 1, worst))
    b = jpeg_bytes(make_strip_b(), 90)
    check_black_from(b, 0, "image-strip-b.jpg")
    write("image-strip-b.jpg", b)


# --------------------------------------------------------------------------
# Program icon: a TV set with a play mark on its screen
# --------------------------------------------------------------------------

BODY_TOP = (74, 80, 94)
BODY_BOTTOM = (34, 37, 46)
BODY_EDGE = (20, 22, 28)
SCREEN_TOP = (64, 156, 255)
SCREEN_BOTTOM = (22, 72, 196)
PLAY = (255, 255, 255)
ANTENNA = (150, 158, 172)
KNOB = (255, 120, 48)
FOOT = (26, 28, 34)


def vertical_gradient(size, top, bottom):
    w, h = size
    grad = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        grad.putpixel((0, y), tuple(int(round(a + (b - a) * t))
                                    for a, b in zip(top, bottom)) + (255,))
    return grad.resize((w, h))


def paste_shape(canvas, box, radius, fill_image):
    """Pastes fill_image through a rounded-rectangle mask at box."""
    x0, y0, x1, y1 = box
    mask = Image.new("L", canvas.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(fill_image, (x0, y0))
    canvas.paste(layer, (0, 0), mask)


def tv_icon_large(size):
    """Vector-style drawing for 32 px and up, supersampled 8x.

    Edges are snapped to the target pixel grid so that the straight sides stay
    crisp after the reduction; only curves and diagonals are antialiased.
    """
    ss = 8
    big = size * ss

    def px(f):  # a fraction of the icon, snapped to a whole target pixel
        return int(round(f * size)) * ss

    canvas = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(canvas)

    # Antennas from a common base on the top edge, with orange knobs.
    base = (px(0.5), px(0.27))
    stroke = max(ss, int(round(size * 0.045)) * ss)
    knob = max(ss, int(round(size * 0.055)) * ss)
    for tip in ((px(0.28), px(0.07)), (px(0.74), px(0.05))):
        draw.line([base, tip], fill=ANTENNA, width=stroke)
        draw.ellipse([tip[0] - knob, tip[1] - knob, tip[0] + knob,
                      tip[1] + knob], fill=KNOB)

    # Feet under the cabinet.
    for fx in (0.20, 0.68):
        draw.rounded_rectangle([px(fx), px(0.84), px(fx + 0.12) - 1,
                                px(0.93) - 1], radius=px(0.03), fill=FOOT)

    # Cabinet: dark edge, then a lighter gradient face inside it.
    edge = max(ss, int(round(size / 32)) * ss)
    body = (px(0.05), px(0.25), px(0.95) - 1, px(0.88) - 1)
    radius = px(0.13)
    draw.rounded_rectangle(body, radius=radius, fill=BODY_EDGE)
    inner = (body[0] + edge, body[1] + edge, body[2] - edge, body[3] - edge)
    paste_shape(canvas, inner, radius - edge,
                vertical_gradient((inner[2] - inner[0] + 1,
                                   inner[3] - inner[1] + 1),
                                  BODY_TOP, BODY_BOTTOM))

    # Screen with a gradient and a soft gloss over its upper half.
    screen = (px(0.14), px(0.34), px(0.86) - 1, px(0.79) - 1)
    sw, sh = screen[2] - screen[0] + 1, screen[3] - screen[1] + 1
    paste_shape(canvas, screen, px(0.07),
                vertical_gradient((sw, sh), SCREEN_TOP, SCREEN_BOTTOM))
    gloss = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    ImageDraw.Draw(gloss).ellipse(
        [screen[0] - sw // 3, screen[1] - sh, screen[2] + sw // 5,
         screen[1] + sh // 2], fill=(255, 255, 255, 40))
    clip = Image.new("L", canvas.size, 0)
    ImageDraw.Draw(clip).rounded_rectangle(screen, radius=px(0.07), fill=255)
    canvas.paste(Image.alpha_composite(canvas, gloss), (0, 0), clip)

    # Play mark, optically centred (a triangle's mass sits left of its box).
    cx, cy = (screen[0] + screen[2]) / 2 + size * ss * 0.025, \
        (screen[1] + screen[3]) / 2
    h = sh * 0.56
    w = h * 0.88
    draw = ImageDraw.Draw(canvas)
    draw.polygon([(cx - w / 2, cy - h / 2), (cx - w / 2, cy + h / 2),
                  (cx + w / 2, cy)], fill=PLAY)

    return canvas.resize((size, size), Image.LANCZOS)


# Hand-placed 16 px version: at this size a reduction turns the antennas and
# the play mark to mush, so every pixel is chosen.
TV_16 = [
    "...k........k...",
    "....a......a....",
    ".....a....a.....",
    "......aEEa......",
    "rEEEEEEEEEEEEEEr",
    "EtSSSSSSSSSSSStE",
    "EtSSSSPSSSSSSStE",
    "EtssssPPssssssbE",
    "EtssssPPPsssssbE",
    "EtssssPPPPssssbE",
    "EtssssPPPsssssbE",
    "EtddddPPddddddbE",
    "EtddddPdddddddbE",
    "EbddddddddddddbE",
    "rEEEEEEEEEEEEEEr",
    "..ff........ff..",
]
TV_16_COLOURS = {
    ".": (0, 0, 0, 0),
    "k": KNOB + (255,),
    "a": ANTENNA + (255,),
    "E": BODY_EDGE + (255,),
    "r": BODY_EDGE + (110,),  # rounded corners
    "t": BODY_TOP + (255,),
    "b": BODY_BOTTOM + (255,),
    "S": SCREEN_TOP + (255,),
    "s": (40, 112, 232, 255),
    "d": SCREEN_BOTTOM + (255,),
    "P": PLAY + (255,),
    "f": FOOT + (255,),
}


def from_pixel_map(rows, colours):
    img = Image.new("RGBA", (len(rows[0]), len(rows)))
    for y, row in enumerate(rows):
        assert len(row) == img.width, (y, row)
        for x, ch in enumerate(row):
            img.putpixel((x, y), colours[ch])
    return img


# --------------------------------------------------------------------------
# Schedule icon: a blue-and-white checkered square
# --------------------------------------------------------------------------

CHECK_BLUE = (36, 104, 214, 255)
CHECK_WHITE = (255, 255, 255, 255)
CHECK_EDGE = (22, 66, 150, 255)


def checkered_icon(size):
    cells = 4 if size <= 32 else 6
    cell = size // cells
    img = Image.new("RGBA", (size, size))
    draw = ImageDraw.Draw(img)
    for row in range(cells):
        for col in range(cells):
            colour = CHECK_BLUE if (row + col) % 2 == 0 else CHECK_WHITE
            draw.rectangle([col * cell, row * cell, (col + 1) * cell - 1,
                            (row + 1) * cell - 1], fill=colour)
    # A dark-blue rim keeps the white cells from melting into a light panel.
    rim = 1 if size < 48 else 2
    for i in range(rim):
        draw.rectangle([i, i, size - 1 - i, size - 1 - i], outline=CHECK_EDGE)
    return img


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def make_icons():
    icons = {16: from_pixel_map(TV_16, TV_16_COLOURS)}
    for size in (32, 48, 128, 256):
        icons[size] = tv_icon_large(size)
    for size, img in sorted(icons.items()):
        assert img.mode == "RGBA" and img.size == (size, size)
        write("icon-%d.png" % size, png_bytes(img))
    for size in (16, 32, 48):
        write("schedule-%d.png" % size, png_bytes(checkered_icon(size)))


def main():
    make_strips()
    make_icons()


if __name__ == "__main__":
    main()
