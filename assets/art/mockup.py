#!/usr/bin/python3
"""Composites an approximate menu screen from the generated art, placed where the
menu draws it, so the art can be judged without building the program.

Usage: /usr/bin/python3 assets/art/mockup.py [outdir] [2]   -> mockup-idle.png, mockup-selected.png,
mockup-hover.png in outdir (default /tmp); with 2, the screens at 2x (1600 x 1200) from the
pictures in menu/2x/ and the font at twice the size, as a high-density screen shows them. Text placement follows the menu's centring
(line height and ascender of the face); it is close, not pixel exact.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
MENU = os.path.normpath(os.path.join(HERE, "..", "menu"))
FONT = os.path.join(MENU, "trebucbd.ttf")

GAMES = [
    ("Viking Pogo Derby", "viking", "Axe-waving havoc on POGO STICKS!", ""),
    ("Kerb Rocket", "rocket", "Be a fearless  SCOOTER REBEL", "towed by a roaring  TRACTOR!"),
    ("Great Coupon Caper", "coupon", "Be a  DISCOUNT DETECTIVE  in a shady mall!", ""),
    ("Endless Siege Squad", "siege_squad", "You're the  LAST DEFENDER", "facing wave after wave of robots!"),
    ("Lunar Lockout", "lockout", "Track down and vaporise", "mutants in their  MURKY, MOSSY CAVES!"),
    ("Overnight Movie Mogul", "movie_mogul", "Shoot a blockbuster film and", "become a  FAMOUS FILM DIRECTOR!"),
    ("Penny Plans a Party", "penny", "Help Penny choose the  RIGHT PLAYLIST", "for her party with Oscar!"),
    ("Seven Seas Solitaire", "solitaire", "A risky game on a  FLOATING ISLAND.", ""),
    ("Harbour Pilot", "harbour", "Guide  CARGO SHIPS  through ", "a crowded coastal port!"),
    ("Disco Comets", "disco_comets", "Colourful demo with  SYNTH MUSIC.", ""),
]
SMALL_PRINT = "Ten little games. One big festival."


def load(*parts, scale=1):
    path = os.path.join(MENU, *(["2x"] if scale == 2 else []), *parts)
    if not os.path.exists(path):
        return Image.new("RGBA", (1, 1), (0, 0, 0, 0))
    return Image.open(path).convert("RGBA")


def tint(img, col):
    r, g, b, a = img.split()
    r = r.point(lambda v: v * col[0] // 255)
    g = g.point(lambda v: v * col[1] // 255)
    b = b.point(lambda v: v * col[2] // 255)
    return Image.merge("RGBA", (r, g, b, a))


class Screen:
    """An 800 x 600 screen in menu coordinates, drawn at `scale` screen pixels per unit."""

    def __init__(self, scale=1):
        self.scale = scale
        self.img = Image.new("RGBA", (800 * scale, 600 * scale), (0, 0, 0, 255))
        self.fonts = {s: ImageFont.truetype(FONT, s * scale) for s in (14, 18, 24)}

    def load(self, *parts):
        return load(*parts, scale=self.scale)

    def image(self, pic, x, y, sx=1.0, sy=1.0, col=(255, 255, 255), centred=True):
        if (sx, sy) != (1.0, 1.0):
            pic = pic.resize((max(1, round(pic.width * sx)), max(1, round(pic.height * sy))), Image.BILINEAR)
        if col != (255, 255, 255):
            pic = tint(pic, col)
        x, y = x * self.scale, y * self.scale
        if centred:
            x, y = math.floor(x - pic.width / 2), math.floor(y - pic.height / 2)
        self.img.alpha_composite(pic, (int(x), int(y)))

    def rect(self, x, y, w, h, col, alpha=255):
        x, y, w, h = (v * self.scale for v in (x, y, w, h))
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).rectangle([math.floor(x - w / 2), math.floor(y - h / 2),
                                         math.floor(x - w / 2) + w - 1, math.floor(y - h / 2) + h - 1],
                                        fill=col + (alpha,))
        self.img.alpha_composite(layer)

    def text(self, s, x, y, size, col):
        f = self.fonts[size]
        x, y = x * self.scale, y * self.scale
        asc, desc = f.getmetrics()
        left = math.floor(x - f.getlength(s) / 2)
        top = math.floor(y - (asc + desc) / 2)
        ImageDraw.Draw(self.img).text((left, top + asc), s, font=f, fill=col + (255,), anchor="ls")


def frame(selected=None, hover=None, scale=1):
    s = Screen(scale)
    load = s.load
    s.image(load("splash1.png"), 0, 0, centred=False)
    s.image(load("title.png"), 240, 88)
    for i in range(1, 5):
        s.rect(240 - i, 228 + i, 296, 176, (0, 0, 0), 38)
    s.rect(240, 228, 296, 176, (45, 119, 61))
    button = load("button.png")
    if selected is None:
        s.image(load("previews", "blurb.png"), 240, 228)
        s.text("Select a Game", 230, 384, 24, (40, 90, 50))
        s.text("Select a Game", 232, 382, 24, (255, 255, 255))
        s.image(load("arrow.png"), 322, 374, centred=False)
        s.image(button, 240, 468, 0.75, 0.75, (216, 216, 216) if hover == "share" else (255, 255, 255))
        s.text("Share on Twitter", 240, 467, 14, (255, 255, 255))
        s.text(SMALL_PRINT, 240, 508, 14, (35, 100, 40))
    else:
        label, folder, b1, b2 = GAMES[selected]
        s.image(load("previews", folder + ".png"), 240, 228)
        s.text(label, 238, 350, 24, (40, 90, 50))
        s.text(label, 240, 348, 24, (255, 255, 255))
        s.text(b1, 240, 388, 14, (255, 255, 255))
        s.text(b2, 240, 408, 14, (255, 255, 255))
        s.text("Press 'H' to view the Help file.", 240, 448, 14, (35, 100, 40))
        s.image(load("button_play.png"), 240, 508, col=(240, 240, 96) if hover == "play" else (225, 225, 30))
        s.text("Launch Game!", 239, 509, 18, (240, 240, 90))
        s.text("Launch Game!", 240, 508, 18, (80, 80, 24))
    for num, (label, *_rest) in enumerate(GAMES):
        col = (216, 216, 216) if hover == num else (255, 255, 255)
        s.image(button, 590, 68 + num * 50, 1.0, 1.14, col)
        s.text(label, 590, 68 + num * 50, 18, (255, 255, 255))
    return s.img.convert("RGB")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp"
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    frame(scale=scale).save(os.path.join(out, "mockup-idle.png"))
    frame(selected=0, hover=3, scale=scale).save(os.path.join(out, "mockup-selected.png"))
    frame(selected=6, hover="play", scale=scale).save(os.path.join(out, "mockup-hover.png"))
    sheet = Image.new("RGB", (3 * 290 + 10, 4 * 170 + 10), (45, 119, 61))
    names = ["blurb"] + [g[1] for g in GAMES]
    for i, n in enumerate(names):
        p = load("previews", n + ".png")
        sheet.paste(p.convert("RGB"), (10 + (i % 3) * 290, 10 + (i // 3) * 170))
    sheet.save(os.path.join(out, "mockup-previews.png"))


if __name__ == "__main__":
    main()
