"""The ten game previews and the idle blurb picture, 280 x 160 each.

Same flat style throughout: a sky or wall, a horizon, one hero object, two or three
shades per colour and a dark outline only where shapes would otherwise merge.
"""
import math
import random

from PIL import Image, ImageChops

from paint import Canvas, heart_points, mix, rot, shade, star_points

W, H = 280, 160
INK = (44, 30, 48)
WHITE = (255, 255, 255)
CREAM = (255, 244, 220)
CHERRY = (206, 44, 70)
YELLOW = (250, 210, 60)
ORANGE = (246, 140, 52)
TEAL = (32, 150, 160)
LEAF = (86, 164, 80)
SKIN = (250, 206, 164)


def sky(c, top, bottom, y1=H):
    c.rect(0, 0, W, H, c.linear(0, 0, 0, y1, [(0, top), (1, bottom)]))


def cloud(c, x, y, s, col=WHITE, alpha=1.0):
    m = c.mask()
    for dx, dy, r in ((0, 0, 9), (10, -5, 11), (22, 0, 9), (11, 3, 9)):
        c.ellipse_mask(x + dx * s, y + dy * s, r * s * 1.15, r * s, m)
    c.paint(m, col, alpha)


def hills(c, base, amp, col, phase=0.0, period=60.0):
    pts = [(0, H)]
    for i in range(57):
        x = i * 5
        pts.append((x, base - amp * (0.6 + 0.4 * math.sin(x / period + phase)) * (0.7 + 0.3 * math.sin(x / 23 + phase * 2))))
    pts.append((W, H))
    c.poly(pts, col)


def stars(c, rng, n, ymax, col=(255, 250, 230)):
    for _ in range(n):
        x, y = rng.uniform(0, W), rng.uniform(0, ymax)
        c.circle(x, y, rng.choice([0.5, 0.7, 0.9, 1.2]), col, rng.uniform(0.5, 1.0))


def finish(c):
    return c.result("RGB")


# ---------------------------------------------------------------------------
def viking():
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (110, 190, 240), (206, 238, 250), 120)
    cloud(c, 20, 26, 1.0)
    cloud(c, 200, 18, 0.8)
    hills(c, 104, 22, (128, 190, 110), 0.5)
    # derby arena: a wooden fence and a sandy ring
    c.rect(0, 112, W, H, (226, 196, 132))
    c.ellipse(140, 146, 150, 18, (236, 210, 150))
    c.rect(0, 100, W, 104, (150, 96, 56))
    c.rect(0, 108, W, 111, (150, 96, 56))
    for x in range(4, W, 22):
        c.rect(x, 96, x + 5, 114, (176, 116, 66))
        c.rect(x, 96, x + 5, 98, (200, 140, 84))
    flag_cols = [CHERRY, YELLOW, TEAL, CREAM]
    string = [(0, 12), (70, 22), (140, 10), (210, 22), (280, 10)]
    c.line(string, 0.8, INK)
    for i, x in enumerate(range(8, 280, 16)):
        k = min(x // 70, 3)
        (xa, ya), (xb, yb) = string[k], string[k + 1]
        y = ya + (yb - ya) * (x - xa) / (xb - xa)
        c.poly([(x - 4, y), (x + 4, y + 0.5), (x, y + 9)], flag_cols[i % 4])
    # shadow on the ground, far below: the Viking is in mid-bounce
    c.ellipse(146, 148, 24, 4.5, (160, 126, 80), 0.55)
    # bounce trail
    for k, (x, y) in enumerate([(40, 142), (60, 104), (80, 84), (100, 92), (116, 118)]):
        c.circle(x, y, 2.2 - k * 0.15 + 0.6, WHITE, 0.8)
    c.ellipse(36, 144, 10, 4, (240, 224, 190), 0.9)
    c.ellipse(28, 141, 6, 4, (240, 224, 190), 0.9)
    # the pogo stick, tilted forward
    tip, top = (150, 138), (138, 60)
    c.line([tip, (147, 120)], 4, (70, 70, 80))
    for k in range(7):
        t0, t1 = k / 7, (k + 1) / 7
        a = (147 - 3 * t0 + (5 if k % 2 else -5), 120 - 16 * t0)
        b = (147 - 3 * t1 + (-5 if k % 2 else 5), 120 - 16 * t1)
        c.line([a, b], 2.2, (190, 196, 206))
    c.line([(144, 104), top], 4.5, CHERRY)
    c.line([(132, 104), (156, 106)], 4, (60, 60, 70))  # foot pegs
    c.line([(126, 62), (150, 58)], 4, (60, 60, 70))  # handlebar
    # legs and boots
    c.line([(134, 88), (134, 101)], 7, (120, 80, 50))
    c.line([(150, 88), (152, 101)], 7, (120, 80, 50))
    c.ellipse(133, 104, 7, 4, (80, 50, 36))
    c.ellipse(154, 104, 7, 4, (80, 50, 36))
    # body: tunic with belt
    c.rrect(124, 58, 162, 92, 12, (60, 120, 200))
    c.rect(124, 80, 162, 85, (110, 70, 40))
    c.rrect(139, 79, 147, 86, 1.5, YELLOW)
    # arms: one on the bar, one waving an axe
    c.line([(128, 66), (128, 62)], 6, SKIN)
    c.line([(158, 64), (172, 44), (176, 32)], 6, (60, 120, 200))
    c.circle(176, 31, 4, SKIN)
    axe_h = [(166, 42), (188, 18)]
    c.line(axe_h, 3, (140, 90, 50))
    c.poly(rot([(181, 10), (194, 6), (199, 20), (190, 26)], 188, 18, 10), (200, 208, 218))
    c.poly(rot([(194, 6), (199, 20), (196, 21), (191, 8)], 188, 18, 10), (150, 160, 176))
    for x, y in ((200, 4), (204, 14), (198, 30)):
        c.line([(x, y), (x + 6, y - 2)], 1.5, WHITE, 0.9)
    # head, beard, helmet with horns
    c.circle(143, 40, 13, SKIN)
    c.poly([(128, 40), (158, 40), (156, 60), (143, 70), (130, 60)], (232, 120, 40))
    c.poly([(134, 48), (152, 48), (143, 66)], (214, 96, 30))
    c.ellipse(143, 44, 6, 2.5, SKIN)
    c.circle(138, 39, 1.8, INK)
    c.circle(149, 39, 1.8, INK)
    c.paint(ImageChops.subtract(c.ellipse_mask(143, 34, 16, 14), c.poly_mask([(120, 35), (170, 35), (170, 60), (120, 60)])),
            (170, 180, 196))
    c.ellipse(138, 26, 5, 3, (220, 226, 236), 0.8)
    c.rect(126, 32, 160, 36.5, (130, 140, 156))
    for x in (132, 143, 154):
        c.circle(x, 34.2, 1.3, YELLOW)
    c.poly([(128, 30), (120, 24), (114, 12), (118, 10), (124, 20), (132, 25)], CREAM)
    c.poly([(158, 30), (166, 24), (172, 12), (168, 10), (162, 20), (154, 25)], CREAM)
    c.poly([(114, 12), (118, 10), (119, 14), (116, 15)], (220, 200, 160))
    c.poly([(172, 12), (168, 10), (167, 14), (170, 15)], (220, 200, 160))
    return finish(c)


# ---------------------------------------------------------------------------
def rocket():
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (120, 200, 245), (230, 244, 250), 110)
    c.circle(236, 28, 14, (255, 226, 110))
    c.soft_light(236, 28, 34, (255, 240, 170), 0.5)
    cloud(c, 30, 24, 0.9)
    hills(c, 86, 20, (150, 200, 120), 1.2, 50)
    hills(c, 98, 12, (112, 176, 96), 2.5, 35)
    # road and kerb
    c.rect(0, 106, W, H, (92, 96, 110))
    c.rect(0, 102, W, 108, (210, 210, 214))
    for x in range(0, W, 20):
        c.rect(x, 102, x + 10, 108, CHERRY)
    c.rect(0, 108, W, 110, (70, 72, 84))
    for x in range(-10, W, 40):
        c.rect(x, 133, x + 22, 137, (240, 230, 180))
    # speed lines
    for y, x0, l in ((112, 10, 40), (122, 0, 30), (96, 0, 24), (150, 20, 50)):
        c.line([(x0, y), (x0 + l, y)], 1.6, WHITE, 0.8)
    # tractor, facing right
    tx = 176
    c.rect(tx - 4, 104, tx + 64, 122, (40, 150, 70))
    c.rect(tx + 22, 96, tx + 64, 112, (56, 172, 84))
    c.rect(tx + 22, 96, tx + 64, 99, (90, 200, 110))
    c.rrect(tx - 6, 64, tx + 24, 108, 4, (40, 150, 70))
    c.rrect(tx - 2, 68, tx + 20, 88, 3, (190, 230, 245))
    c.poly([(tx - 2, 68), (tx + 8, 68), (tx - 2, 80)], WHITE, 0.6)
    c.rect(tx - 8, 61, tx + 26, 66, (30, 110, 56))
    c.rect(tx + 46, 78, tx + 50, 97, (70, 70, 80))
    for i, (x, y, r) in enumerate(((tx + 50, 72, 4), (tx + 56, 62, 6), (tx + 64, 50, 8))):
        c.circle(x, y, r, (230, 230, 236), 0.85)
    c.circle(tx + 4, 122, 21, (40, 40, 48))
    c.circle(tx + 4, 122, 10, YELLOW)
    c.circle(tx + 4, 122, 4, (200, 160, 40))
    c.circle(tx + 54, 128, 13, (40, 40, 48))
    c.circle(tx + 54, 128, 6, YELLOW)
    # tow rope
    c.line([(tx - 8, 112), (120, 104), (100, 100)], 1.6, (200, 160, 90))
    # scooter with rider
    sx = 72
    c.circle(sx - 20, 136, 7, (40, 40, 48))
    c.circle(sx - 20, 136, 3, (200, 200, 210))
    c.circle(sx + 24, 136, 7, (40, 40, 48))
    c.circle(sx + 24, 136, 3, (200, 200, 210))
    c.rrect(sx - 26, 126, sx + 22, 132, 3, TEAL)
    c.line([(sx + 24, 134), (sx + 28, 96)], 3.2, (60, 60, 70))
    c.line([(sx + 22, 96), (sx + 34, 96)], 3.2, (60, 60, 70))
    c.line([(sx + 30, 97), (100, 100)], 1.6, (200, 160, 90))
    # rider leaning back, holding on
    c.line([(sx - 10, 126), (sx - 4, 106)], 6, (60, 70, 120))
    c.line([(sx + 4, 126), (sx + 2, 108)], 6, (60, 70, 120))
    c.ellipse(sx - 10, 127, 6, 3, INK)
    c.ellipse(sx + 6, 127, 6, 3, INK)
    c.rrect(sx - 10, 82, sx + 10, 110, 8, ORANGE)
    c.line([(sx + 6, 90), (sx + 24, 96)], 5, ORANGE)
    c.circle(sx + 26, 96, 3, SKIN)
    c.circle(sx - 2, 72, 10, SKIN)
    c.paint(ImageChops.subtract(c.ellipse_mask(sx - 2, 70, 12, 11), c.poly_mask([(sx - 20, 72), (sx + 20, 72), (sx + 20, 90), (sx - 20, 90)])),
            CHERRY)
    c.rect(sx - 14, 70, sx + 10, 73, (150, 24, 50))
    c.line([(sx - 6, 63), (sx + 4, 61)], 2.5, WHITE, 0.8)
    c.circle(sx + 3, 75, 1.5, INK)
    c.line([(sx - 1, 80), (sx + 5, 79)], 1.3, INK)
    # scarf flapping
    c.poly([(sx - 8, 84), (sx - 30, 80), (sx - 36, 86), (sx - 26, 88), (sx - 8, 90)], YELLOW)
    return finish(c)


# ---------------------------------------------------------------------------
def coupon():
    c = Canvas(W, H, (0, 0, 0))
    # mall: back wall with shop fronts, a tiled floor
    c.rect(0, 0, W, H, (250, 232, 210))
    c.rect(0, 0, W, 12, (214, 190, 170))
    for i, (x, col) in enumerate(((4, TEAL), (96, CHERRY), (188, (120, 90, 180)))):
        c.rect(x, 24, x + 88, 104, (236, 216, 196))
        c.rrect(x + 8, 42, x + 80, 100, 2, (190, 226, 240))
        c.poly([(x + 8, 42), (x + 30, 42), (x + 8, 70)], WHITE, 0.5)
        aw = c.poly_mask([(x, 24), (x + 88, 24), (x + 88, 40), (x, 40)])
        c.paint(aw, col)
        c.set_clip(aw)
        for k in range(0, 88, 16):
            c.rect(x + k, 24, x + k + 8, 40, WHITE, 0.85)
        c.set_clip(None)
        for k in range(6):
            c.circle(x + 7.3 + k * 14.7, 40, 7.3, col if k % 2 else shade(col, 0.85))
    c.rect(0, 100, W, H, (222, 214, 206))
    for row in range(4):
        y0, y1 = 100 + row * 15, 115 + row * 15
        for k in range(-4, 20):
            x0 = 140 + (k * 20 - 140) * (1 + row * 0.25)
            x1 = 140 + ((k + 1) * 20 - 140) * (1 + row * 0.25)
            x2 = 140 + ((k + 1) * 20 - 140) * (1 + (row + 1) * 0.25)
            x3 = 140 + (k * 20 - 140) * (1 + (row + 1) * 0.25)
            if (k + row) % 2:
                c.poly([(x0, y0), (x1, y0), (x2, y1), (x3, y1)], (200, 190, 182))
    # floating coupons with dashed edges
    for (x, y, a, col) in ((40, 118, -14, (255, 236, 150)), (236, 122, 12, (190, 235, 200))):
        pts = rot([(x - 22, y - 12), (x + 22, y - 12), (x + 22, y + 12), (x - 22, y + 12)], x, y, a)
        c.poly([(px + 2, py + 3) for px, py in pts], (0, 0, 0), 0.18, blur=1)
        c.poly(pts, col)
        for k in range(8):
            p0 = (pts[0][0] + (pts[1][0] - pts[0][0]) * (k + 0.2) / 8, pts[0][1] + (pts[1][1] - pts[0][1]) * (k + 0.2) / 8)
            p1 = (pts[0][0] + (pts[1][0] - pts[0][0]) * (k + 0.7) / 8, pts[0][1] + (pts[1][1] - pts[0][1]) * (k + 0.7) / 8)
            c.line([(p0[0] + (pts[3][0] - pts[0][0]) * 0.12, p0[1] + (pts[3][1] - pts[0][1]) * 0.12),
                    (p1[0] + (pts[3][0] - pts[0][0]) * 0.12, p1[1] + (pts[3][1] - pts[0][1]) * 0.12)], 0.8, INK, 0.6)
        c.paint(c.text_mask("%", x, y + 1, 14), INK, 0.8)
    # the price tag: the hero
    cx, cy, ang = 154, 82, -10
    tag = rot([(110, 58), (178, 58), (200, 82), (178, 106), (110, 106)], cx, cy, ang)
    c.poly([(x + 3, y + 4) for x, y in tag], (0, 0, 0), 0.22, blur=1.5)
    c.poly(tag, ORANGE)
    c.poly(rot([(114, 62), (176, 62), (195, 82), (176, 102), (114, 102)], cx, cy, ang), (255, 170, 70))
    hx, hy = rot([(186, 82)], cx, cy, ang)[0]
    c.circle(hx, hy, 4, (250, 232, 210))
    c.line([(hx, hy), (hx + 8, hy - 16), (hx + 2, hy - 26), (hx - 6, hy - 20)], 1.4, INK)
    m = c.text_mask("-50%", cx - 8, cy, 24)
    m = m.rotate(-ang, resample=Image.BICUBIC, center=((cx - 8) * c.ss, cy * c.ss))
    c.paint(m, (200, 90, 20), blur=0)
    # the white face, 1.25 px up and to the left of its shadow
    lift = 1.25 * c.ss
    c.paint(m.transform(m.size, Image.AFFINE, (1, 0, lift, 0, 1, lift)), WHITE)
    # the detective's magnifying glass, peering at the tag from the lower left
    gx, gy, r = 96, 104, 22
    c.line([(gx - 16, gy + 16), (gx - 36, gy + 40)], 8, (120, 70, 40))
    c.line([(gx - 16, gy + 16), (gx - 36, gy + 40)], 3, (160, 100, 60))
    c.circle(gx, gy, r + 4, (60, 64, 80))
    c.circle(gx, gy, r, (200, 236, 250), 0.45)
    c.paint(ImageChops.subtract(c.ellipse_mask(gx, gy, r, r), c.ellipse_mask(gx + 3, gy + 3, r, r)), WHITE, 0.7)
    c.paint(c.line_mask([(gx - 12, gy - 7), (gx - 7, gy - 13)], 3), WHITE, 0.8)
    return finish(c)


# ---------------------------------------------------------------------------
def robot(c, x, base, s, rng):
    grey = (150, 160, 176)
    c.ellipse(x, base, 13 * s, 2.5 * s, (0, 0, 0), 0.2)
    c.line([(x - 5 * s, base - 14 * s), (x - 6 * s, base - 2 * s)], 4 * s, shade(grey, 0.7))
    c.line([(x + 5 * s, base - 14 * s), (x + 6 * s, base - 2 * s)], 4 * s, shade(grey, 0.7))
    c.rrect(x - 12 * s, base - 40 * s, x + 12 * s, base - 13 * s, 4 * s, grey)
    c.rrect(x - 12 * s, base - 20 * s, x + 12 * s, base - 13 * s, 3 * s, shade(grey, 0.85))
    c.rrect(x - 6 * s, base - 34 * s, x + 6 * s, base - 24 * s, 2 * s, (90, 100, 120))
    c.circle(x, base - 29 * s, 2.4 * s, rng.choice([(120, 230, 120), YELLOW, (120, 200, 255)]))
    c.line([(x - 12 * s, base - 34 * s), (x - 19 * s, base - 24 * s)], 3.5 * s, shade(grey, 0.8))
    c.line([(x + 12 * s, base - 34 * s), (x + 19 * s, base - 24 * s)], 3.5 * s, shade(grey, 0.8))
    c.rrect(x - 9 * s, base - 55 * s, x + 9 * s, base - 40 * s, 4 * s, shade(grey, 1.12))
    c.rrect(x - 7 * s, base - 51 * s, x + 7 * s, base - 45 * s, 3 * s, (40, 40, 60))
    c.circle(x - 3.5 * s, base - 48 * s, 1.8 * s, (255, 90, 80))
    c.circle(x + 3.5 * s, base - 48 * s, 1.8 * s, (255, 90, 80))
    c.line([(x, base - 55 * s), (x, base - 62 * s)], 1.2 * s, INK)
    c.circle(x, base - 63 * s, 2.2 * s, (255, 90, 80))


def siege_squad():
    rng = random.Random(4)
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (250, 170, 110), (255, 222, 160), 110)
    c.circle(200, 72, 26, (255, 236, 170))
    hills(c, 96, 14, (190, 150, 120), 0.3, 40)
    c.rect(0, 112, W, H, (200, 170, 110))
    c.rect(0, 110, W, 114, (184, 150, 96))
    # robots marching in from the right, the far ones smaller
    for x, s, b in ((262, 0.55, 114), (232, 0.62, 116), (205, 0.72, 120), (174, 0.84, 127), (140, 1.0, 136)):
        robot(c, x, b, s, rng)
    # the wall and the last defender behind it
    hx = 44
    c.rrect(hx - 12, 58, hx + 12, 80, 6, (60, 120, 200))
    c.circle(hx, 52, 10, SKIN)
    c.paint(ImageChops.subtract(c.ellipse_mask(hx, 50, 12, 11), c.poly_mask([(hx - 20, 52), (hx + 20, 52), (hx + 20, 70), (hx - 20, 70)])),
            (70, 130, 70))
    c.rect(hx - 14, 49, hx + 14, 53, (50, 100, 54))
    c.circle(hx + 4, 55, 1.6, INK)
    c.line([(hx + 2, 60), (hx + 7, 59)], 1.2, INK)
    c.line([(hx + 8, 68), (hx + 30, 64)], 5, (60, 60, 74))
    c.rect(hx + 24, 61, hx + 36, 66, (90, 90, 110))
    c.circle(hx + 38, 63.5, 2.5, (140, 230, 255))
    c.soft_light(hx + 40, 63, 8, (160, 240, 255), 0.8)
    for x0 in range(0, 96, 16):
        if (x0 // 16) % 2 == 0:
            c.rect(x0, 66, x0 + 14, 76, (168, 160, 156))
    c.rect(0, 76, 96, 140, (168, 160, 156))
    for row, y in enumerate(range(76, 140, 10)):
        for k in range(-1, 7):
            x = k * 18 + (9 if row % 2 else 0)
            c.rect(x + 1, y + 1, x + 17, y + 9, (150, 142, 138) if (k + row) % 3 else (136, 128, 126))
    c.rect(96, 66, 99, 140, (128, 120, 118))
    c.rect(0, 138, 100, 142, (110, 100, 96))
    # laser bolt
    c.line([(100, 63), (118, 66)], 2.5, (140, 230, 255))
    c.soft_light(112, 65, 9, (140, 230, 255), 0.5)
    return finish(c)


# ---------------------------------------------------------------------------
def lockout():
    rng = random.Random(5)
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (14, 16, 40), (40, 40, 80), 110)
    stars(c, rng, 60, 100)
    # the Earth, low in the black sky
    c.circle(58, 36, 16, (70, 130, 220))
    c.poly([(48, 26), (58, 24), (62, 34), (54, 40), (46, 34)], (90, 180, 100))
    c.poly([(62, 42), (70, 38), (72, 46), (64, 50)], (90, 180, 100))
    c.paint(ImageChops.subtract(c.ellipse_mask(58, 36, 16, 16), c.ellipse_mask(52, 31, 16, 16)), (10, 20, 50), 0.5)
    # moonscape
    hills(c, 98, 12, (120, 122, 136), 0.4, 30)
    # the cave hill
    hill = c.poly_mask([(110, 112), (130, 62), (160, 44), (200, 40), (236, 54), (262, 80), (280, 100), (280, 140), (110, 140)])
    c.paint(hill, (150, 150, 162))
    c.set_clip(hill)
    c.poly([(200, 40), (236, 54), (262, 80), (280, 100), (280, 140), (220, 140)], (126, 126, 140))
    c.set_clip(None)
    mouth = [(158, 118), (160, 92), (172, 74), (192, 68), (210, 76), (220, 94), (222, 118)]
    c.poly([(x, y) for x, y in mouth], (64, 90, 60))
    c.poly([(x * 0.92 + 190 * 0.08, y + 2) for x, y in mouth], (16, 16, 24))
    # moss on the rim
    for x, y in ((160, 94), (166, 80), (178, 71), (194, 68), (208, 74), (218, 88), (222, 104)):
        c.circle(x, y, 4.5, (90, 160, 80))
        c.circle(x - 1, y - 1, 2.4, (130, 196, 100))
    for x, y in ((176, 98), (202, 96)):
        c.soft_light(x, y, 11, (255, 240, 80), 0.7)
        c.ellipse(x, y, 5, 3.6, (255, 240, 90))
        c.ellipse(x + 1, y, 1.4, 2.6, (40, 30, 10))
    # ground and craters
    c.rect(0, 112, W, H, (176, 176, 188))
    c.rect(0, 112, W, 115, (150, 150, 164))
    for x, y, r in ((36, 132, 16), (110, 148, 12), (236, 142, 18), (170, 126, 8)):
        c.ellipse(x, y, r, r * 0.32, (140, 140, 154))
        c.ellipse(x, y + r * 0.06, r * 0.86, r * 0.24, (160, 160, 174))
    # small astronaut with a blaster
    ax, ay = 84, 124
    c.ellipse(ax, ay + 12, 12, 2.5, (0, 0, 0), 0.2)
    c.rrect(ax - 12, ay - 16, ax - 4, ay, 2, (200, 200, 210))
    c.rrect(ax - 8, ay - 20, ax + 8, ay + 2, 6, WHITE)
    c.line([(ax - 4, ay), (ax - 4, ay + 11)], 6, WHITE)
    c.line([(ax + 4, ay), (ax + 5, ay + 11)], 6, WHITE)
    c.line([(ax + 4, ay - 12), (ax + 18, ay - 12)], 5, WHITE)
    c.rect(ax + 14, ay - 16, ax + 26, ay - 11, ORANGE)
    c.circle(ax, ay - 27, 10, WHITE)
    c.ellipse(ax + 3, ay - 27, 7, 5.5, (60, 90, 140))
    c.ellipse(ax + 1, ay - 29, 3, 1.6, (170, 210, 250))
    c.rrect(ax - 6, ay - 12, ax + 6, ay - 6, 1.5, ORANGE)
    return finish(c)


# ---------------------------------------------------------------------------
def movie_mogul():
    rng = random.Random(6)
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (24, 20, 70), (84, 50, 120), 130)
    stars(c, rng, 40, 90)
    c.circle(238, 26, 12, (255, 240, 200))
    c.circle(244, 22, 11, (30, 26, 78))
    # two spotlight beams crossing behind the board
    for bx, tx in ((40, 150), (240, 110)):
        beam = [(bx - 5, 140), (bx + 5, 140), (tx + 26, -4), (tx - 26, -4)]
        c.poly(beam, c.linear(bx, 140, tx, 0, [(0, (255, 246, 200, 190)), (1, (255, 246, 200, 0))]))
    c.rect(0, 126, W, H, (40, 30, 60))
    # red carpet
    c.poly([(110, 160), (170, 160), (150, 126), (130, 126)], CHERRY)
    for bx in (40, 240):
        c.poly([(bx - 10, 140), (bx + 10, 140), (bx + 6, 126), (bx - 6, 126)], (70, 70, 86))
        c.rrect(bx - 10, 116, bx + 10, 132, 3, (110, 110, 126))
        c.ellipse(bx, 118, 9, 4, (255, 250, 220))
    # film reel at the back
    c.circle(206, 82, 26, (60, 60, 74))
    c.circle(206, 82, 22, (90, 90, 106))
    for k in range(6):
        a = 2 * math.pi * k / 6
        c.circle(206 + 12 * math.cos(a), 82 + 12 * math.sin(a), 5, (60, 60, 74))
    c.circle(206, 82, 3.5, (200, 200, 210))
    c.line([(190, 104), (170, 140), (226, 150)], 6, (50, 40, 40))
    # clapperboard: the hero
    bx0, by0, bx1, by1 = 84, 74, 176, 136
    c.rrect(bx0 + 3, by0 + 4, bx1 + 3, by1 + 4, 3, (0, 0, 0), 0.3, blur=1.5)
    c.rrect(bx0, by0, bx1, by1, 3, (36, 36, 44))
    for k, y in enumerate((92, 108, 122)):
        c.line([(bx0 + 8, y), (bx1 - 8, y)], 1.2, (210, 210, 220), 0.8)
    c.text("SCENE 1", bx0 + 10, 86, 9, WHITE, anchor="lm")
    c.text("TAKE 1", bx0 + 10, 101, 9, WHITE, anchor="lm")
    c.text("MOGUL", bx1 - 10, 116, 11, YELLOW, anchor="rm")
    c.rect(bx0, by0 - 10, bx1, by0, (36, 36, 44))
    strip = c.poly_mask([(bx0, by0 - 10), (bx1, by0 - 10), (bx1, by0), (bx0, by0)])
    c.set_clip(strip)
    for x in range(bx0 - 20, bx1 + 10, 20):
        c.poly([(x, by0), (x + 10, by0), (x + 20, by0 - 10), (x + 10, by0 - 10)], WHITE)
    c.set_clip(None)
    top = rot([(bx0, by0 - 22), (bx1, by0 - 22), (bx1, by0 - 12), (bx0, by0 - 12)], bx0, by0 - 12, -16)
    tm = c.poly_mask(top)
    c.paint(tm, (36, 36, 44))
    c.set_clip(tm)
    for x in range(bx0 - 30, bx1 + 20, 20):
        c.poly(rot([(x, by0 - 12), (x + 10, by0 - 12), (x + 20, by0 - 22), (x + 10, by0 - 22)], bx0, by0 - 12, -16), WHITE)
    c.set_clip(None)
    c.circle(bx0 + 2, by0 - 11, 3, (140, 140, 150))
    for sx, sy, r in ((64, 52, 7), (192, 40, 5), (74, 24, 4)):
        c.poly(star_points(sx, sy, r, r * 0.45), YELLOW)
    return finish(c)


# ---------------------------------------------------------------------------
def balloon(c, x, y, r, col, string_to):
    c.line([(x, y + r * 1.2), (x - 3, y + r * 1.2 + 12), string_to], 0.9, (90, 80, 90))
    c.ellipse(x, y, r, r * 1.2, col)
    c.poly([(x - 3, y + r * 1.3), (x + 3, y + r * 1.3), (x, y + r * 1.15)], shade(col, 0.85))
    c.ellipse(x - r * 0.35, y - r * 0.45, r * 0.25, r * 0.38, WHITE, 0.6)


def penny():
    rng = random.Random(8)
    c = Canvas(W, H, (0, 0, 0))
    c.rect(0, 0, W, H, (250, 200, 206))
    for x in range(0, W, 24):
        c.rect(x, 0, x + 12, 112, (246, 188, 196))
    c.rect(0, 112, W, H, (196, 140, 96))
    for y in (124, 140):
        c.line([(0, y), (W, y)], 1, (170, 116, 80), caps=False)
    c.rect(0, 110, W, 114, (236, 236, 240))
    # bunting across the wall
    flag_cols = [CHERRY, YELLOW, TEAL, (120, 90, 180)]
    c.line([(0, 10), (140, 24), (280, 10)], 0.8, INK)
    for i, x in enumerate(range(10, 280, 18)):
        y = 10 + 14 * (1 - abs(x - 140) / 140)
        c.poly([(x - 5, y), (x + 5, y), (x, y + 11)], flag_cols[i % 4])
    # table and record player
    c.rect(70, 110, 210, 118, (150, 96, 60))
    c.rect(80, 118, 88, 152, (130, 82, 50))
    c.rect(192, 118, 200, 152, (130, 82, 50))
    c.rrect(86, 88, 194, 112, 4, (150, 90, 70))
    c.rrect(86, 88, 194, 94, 3, (176, 112, 86))
    c.circle(180, 102, 3, (230, 200, 120))
    c.circle(168, 102, 3, (230, 200, 120))
    c.ellipse(128, 88, 38, 9, (30, 30, 40))
    c.ellipse(128, 88, 32, 7.2, (50, 50, 62), 0.8)
    c.ellipse(128, 88, 24, 5.4, (30, 30, 40))
    c.ellipse(128, 88, 10, 2.6, CHERRY)
    c.ellipse(128, 88, 1.6, 0.6, WHITE)
    c.line([(176, 80), (170, 90), (146, 90)], 2.2, (200, 200, 210))
    c.circle(176, 80, 4, (160, 160, 170))
    # music notes rising from the record
    for x, y, s in ((108, 64, 1.0), (150, 54, 0.8), (128, 40, 1.1)):
        c.ellipse(x, y, 4 * s, 3 * s, (90, 50, 120))
        c.line([(x + 3.5 * s, y), (x + 3.5 * s, y - 14 * s)], 1.6 * s, (90, 50, 120))
        c.poly([(x + 3 * s, y - 14 * s), (x + 10 * s, y - 10 * s), (x + 10 * s, y - 7 * s), (x + 3 * s, y - 10 * s)], (90, 50, 120))
    # balloons on both sides
    balloon(c, 30, 46, 13, CHERRY, (44, 110))
    balloon(c, 54, 34, 12, YELLOW, (44, 110))
    balloon(c, 40, 70, 11, TEAL, (44, 110))
    balloon(c, 236, 40, 13, (120, 90, 180), (236, 110))
    balloon(c, 258, 62, 11, ORANGE, (236, 110))
    balloon(c, 214, 66, 10, CHERRY, (236, 110))
    # confetti
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(20, 150)
        a = rng.uniform(0, 180)
        pts = rot([(x - 2, y - 1), (x + 2, y - 1), (x + 2, y + 1), (x - 2, y + 1)], x, y, a)
        c.poly(pts, rng.choice(flag_cols + [WHITE]), 0.9)
    return finish(c)


# ---------------------------------------------------------------------------
def card(c, cx, cy, ang, rank, suit):
    w, h = 30, 42
    pts = rot([(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)], cx, cy, ang)
    c.poly([(x + 1.5, y + 2) for x, y in pts], (0, 0, 0), 0.25, blur=1)
    m = c.rrect_mask(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 3)
    m = m.rotate(-ang, resample=Image.BICUBIC, center=(cx * c.ss, cy * c.ss))
    c.paint(m, (90, 90, 100))
    m2 = c.rrect_mask(cx - w / 2 + 0.8, cy - h / 2 + 0.8, cx + w / 2 - 0.8, cy + h / 2 - 0.8, 2.4)
    m2 = m2.rotate(-ang, resample=Image.BICUBIC, center=(cx * c.ss, cy * c.ss))
    c.paint(m2, WHITE)
    red = suit in ("heart", "diamond")
    col = (210, 40, 60) if red else (30, 30, 40)
    sm = c.mask()
    if suit == "heart":
        c.poly_mask(heart_points(cx, cy + 2, 16), sm)
    elif suit == "diamond":
        c.poly_mask([(cx, cy - 7), (cx + 6, cy + 2), (cx, cy + 11), (cx - 6, cy + 2)], sm)
    elif suit == "spade":
        c.poly_mask([(x, 2 * cy + 2 - y) for x, y in heart_points(cx, cy, 14)], sm)
        c.poly_mask([(cx, cy + 3), (cx + 3, cy + 9), (cx - 3, cy + 9)], sm)
    else:
        for dx, dy in ((0, -4), (-4, 2), (4, 2)):
            c.ellipse_mask(cx + dx, cy + dy, 3.6, 3.6, sm)
        c.poly_mask([(cx, cy + 2), (cx + 3, cy + 9), (cx - 3, cy + 9)], sm)
    c.text_mask(rank, cx - w / 2 + 5.5, cy - h / 2 + 7.5, 10, m=sm)
    sm = sm.rotate(-ang, resample=Image.BICUBIC, center=(cx * c.ss, cy * c.ss))
    c.paint(sm, col)


def solitaire():
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (110, 196, 244), (214, 240, 250), 70)
    c.circle(44, 28, 14, (255, 230, 110))
    c.soft_light(44, 28, 32, (255, 240, 180), 0.5)
    cloud(c, 180, 18, 0.9)
    c.rect(0, 68, W, H, c.linear(0, 68, 0, 160, [(0, (60, 170, 210)), (1, (30, 110, 170))]))
    for y, a in ((82, 0.4), (100, 0.5), (124, 0.55), (148, 0.6)):
        for x in range(-10, W, 46):
            xo = x + (y * 1.7) % 46
            c.line([(xo, y), (xo + 6, y - 2.5), (xo + 12, y)], 1.4, WHITE, a)
    # the floating island
    c.ellipse(140, 122, 92, 14, (40, 140, 190))
    c.ellipse(140, 116, 84, 14, (244, 222, 160))
    c.ellipse(140, 112, 76, 10, (252, 234, 180))
    c.line([(58, 122), (222, 122)], 1.5, WHITE, 0.7)
    # a palm tree
    trunk = [(206, 112), (206, 90), (202, 66), (196, 46)]
    c.line(trunk, 6, (150, 100, 60))
    for k in range(1, 4):
        x, y = trunk[k]
        c.line([(x - 3.5, y + 1), (x + 3.5, y - 1)], 1.2, (120, 76, 44), 0.8)
    for a, l in ((200, 34), (160, 30), (230, 26), (320, 32), (20, 30), (280, 22)):
        r = math.radians(a)
        ex, ey = 196 + l * math.cos(r), 46 + l * math.sin(r) * 0.6 + l * 0.25
        mx, my = 196 + l * 0.5 * math.cos(r), 46 + l * 0.5 * math.sin(r) * 0.6 - 6
        c.line([(196, 46), (mx, my), (ex, ey)], 6, (60, 150, 70))
        c.line([(196, 46), (mx, my), (ex, ey)], 2, (90, 180, 90))
    c.circle(194, 50, 3, (120, 80, 40))
    c.circle(199, 51, 3, (120, 80, 40))
    # the fan of cards: the hero
    for i, (rank, suit) in enumerate((("A", "spade"), ("7", "heart"), ("K", "club"), ("Q", "diamond"), ("7", "spade"))):
        ang = -28 + i * 14
        px, py = 128, 116
        r = math.radians(ang)
        cx, cy = px + 30 * math.sin(r), py - 30 * math.cos(r)
        card(c, cx, cy, ang, rank, suit)
    # a little flag to say "seven seas"
    c.line([(72, 112), (72, 82)], 1.4, INK)
    c.poly([(72, 82), (92, 87), (72, 92)], CHERRY)
    c.text("7", 80, 87.5, 8, WHITE)
    return finish(c)


# ---------------------------------------------------------------------------
def ship(c, x, y, s, hull, boxes, rng):
    c.poly([(x - 50 * s, y - 12 * s), (x + 56 * s, y - 12 * s), (x + 46 * s, y + 6 * s), (x - 46 * s, y + 6 * s)], hull)
    c.poly([(x - 48 * s, y - 3 * s), (x + 52 * s, y - 3 * s), (x + 46 * s, y + 6 * s), (x - 46 * s, y + 6 * s)], (180, 50, 50))
    c.rect(x - 48 * s, y - 14 * s, x + 54 * s, y - 11 * s, WHITE)
    c.rrect(x - 44 * s, y - 38 * s, x - 28 * s, y - 12 * s, 1.5 * s, WHITE)
    for k in range(3):
        c.rect(x - 42 * s, y - (34 - k * 7) * s, x - 30 * s, y - (31 - k * 7) * s, (80, 130, 180))
    c.rect(x - 40 * s, y - 46 * s, x - 32 * s, y - 38 * s, shade(hull, 0.9))
    c.rect(x - 40 * s, y - 46 * s, x - 32 * s, y - 43 * s, (220, 60, 60))
    for row in range(3):
        for col in range(7):
            if row == 2 and col in (0, 5, 6):
                continue
            bx = x - 24 * s + col * 11 * s
            by = y - 12 * s - (row + 1) * 7 * s
            cc = boxes[rng.randrange(len(boxes))]
            c.rect(bx, by, bx + 10.5 * s, by + 6.5 * s, cc)
            c.rect(bx, by, bx + 10.5 * s, by + 1.4 * s, shade(cc, 1.2))


def harbour():
    rng = random.Random(9)
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (130, 200, 240), (220, 240, 248), 60)
    cloud(c, 90, 14, 0.7)
    # town and cranes on the far shore
    c.rect(0, 52, W, 62, (120, 150, 170))
    for x, h in ((10, 10), (24, 16), (40, 8), (200, 12), (214, 18), (232, 9), (250, 14)):
        c.rect(x, 54 - h, x + 12, 58, (150, 176, 196))
    for x in (120, 150):
        c.rect(x, 24, x + 3, 56, (230, 120, 60))
        c.line([(x - 20, 26), (x + 26, 26)], 2.5, (230, 120, 60), caps=False)
        c.line([(x + 1.5, 18), (x - 18, 26)], 1, (230, 120, 60))
        c.line([(x + 1.5, 18), (x + 24, 26)], 1, (230, 120, 60))
        c.line([(x + 18, 26), (x + 18, 40)], 0.8, INK)
    c.rect(0, 60, W, H, c.linear(0, 60, 0, 160, [(0, (70, 160, 200)), (1, (36, 110, 160))]))
    for y in (70, 86, 104, 128, 150):
        for x in range(-10, W, 38):
            xo = x + (y * 2.3) % 38
            c.line([(xo, y), (xo + 6, y - 2), (xo + 12, y)], 1.2, WHITE, 0.45)
    # a cargo ship heading out between the walls
    boxes = [CHERRY, TEAL, YELLOW, ORANGE, (90, 120, 200), (120, 180, 90)]
    ship(c, 142, 98, 1.0, (50, 64, 100), boxes, rng)
    c.ellipse(142, 106, 60, 4, WHITE, 0.35)
    # a tug
    c.poly([(218, 124), (252, 124), (248, 134), (222, 134)], (220, 70, 50))
    c.rect(226, 114, 240, 124, WHITE)
    c.rect(229, 116, 237, 119, (80, 130, 180))
    c.rect(240, 108, 244, 124, INK)
    c.ellipse(236, 134, 22, 2.5, WHITE, 0.4)
    # the harbour walls in front, with beacons
    for pts in ([(0, 118), (84, 118), (92, 128), (0, 128)], [(196, 146), (W, 146), (W, 160), (188, 160)]):
        c.poly(pts, (160, 150, 140))
        y0, y1 = pts[0][1], pts[2][1]
        c.rect(pts[3][0], y1 - 3, pts[2][0], y1 + 6, (120, 112, 104))
        for x in range(int(pts[0][0]), int(pts[1][0]), 14):
            c.line([(x, y0 + 1), (x, y1 - 1)], 0.8, (130, 120, 112), 0.8, caps=False)
    c.rect(70, 96, 80, 118, WHITE)
    c.rect(70, 102, 80, 107, CHERRY)
    c.rect(70, 112, 80, 116, CHERRY)
    c.rrect(68, 90, 82, 96, 1.5, INK)
    c.soft_light(75, 92, 12, (255, 120, 100), 0.8)
    c.circle(75, 92, 2.5, (255, 110, 90))
    c.rect(206, 126, 214, 146, (60, 160, 80))
    c.soft_light(210, 124, 10, (140, 255, 140), 0.8)
    c.circle(210, 124, 2.5, (170, 255, 170))
    # gulls
    for x, y in ((40, 30), (54, 38), (240, 72)):
        c.line([(x - 5, y - 2), (x, y + 1), (x + 5, y - 2)], 1.2, INK)
    return finish(c)


# ---------------------------------------------------------------------------
def disco_comets():
    rng = random.Random(10)
    c = Canvas(W, H, (0, 0, 0))
    sky(c, (20, 10, 50), (70, 20, 90), 100)
    stars(c, rng, 50, 100)
    # the dance floor in perspective
    floor_top, vx = 100, 140
    c.rect(0, floor_top, W, H, (30, 14, 50))
    cols = [(255, 80, 160), (80, 200, 255), (255, 210, 60), (120, 255, 140), (180, 100, 255)]
    rows = [100, 108, 118, 131, 146, 162]
    for r in range(len(rows) - 1):
        y0, y1 = rows[r], rows[r + 1]
        for k in range(-12, 12):
            f0, f1 = 0.6 + (y0 - 100) / 22, 0.6 + (y1 - 100) / 22
            x0, x1 = vx + k * 20 * f0, vx + (k + 1) * 20 * f0
            x2, x3 = vx + (k + 1) * 20 * f1, vx + k * 20 * f1
            col = cols[(k * 3 + r * 2) % len(cols)]
            lit = (k + r) % 2 == 0
            inset = [(mix((x0, y0), (x2, y1), 0.08)), mix((x1, y0), (x3, y1), 0.08),
                     mix((x2, y1), (x0, y0), 0.08), mix((x3, y1), (x1, y0), 0.08)]
            c.poly(inset, col if lit else shade(col, 0.45))
    c.rect(0, floor_top - 1, W, floor_top + 1, (255, 255, 255), 0.3)
    # mirror ball
    c.line([(140, 0), (140, 12)], 1.2, (200, 200, 210))
    ball = c.ellipse_mask(140, 28, 17, 17)
    c.paint(ball, (170, 176, 196))
    c.set_clip(ball)
    for i in range(-4, 5):
        for j in range(-4, 5):
            x, y = 140 + i * 4.2, 28 + j * 4.2
            c.rect(x - 1.7, y - 1.7, x + 1.7, y + 1.7, rng.choice([(210, 216, 230), (150, 156, 180), (240, 244, 255), (120, 126, 150)]))
    c.circle(134, 22, 7, WHITE, 0.35)
    c.set_clip(None)
    for x, y in ((128, 18), (150, 34)):
        c.poly(star_points(x, y, 5, 1), WHITE)
    # comets: bright heads with long rainbow tails
    for (hx, hy, tx, ty, col) in ((224, 60, 150, 8, (255, 210, 80)), (56, 74, 0, 30, (120, 220, 255)),
                                  (196, 92, 130, 56, (255, 110, 180)), (100, 52, 60, 20, (160, 255, 150))):
        n = 14
        for k in range(n):
            t = k / n
            x = hx + (tx - hx) * t
            y = hy + (ty - hy) * t
            r = 6.5 * (1 - t) + 1
            c.circle(x, y, r, mix(col, WHITE, 0.2 * (1 - t)), 0.55 * (1 - t) + 0.1)
        c.soft_light(hx, hy, 16, col, 0.8)
        c.circle(hx, hy, 5, WHITE)
    for x, y in ((36, 112), (250, 116)):
        c.ellipse(x, y, 3.5, 2.6, (255, 255, 255), 0.85)
        c.line([(x + 3, y), (x + 3, y - 11)], 1.4, WHITE, 0.85)
    return finish(c)


SCENES = {
    "viking": viking,
    "rocket": rocket,
    "coupon": coupon,
    "siege_squad": siege_squad,
    "lockout": lockout,
    "movie_mogul": movie_mogul,
    "penny": penny,
    "solitaire": solitaire,
    "harbour": harbour,
    "disco_comets": disco_comets,
}


# ---------------------------------------------------------------------------
def place_picture(c, pic, cx, cy, w, ang):
    """Paste a small picture as a white-bordered snapshot, rotated by `ang` degrees."""
    h = w * pic.height / pic.width
    b = 2.2
    k = c.ss
    snap = Image.new("RGBA", (int((w + 2 * b) * k), int((h + 2 * b) * k)), WHITE + (255,))
    snap.paste(pic.resize((int(w * k), int(h * k)), Image.LANCZOS), (int(b * k), int(b * k)))
    rotated = snap.rotate(-ang, resample=Image.BICUBIC, expand=True)
    pts = rot([(cx - w / 2 - b, cy - h / 2 - b), (cx + w / 2 + b, cy - h / 2 - b), (cx + w / 2 + b, cy + h / 2 + b),
               (cx - w / 2 - b, cy + h / 2 + b)], cx, cy, ang)
    c.poly([(x + 1.5, y + 2.5) for x, y in pts], (0, 0, 0), 0.35, blur=1.5)
    x0 = int(cx * k - rotated.width / 2)
    y0 = int(cy * k - rotated.height / 2)
    c.img.alpha_composite(rotated, (x0, y0))


def blurb():
    c = Canvas(W, H, (0, 0, 0))
    c.rect(0, 0, W, H, c.linear(0, 0, 0, H, [(0, (60, 44, 116)), (1, (130, 70, 140))]))
    rng = random.Random(11)
    stars(c, rng, 30, 160)
    pics = [fn() for fn in SCENES.values()]
    w = 62
    for i, pic in enumerate(pics):
        row, col = divmod(i, 5)
        cx = 34 + col * 53
        cy = 30 + row * 100
        ang = [-7, 5, -4, 8, -6, 6, -8, 4, -5, 7][i]
        place_picture(c, pic, cx, cy, w, ang)
    # the invitation on a ribbon across the middle
    ry = 80
    c.poly([(4, ry - 16), (276, ry - 16), (266, ry), (276, ry + 16), (4, ry + 16), (14, ry)], (0, 0, 0), 0.3, blur=2)
    c.poly([(2, ry - 18), (278, ry - 18), (268, ry - 1), (278, ry + 16), (2, ry + 16), (12, ry - 1)], CHERRY)
    c.rect(2, ry - 18, 278, ry - 14, (236, 100, 120))
    c.text("10 games!", 140, ry - 2, 26, (90, 14, 36), stroke=0)
    c.text("10 games!", 139, ry - 3.5, 26, YELLOW)
    for sx in (40, 240):
        c.poly(star_points(sx, ry - 1, 9, 4), CREAM)
    return finish(c)
