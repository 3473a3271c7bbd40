#!/usr/bin/python3
"""Renders the menu art of Pocket Pastimes into assets/menu/, and every picture the
menu loads again at twice the size into assets/menu/2x/ for high-density screens.

Run from anywhere: /usr/bin/python3 assets/art/generate.py  (needs python3-pil, python3-numpy).
Everything is drawn at paint.SS times the final size and box-filtered down, so every
edge is antialiased; the 2x picture is the same drawing (the same calls, the same
random choices) painted on a canvas twice as fine. The random seeds are fixed, so the
output only changes when this code does. The palette lives in PAL: change a colour
there and rerun.
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageChops  # noqa: E402

import paint  # noqa: E402
from paint import Canvas, shade  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MENU = os.path.join(ROOT, "assets", "menu")
PREVIEWS = os.path.join(MENU, "previews")
paint.FONT_PATH = os.path.join(MENU, "trebucbd.ttf")

# One palette for the whole menu: dusk fairground, meadow green, lantern yellow, cherry red.
PAL = {
    "sky_top": (18, 20, 62),
    "sky_mid": (54, 40, 110),
    "sky_low": (122, 66, 140),
    "sky_glow": (236, 142, 118),
    "hill_far": (62, 84, 110),
    "hill_near": (58, 104, 86),
    "meadow_top": (140, 170, 94),
    "meadow_bot": (130, 162, 86),
    "meadow_dark": (92, 136, 72),
    "panel": (45, 119, 61),
    "lantern": (255, 208, 92),
    "lantern_hot": (255, 244, 190),
    "orange": (246, 140, 52),
    "cherry": (196, 40, 66),
    "cherry_dark": (136, 20, 48),
    "cream": (255, 244, 220),
    "plum": (58, 22, 56),
    "teal": (32, 150, 160),
    "yellow": (250, 214, 60),
    "wheel": (44, 28, 70),
}

BUNTING = [(214, 52, 72), (250, 204, 64), (40, 160, 168), (255, 244, 220), (246, 140, 52)]


def bunting(c, x0, y0, x1, y1, sag, n):
    """A sagging string of pennants from (x0, y0) to (x1, y1)."""
    pts = []
    for i in range(41):
        t = i / 40
        pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)))
    c.line(pts, 1.4, (30, 24, 40))
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)
        slope = ((y1 - y0) + sag * 4 * (1 - 2 * t)) / (x1 - x0)
        ang = math.atan(slope)
        w, h = 9, 17
        ca, sa = math.cos(ang), math.sin(ang)
        a = (x - w * ca, y - w * sa)
        b = (x + w * ca, y + w * sa)
        tip = (x - h * sa * 0.2, y + h)
        col = BUNTING[i % len(BUNTING)]
        c.poly([a, b, tip], col)
        c.poly([a, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), tip], shade(col, 0.86))


def lantern(c, x, y, r, col):
    c.soft_light(x, y + r * 0.2, r * 4.2, PAL["lantern"], 0.35)
    c.line([(x, y - r - 6), (x, y - r)], 1.2, (30, 24, 40))
    c.rrect(x - r * 0.45, y - r - 2, x + r * 0.45, y - r + 2, 1, (60, 40, 40))
    c.ellipse(x, y, r, r * 1.1, col)
    c.ellipse(x - r * 0.25, y - r * 0.2, r * 0.45, r * 0.6, PAL["lantern_hot"], 0.7)
    for k in (-0.5, 0, 0.5):
        c.line([(x + k * r, y - r * 1.0), (x + k * r * 1.25, y), (x + k * r, y + r * 1.0)], 0.8,
               shade(col, 0.7), 0.6)
    c.rrect(x - r * 0.45, y + r * 1.0, x + r * 0.45, y + r * 1.0 + 4, 1, (60, 40, 40))


def ferris_wheel(c, cx, cy, r, base_y):
    col = PAL["wheel"]
    c.line([(cx, cy), (cx - r * 0.55, base_y)], 6, shade(col, 0.85))
    c.line([(cx, cy), (cx + r * 0.55, base_y)], 6, shade(col, 0.85))
    c.paint(c.ellipse_mask(cx, cy, r, r), col)
    # the wheel is open: the sky shows through inside the rims
    c.paint(c.ellipse_mask(cx, cy, r - 5, r - 5), sky_fill(c))
    c.paint(c.ellipse_mask(cx, cy, r * 0.55, r * 0.55), col)
    c.paint(c.ellipse_mask(cx, cy, r * 0.55 - 3, r * 0.55 - 3), sky_fill(c))
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        c.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], 2.2, col)
    c.circle(cx, cy, 8, shade(col, 0.8))
    gcols = [(214, 52, 72), (250, 204, 64), (40, 160, 168), (246, 140, 52)]
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n
        gx, gy = cx + r * math.cos(a), cy + r * math.sin(a)
        c.line([(gx, gy), (gx, gy + 6)], 1.5, col)
        c.rrect(gx - 8, gy + 5, gx + 8, gy + 17, 3, shade(gcols[i % 4], 0.8))
        c.rrect(gx - 8, gy + 5, gx + 8, gy + 9, 2, gcols[i % 4])
    for i in range(36):
        a = 2 * math.pi * i / 36
        lx, ly = cx + r * math.cos(a), cy + r * math.sin(a)
        c.soft_light(lx, ly, 5, PAL["lantern"], 0.5)
        c.circle(lx, ly, 1.5, PAL["lantern_hot"])


def sky_fill(c):
    """The dusk sky's gradient for canvas `c`, made once per canvas (kept on it, since
    a cache keyed by id() would hand a later canvas of another size a stale sky)."""
    if not hasattr(c, "sky"):
        c.sky = c.linear(0, 0, 0, 330, [(0, PAL["sky_top"]), (0.42, PAL["sky_mid"]),
                                         (0.76, PAL["sky_low"]), (1.0, PAL["sky_glow"])])
    return c.sky


def big_top(c, cx, base, w, h):
    """A striped circus tent standing on `base`."""
    left, right = cx - w / 2, cx + w / 2
    roof_y = base - h * 0.55
    top = base - h
    wall = c.poly_mask([(left + 4, roof_y), (right - 4, roof_y), (right - 2, base), (left + 2, base)])
    c.paint(wall, PAL["cream"])
    old = c.clip
    c.set_clip(wall)
    stripes = 7
    for i in range(0, stripes, 2):
        x0 = left + w * i / stripes
        c.rect(x0, roof_y, x0 + w / stripes, base, PAL["cherry"])
    c.set_clip(old)
    c.poly([(cx - 9, base), (cx + 9, base), (cx + 5, roof_y + 6), (cx - 5, roof_y + 6)], (40, 20, 30))
    c.soft_light(cx, base - 6, 22, PAL["lantern"], 0.5)
    roof = c.poly_mask([(cx, top), (right + 6, roof_y + 4), (left - 6, roof_y + 4)])
    c.paint(roof, PAL["cherry"])
    c.set_clip(roof)
    for i in range(-3, 4, 2):
        c.poly([(cx, top), (cx + w * (i + 1) / 7, roof_y + 6), (cx + w * i / 7, roof_y + 6)], PAL["cream"])
    c.set_clip(old)
    for i in range(8):
        x = left - 6 + (w + 12) * (i + 0.5) / 8
        c.ellipse(x, roof_y + 4, (w + 12) / 16, 4, PAL["yellow"] if i % 2 else PAL["cherry_dark"])
    c.line([(cx, top), (cx, top - 14)], 1.6, (40, 30, 40))
    c.poly([(cx, top - 14), (cx + 13, top - 10), (cx, top - 6)], PAL["yellow"])


def background():
    rng = random.Random(1)
    c = Canvas(800, 600, (0, 0, 0))
    c.rect(0, 0, 800, 600, sky_fill(c))
    # a low sun-glow behind the fair
    c.soft_light(420, 340, 260, (255, 170, 120), 0.35)
    for _ in range(90):
        # stars thin out towards the horizon
        x, y = rng.uniform(0, 800), rng.uniform(0, 1) ** 1.6 * 240
        r = rng.choice([0.6, 0.7, 0.8, 1.0, 1.3])
        c.circle(x, y, r, (255, 248, 225), rng.uniform(0.45, 0.95) * (1 - y / 300))
    # moon
    c.soft_light(748, 62, 44, (255, 240, 200), 0.25)
    m = c.ellipse_mask(748, 62, 16, 16)
    cut = c.ellipse_mask(756, 56, 14, 14)
    c.paint(ImageChops.subtract(m, cut), (255, 240, 205))

    ferris_wheel(c, 752, 214, 96, 330)

    # far hills and a tree line on the horizon
    pts = [(0, 600), (0, 300)]
    for i in range(41):
        x = i * 20
        pts.append((x, 304 - 14 * math.sin(x / 90.0 + 1.0) - 8 * math.sin(x / 37.0)))
    pts.append((800, 600))
    c.poly(pts, PAL["hill_far"])
    rng2 = random.Random(7)
    for i in range(46):
        x = rng2.uniform(-10, 810)
        y = 318 + rng2.uniform(-3, 4)
        rr = rng2.uniform(7, 14)
        c.ellipse(x, y - rr * 0.6, rr, rr * 1.15, PAL["hill_near"])
        c.ellipse(x - rr * 0.3, y - rr * 0.9, rr * 0.45, rr * 0.5, shade(PAL["hill_near"], 1.08), 0.6)

    big_top(c, 440, 334, 84, 76)
    # a striped booth further right, mostly behind the buttons
    big_top(c, 704, 336, 56, 50)

    # the meadow: calm and mid-light where the menu writes its texts
    pts = [(0, 600)]
    for i in range(41):
        x = i * 20
        pts.append((x, 326 + 4 * math.sin(x / 70.0) + 3 * math.sin(x / 23.0 + 2)))
    pts.append((800, 600))
    meadow = c.poly_mask(pts)
    c.paint(meadow, c.linear(0, 326, 0, 600, [(0, PAL["meadow_top"]), (1, PAL["meadow_bot"])]))
    c.set_clip(meadow)
    c.soft_light(440, 336, 130, (255, 214, 140), 0.22)
    c.line(pts[1:-1], 3, shade(PAL["meadow_top"], 1.12), 0.6)
    c.set_clip(None)

    # foreground: grass and flowers only at the edges, away from the text area
    fg = [(0, 600)]
    for i in range(81):
        x = i * 10
        fg.append((x, 578 + 5 * math.sin(x / 40.0) + 3 * math.sin(x / 13.0)))
    fg.append((800, 600))
    c.poly(fg, PAL["meadow_dark"])
    for _ in range(140):
        x = rng.uniform(0, 800)
        y = 580 + 4 * math.sin(x / 40.0) + rng.uniform(-4, 8)
        h = rng.uniform(6, 14)
        lean = rng.uniform(-4, 4)
        c.poly([(x - 2, y + 4), (x + 2, y + 4), (x + lean, y - h)], shade(PAL["meadow_dark"], rng.choice([0.85, 1.0, 1.1])))
    flower_cols = [(255, 244, 220), (250, 204, 64), (236, 110, 130)]
    for _ in range(26):
        x = rng.choice([rng.uniform(6, 80), rng.uniform(400, 480), rng.uniform(700, 795)])
        y = rng.uniform(560, 596) if x < 90 or x > 690 else rng.uniform(575, 596)
        col = rng.choice(flower_cols)
        for k in range(5):
            a = 2 * math.pi * k / 5
            c.circle(x + 2.4 * math.cos(a), y + 2.4 * math.sin(a), 1.9, col)
        c.circle(x, y, 1.4, (240, 150, 40))

    # a lamp post at the left edge
    lx = 38
    c.soft_light(lx, 372, 70, PAL["lantern"], 0.35)
    c.rect(lx - 2.5, 372, lx + 2.5, 590, (44, 36, 52))
    c.rrect(lx - 7, 584, lx + 7, 594, 2, (44, 36, 52))
    lantern(c, lx, 372, 11, PAL["lantern"])

    # bunting and lanterns along the top
    bunting(c, -10, 4, 330, 6, 22, 13)
    bunting(c, 300, 8, 620, 2, 20, 12)
    bunting(c, 600, 2, 810, 10, 18, 8)
    for x, y, r, col in ((160, 38, 8, PAL["lantern"]), (470, 36, 8, PAL["orange"]), (700, 34, 8, PAL["lantern"])):
        lantern(c, x, y - 4, r, col)
    return c.result("RGB")


# ---------------------------------------------------------------------------
def title():
    w, h = 460, 100
    c = Canvas(w, h)
    cx = w / 2
    fill = c.linear(0, 44, 0, 92, [(0, (255, 236, 130)), (0.55, PAL["yellow"]), (1, PAL["orange"])])
    big = "Pocket Pastimes!"
    size = 50
    by = 68
    # drop shadow, outline, fill, highlight
    c.paint(c.text_mask(big, cx + 3, by + 4, size, stroke=5.5), (0, 0, 0), 0.45, blur=1.5)
    c.paint(c.text_mask(big, cx, by, size, stroke=5.5), PAL["plum"])
    c.paint(c.text_mask(big, cx, by, size, stroke=2.5), PAL["cherry_dark"])
    c.paint(c.text_mask(big, cx, by, size), fill)
    hl = c.text_mask(big, cx, by, size)
    hl = ImageChops.subtract(hl, c.text_mask(big, cx, by + 2.2, size))
    c.paint(hl, (255, 255, 235), 0.85)
    # the small line above, on a ribbon
    small = "FESTIVAL OF"
    ry = 17
    c.poly([(cx - 100, ry - 12), (cx + 100, ry - 12), (cx + 92, ry), (cx + 100, ry + 12), (cx - 100, ry + 12),
            (cx - 92, ry)], (0, 0, 0), 0.35, blur=1.2)
    c.poly([(cx - 102, ry - 13), (cx + 102, ry - 13), (cx + 94, ry - 1), (cx + 102, ry + 11), (cx - 102, ry + 11),
            (cx - 94, ry - 1)], PAL["teal"])
    c.poly([(cx - 102, ry - 13), (cx + 102, ry - 13), (cx + 100, ry - 9), (cx - 100, ry - 9)], (120, 210, 210), 0.6)
    c.line([(cx - 90, ry + 8.5), (cx + 90, ry + 8.5)], 1.0, (20, 90, 100), caps=False)
    c.text(small, cx, ry - 1, 17, PAL["cream"])
    for sx in (cx - 116, cx + 116):
        c.poly(paint.star_points(sx, ry - 1, 9, 4), PAL["yellow"])
    return c.result()


# ---------------------------------------------------------------------------
BTN_W, BTN_H, BTN_R = 200, 40, 12


def button():
    c = Canvas(BTN_W, BTN_H)
    body = c.rrect_mask(0, 0, BTN_W, BTN_H, BTN_R)
    c.paint(body, PAL["cherry_dark"])
    inner = c.rrect_mask(1.6, 1.6, BTN_W - 1.6, BTN_H - 1.6, BTN_R - 1.6)
    c.paint(inner, c.linear(0, 0, 0, BTN_H, [(0, (214, 58, 82)), (0.5, PAL["cherry"]), (1, (146, 22, 50))]))
    c.set_clip(inner)
    c.rrect(4, 2.5, BTN_W - 4, BTN_H * 0.48, 9, (255, 255, 255), 0.13)
    c.line([(BTN_R, 3.2), (BTN_W - BTN_R, 3.2)], 1.2, (255, 200, 200), 0.55)
    c.set_clip(None)
    return c.result()


def button_play():
    c = Canvas(BTN_W, BTN_H)
    body = c.rrect_mask(0, 0, BTN_W, BTN_H, BTN_R)
    c.paint(body, (150, 150, 150))
    inner = c.rrect_mask(1.6, 1.6, BTN_W - 1.6, BTN_H - 1.6, BTN_R - 1.6)
    c.paint(inner, c.linear(0, 0, 0, BTN_H, [(0, (255, 255, 255)), (0.55, (246, 246, 246)), (1, (214, 214, 214))]))
    c.set_clip(inner)
    c.rrect(4, 2.5, BTN_W - 4, BTN_H * 0.46, 9, (255, 255, 255), 0.9)
    c.set_clip(None)
    return c.result()


def arrow():
    w, h = 40, 28
    c = Canvas(w, h)
    pts = [(3, 9), (21, 9), (21, 2.5), (37, 14), (21, 25.5), (21, 19), (3, 19)]
    shadow = [(x + 1.5, y + 1.5) for x, y in pts]
    c.paint(c.poly_mask(shadow), (20, 60, 30), 0.5, blur=0.8)
    c.paint(c.line_mask(pts + [pts[0]], 3.2), PAL["plum"])
    c.poly(pts, c.linear(0, 2, 0, 26, [(0, (255, 236, 130)), (1, PAL["orange"])]))
    c.poly([(4.5, 10.5), (22.5, 10.5), (22.5, 5.5), (33, 13.2), (22.5, 13.2), (4.5, 13.2)], (255, 255, 235), 0.45)
    return c.result()


# ---------------------------------------------------------------------------
# Focus rings for the keyboard and the pads: a lantern-gold outline 3 px wide
# lying 3 px outside the button's body, edged in plum so that it reads on the
# light meadow as well as on the cherry buttons and the dusk sky, with a soft
# glow. Each is drawn for its button's size on screen and shown unscaled,
# centred on the button; RING_MARGIN is the room around the body.
RING_MARGIN = 9
RING_GAP, RING_WIDTH = 3, 3


def ring_band(c, body, radius, inner, outer):
    """The band between `inner` and `outer` pixels outside the rounded box `body`."""
    x0, y0, x1, y1 = body
    m = c.rrect_mask(x0 - outer, y0 - outer, x1 + outer, y1 + outer, radius + outer)
    hole = c.rrect_mask(x0 - inner, y0 - inner, x1 + inner, y1 + inner, radius + inner)
    return ImageChops.subtract(m, hole)


def focus_ring(body_w, body_h, radius):
    """A ring around a body_w x body_h button (on-screen pixels) with corner `radius`."""
    w = int(math.ceil(RING_MARGIN * 2 + body_w))
    h = int(math.ceil(RING_MARGIN * 2 + body_h))
    c = Canvas(w, h)
    body = (RING_MARGIN, RING_MARGIN, RING_MARGIN + body_w, RING_MARGIN + body_h)
    near, far = RING_GAP, RING_GAP + RING_WIDTH
    c.paint(ring_band(c, body, radius, near - 1, far + 1), PAL["lantern"], 0.55, blur=1.4)
    c.paint(ring_band(c, body, radius, near - 0.6, far + 0.6), PAL["plum"], 0.8)
    c.paint(ring_band(c, body, radius, near, far), PAL["lantern"])
    c.paint(ring_band(c, body, radius, near + 1, far - 1), PAL["lantern_hot"])
    return c.result()


def focus_ring_list():
    """Around a list button (200 x 40 drawn at 1 x 1.14)."""
    return focus_ring(BTN_W, BTN_H * 1.14, BTN_R)


def focus_ring_share():
    """Around the share button (200 x 40 drawn at 0.75)."""
    return focus_ring(BTN_W * 0.75, BTN_H * 0.75, BTN_R * 0.75)


# ---------------------------------------------------------------------------
# The program's icon: the title's lettering treatment on a piece of the dusk sky,
# so the application menu, the task bar and the title screen read as one thing.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
WINDOW_ICON_SIZE = 64
ICONS = os.path.join(ROOT, "assets", "icons", "hicolor")


def icon(size):
    """The icon at `size` px, drawn on a 64-unit grid so every size is painted, not scaled."""
    u = size / 64
    c = Canvas(size, size)
    c.rrect(1 * u, 1 * u, 63 * u, 63 * u, 13 * u, PAL["plum"])
    sky = c.linear(0, 3 * u, 0, 61 * u, [(0, PAL["sky_top"]), (0.5, PAL["sky_mid"]), (1, PAL["sky_low"])])
    c.rrect(3 * u, 3 * u, 61 * u, 61 * u, 11 * u, sky)
    c.soft_light(32 * u, 40 * u, 30 * u, PAL["sky_glow"], 0.45)
    if size >= 32:
        c.poly(paint.star_points(50 * u, 13 * u, 7 * u, 3 * u), PAL["yellow"])
        c.circle(13 * u, 12 * u, 1.4 * u, PAL["cream"], 0.9)
    fill = c.linear(0, 14 * u, 0, 54 * u, [(0, (255, 236, 130)), (0.55, PAL["yellow"]), (1, PAL["orange"])])
    x, y, em = 31 * u, 35 * u, 50 * u
    # the strokes stay at least a pixel wide, so the small sizes keep their outline
    outer, inner = max(4.5 * u, 1.2), max(2 * u, 0.6)
    if size >= 32:
        c.paint(c.text_mask("P", x + 2 * u, y + 3 * u, em, stroke=outer), (0, 0, 0), 0.45, blur=1.2 * u)
    c.paint(c.text_mask("P", x, y, em, stroke=outer), PAL["plum"])
    c.paint(c.text_mask("P", x, y, em, stroke=inner), PAL["cherry_dark"])
    c.paint(c.text_mask("P", x, y, em), fill)
    hl = ImageChops.subtract(c.text_mask("P", x, y, em), c.text_mask("P", x, y + 1.8 * u, em))
    c.paint(hl, (255, 255, 235), 0.85)
    return c.result()


def hex_colour(c):
    return "#%02x%02x%02x" % tuple(c[:3])


def glyph_path(ch, x, y, em):
    """SVG path data of one glyph of the menu font, placed as the painter's text
    anchor "mm" places it: centred on its advance at x, the middle of the
    ascender and descender lines at y, em units high."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont

    font = TTFont(paint.FONT_PATH)
    glyphs = font.getGlyphSet()
    name = font.getBestCmap()[ord(ch)]
    s = em / font["head"].unitsPerEm
    hhea = font["hhea"]
    left = x - glyphs[name].width * s / 2
    baseline = y + (hhea.ascent + hhea.descent) * s / 2
    pen = SVGPathPen(glyphs)
    glyphs[name].draw(TransformPen(pen, (s, 0, 0, -s, left, baseline)))
    return pen.getCommands()


def icon_svg():
    """The icon as a scalable picture: the same layers as icon() on its 64-unit
    grid, with the "P" as the font's own outline."""
    def pts(points):
        return " ".join("%.2f,%.2f" % p for p in points)

    p = glyph_path("P", 31, 35, 50)
    star = pts(paint.star_points(50, 13, 7, 3))
    c = {k: hex_colour(PAL[k]) for k in ("plum", "sky_top", "sky_mid", "sky_low", "sky_glow", "yellow",
                                         "orange", "cherry_dark", "cream")}
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Drawn by assets/art/generate.py (make art); edit that, not this. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64" viewBox="0 0 64 64">
  <defs>
    <linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="3" x2="0" y2="61">
      <stop offset="0" stop-color="{c['sky_top']}"/>
      <stop offset="0.5" stop-color="{c['sky_mid']}"/>
      <stop offset="1" stop-color="{c['sky_low']}"/>
    </linearGradient>
    <radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="32" cy="40" r="30">
      <stop offset="0" stop-color="{c['sky_glow']}" stop-opacity="1"/>
      <stop offset="1" stop-color="{c['sky_glow']}" stop-opacity="0"/>
    </radialGradient>
    <linearGradient id="letter" gradientUnits="userSpaceOnUse" x1="0" y1="14" x2="0" y2="54">
      <stop offset="0" stop-color="{hex_colour((255, 236, 130))}"/>
      <stop offset="0.55" stop-color="{c['yellow']}"/>
      <stop offset="1" stop-color="{c['orange']}"/>
    </linearGradient>
    <clipPath id="tile"><rect x="1" y="1" width="62" height="62" rx="13"/></clipPath>
    <filter id="soft" x="-20%" y="-20%" width="140%" height="140%">
      <feGaussianBlur stdDeviation="1.2"/>
    </filter>
    <path id="P" d="{p}"/>
    <!-- the top edge of the letter: the letter less itself moved down -->
    <mask id="top-edge" maskUnits="userSpaceOnUse" x="0" y="0" width="64" height="64">
      <rect width="64" height="64" fill="#fff"/>
      <use xlink:href="#P" transform="translate(0 1.8)" fill="#000"/>
    </mask>
  </defs>
  <rect x="1" y="1" width="62" height="62" rx="13" fill="{c['plum']}"/>
  <rect x="3" y="3" width="58" height="58" rx="11" fill="url(#sky)"/>
  <circle cx="32" cy="40" r="30" fill="url(#glow)" opacity="0.45" clip-path="url(#tile)"/>
  <polygon points="{star}" fill="{c['yellow']}"/>
  <circle cx="13" cy="12" r="1.4" fill="{c['cream']}" opacity="0.9"/>
  <use xlink:href="#P" transform="translate(2 3)" fill="#000" stroke="#000" stroke-width="9"
       stroke-linejoin="round" opacity="0.45" filter="url(#soft)"/>
  <use xlink:href="#P" fill="{c['plum']}" stroke="{c['plum']}" stroke-width="9" stroke-linejoin="round"/>
  <use xlink:href="#P" fill="{c['cherry_dark']}" stroke="{c['cherry_dark']}" stroke-width="4"
       stroke-linejoin="round"/>
  <use xlink:href="#P" fill="url(#letter)"/>
  <use xlink:href="#P" fill="#ffffeb" opacity="0.85" mask="url(#top-edge)"/>
</svg>
"""


def save_icons():
    for size in ICON_SIZES:
        path = os.path.join(ICONS, "%dx%d" % (size, size), "apps", "pocket-pastimes.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        img = icon(size)
        img.save(path, optimize=True)
        print(os.path.relpath(path, ROOT), img.size, img.mode)
    path = os.path.join(ICONS, "scalable", "apps", "pocket-pastimes.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(icon_svg())
    print(os.path.relpath(path, ROOT), "scalable")
    save(icon(WINDOW_ICON_SIZE), "icon.png")


def save(img, relative, scale=1):
    """Writes `img` as menu/<relative>, or menu/2x/<relative> when drawn at scale 2.
    A file that already decodes to exactly these pixels is left alone, so that a
    different zlib or Pillow does not churn the committed bytes."""
    path = os.path.join(MENU, *(["%dx" % scale] if scale > 1 else []), relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if not same_pixels(path, img):
        img.save(path, optimize=True)
    print(os.path.relpath(path, ROOT), img.size, img.mode)


def same_pixels(path, img):
    if not os.path.exists(path):
        return False
    with Image.open(path) as old:
        return old.mode == img.mode and old.size == img.size and old.tobytes() == img.tobytes()


# The pictures the menu loads from menu/: (name on the command line, file, painter).
# Each is drawn at 1x and, for high-density screens, at 2x into menu/2x/.
def menu_pictures():
    import previews
    pictures = [
        ("splash1", "splash1.png", background),
        ("title", "title.png", title),
        ("button", "button.png", button),
        ("button", "button_play.png", button_play),
        ("arrow", "arrow.png", arrow),
        ("focus", "focus.png", focus_ring_list),
        ("focus", "focus_share.png", focus_ring_share),
    ]
    for name, fn in previews.SCENES.items():
        pictures.append((name, "previews/%s.png" % name, fn))
    pictures.append(("blurb", "previews/blurb.png", previews.blurb))
    return pictures


SCALES = (1, 2)


def main():
    only = set(sys.argv[1:])

    def want(name, relative):
        return not only or name in only or ("previews" in only and relative.startswith("previews/"))

    for name, relative, paint_picture in menu_pictures():
        if want(name, relative):
            for scale in SCALES:
                with paint.drawing_scale(scale):
                    save(paint_picture(), relative, scale)
    if not only or "icons" in only:
        save_icons()


if __name__ == "__main__":
    main()
