"""Small supersampled painter used by generate.py.

Every shape is drawn as a coverage mask at SS times the final size and composited
with proper alpha; the final downscale by a box filter antialiases every edge.
Coordinates given to the painter are pixels of the 1x picture (floats are fine),
whatever the drawing scale: inside `drawing_scale(2)` the same calls paint the
picture at twice the width and height, still with SS x SS samples per pixel.
"""
import contextlib
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT_PATH = None  # set by generate.py
SCALE = 1  # pixels of the output picture per 1x pixel; set through drawing_scale()


@contextlib.contextmanager
def drawing_scale(scale):
    """Canvases made inside paint their picture at `scale` times the 1x size."""
    global SCALE
    old, SCALE = SCALE, scale
    try:
        yield
    finally:
        SCALE = old


def mix(a, b, t):
    """Linear blend of two colours (tuples of equal length)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(c, f):
    """Darken (f < 1) or lighten towards white (f > 1) a colour."""
    if f <= 1:
        return tuple(int(round(x * f)) for x in c[:3])
    return mix(c[:3], (255, 255, 255), min(1.0, f - 1))


def rot(points, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


def star_points(cx, cy, r_out, r_in, n=5, start=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=48):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * size / 32, cy + y * size / 32))
    return pts


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.scale = SCALE
        # supersampled pixels per 1x pixel: the factor from painter coordinates to self.img
        self.ss = SS * SCALE
        if len(bg) == 3:
            bg = tuple(bg) + (255,)
        self.img = Image.new("RGBA", (w * self.ss, h * self.ss), bg)
        self.clip = None
        self._ys, self._xs = None, None

    # ----- masks -------------------------------------------------------
    def mask(self):
        return Image.new("L", self.img.size, 0)

    def _s(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def poly_mask(self, pts, m=None):
        m = m or self.mask()
        ImageDraw.Draw(m).polygon(self._s(pts), fill=255)
        return m

    def ellipse_mask(self, cx, cy, rx, ry, m=None):
        m = m or self.mask()
        k = self.ss
        ImageDraw.Draw(m).ellipse([(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k], fill=255)
        return m

    def rrect_mask(self, x0, y0, x1, y1, r, m=None):
        m = m or self.mask()
        k = self.ss
        ImageDraw.Draw(m).rounded_rectangle([x0 * k, y0 * k, x1 * k - 1, y1 * k - 1], radius=r * k, fill=255)
        return m

    def line_mask(self, pts, width, m=None, caps=True):
        m = m or self.mask()
        d = ImageDraw.Draw(m)
        k = self.ss
        d.line(self._s(pts), fill=255, width=max(1, int(round(width * k))), joint="curve")
        if caps:
            r = width / 2
            for x, y in (pts[0], pts[-1]):
                d.ellipse([(x - r) * k, (y - r) * k, (x + r) * k, (y + r) * k], fill=255)
        return m

    def text_mask(self, s, x, y, size, anchor="mm", stroke=0, m=None):
        m = m or self.mask()
        font = ImageFont.truetype(FONT_PATH, int(round(size * self.ss)))
        ImageDraw.Draw(m).text((x * self.ss, y * self.ss), s, font=font, fill=255, anchor=anchor,
                               stroke_width=int(round(stroke * self.ss)), stroke_fill=255)
        return m

    # ----- fills -------------------------------------------------------
    def _grid(self):
        if self._xs is None:
            self._ys, self._xs = np.mgrid[0:self.img.size[1], 0:self.img.size[0]].astype(np.float32)
            self._xs = (self._xs + 0.5) / self.ss
            self._ys = (self._ys + 0.5) / self.ss
        return self._xs, self._ys

    def _ramp(self, t, stops):
        t = np.clip(t, 0, 1)
        pos = np.array([p for p, _ in stops], np.float32)
        cols = np.array([list(c) + ([255] if len(c) == 3 else []) for _, c in stops], np.float32)
        out = np.empty(t.shape + (4,), np.float32)
        for k in range(4):
            out[..., k] = np.interp(t, pos, cols[:, k])
        return Image.fromarray(out.round().astype(np.uint8), "RGBA")

    def linear(self, x0, y0, x1, y1, stops):
        """Gradient fill along the segment (x0, y0) -> (x1, y1)."""
        xs, ys = self._grid()
        dx, dy = x1 - x0, y1 - y0
        t = ((xs - x0) * dx + (ys - y0) * dy) / (dx * dx + dy * dy)
        return ("image", self._ramp(t, stops))

    def radial(self, cx, cy, r, stops, sy=1.0):
        xs, ys = self._grid()
        t = np.sqrt((xs - cx) ** 2 + ((ys - cy) / sy) ** 2) / r
        return ("image", self._ramp(t, stops))

    def paint(self, m, fill, alpha=1.0, blur=0):
        """Composite `fill` (colour or gradient) through coverage mask `m`."""
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur * self.ss))
        if self.clip is not None:
            m = ImageChops.multiply(m, self.clip)
        box = m.getbbox()
        if not box:
            return
        mc = m.crop(box)
        if isinstance(fill, tuple) and len(fill) == 2 and fill[0] == "image":
            layer = fill[1].crop(box)
        else:
            c = tuple(fill) + ((255,) if len(fill) == 3 else ())
            layer = Image.new("RGBA", mc.size, c)
        a = np.asarray(layer.getchannel("A"), np.float32) * np.asarray(mc, np.float32) / 255.0 * alpha
        layer.putalpha(Image.fromarray(a.round().astype(np.uint8), "L"))
        base = self.img.crop(box)
        self.img.paste(Image.alpha_composite(base, layer), box[:2])

    # ----- shapes ------------------------------------------------------
    def poly(self, pts, fill, alpha=1.0, blur=0):
        self.paint(self.poly_mask(pts), fill, alpha, blur)

    def ellipse(self, cx, cy, rx, ry, fill, alpha=1.0, blur=0):
        self.paint(self.ellipse_mask(cx, cy, rx, ry), fill, alpha, blur)

    def circle(self, cx, cy, r, fill, alpha=1.0, blur=0):
        self.ellipse(cx, cy, r, r, fill, alpha, blur)

    def rect(self, x0, y0, x1, y1, fill, alpha=1.0, blur=0):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, alpha, blur)

    def rrect(self, x0, y0, x1, y1, r, fill, alpha=1.0, blur=0):
        self.paint(self.rrect_mask(x0, y0, x1, y1, r), fill, alpha, blur)

    def line(self, pts, width, fill, alpha=1.0, caps=True, blur=0):
        self.paint(self.line_mask(pts, width, caps=caps), fill, alpha, blur)

    def text(self, s, x, y, size, fill, anchor="mm", stroke=0, alpha=1.0, blur=0):
        self.paint(self.text_mask(s, x, y, size, anchor, stroke), fill, alpha, blur)

    def soft_light(self, cx, cy, r, colour, alpha=0.6):
        m = self.ellipse_mask(cx, cy, r, r)
        self.paint(m, self.radial(cx, cy, r, [(0, tuple(colour) + (255,)), (1, tuple(colour) + (0,))]), alpha)

    # ----- clip --------------------------------------------------------
    def set_clip(self, m):
        self.clip = m

    # ----- output ------------------------------------------------------
    def result(self, mode="RGBA"):
        out = self.img.resize((self.w * self.scale, self.h * self.scale), Image.BOX)
        if mode == "RGB":
            return out.convert("RGB")
        return bleed(out, 6 * self.scale)


def bleed(img, rounds=6):
    """Give fully transparent pixels the colour of their nearest visible
    neighbours, so a renderer that filters without premultiplying shows no dark fringe."""
    a = np.asarray(img, np.float32)
    rgb, al = a[..., :3], a[..., 3:] / 255.0
    known = (al > 0).astype(np.float32)
    acc = rgb * known
    w = known.copy()
    filled = acc.copy()
    have = w.copy()
    for _ in range(rounds):
        pad_a = np.pad(filled, ((1, 1), (1, 1), (0, 0)), mode="edge")
        pad_w = np.pad(have, ((1, 1), (1, 1), (0, 0)), mode="edge")
        s_a = sum(pad_a[1 + dy:pad_a.shape[0] - 1 + dy, 1 + dx:pad_a.shape[1] - 1 + dx]
                  for dy in (-1, 0, 1) for dx in (-1, 0, 1))
        s_w = sum(pad_w[1 + dy:pad_w.shape[0] - 1 + dy, 1 + dx:pad_w.shape[1] - 1 + dx]
                  for dy in (-1, 0, 1) for dx in (-1, 0, 1))
        new = (have == 0) & (s_w > 0)
        avg = s_a / np.maximum(s_w, 1e-6)
        filled = np.where(new, avg, filled)
        have = np.where(new, 1.0, have)
    out = a.copy()
    empty = al[..., 0] == 0
    out[..., :3][empty] = np.where(have[empty] > 0, filled[empty], 0)
    return Image.fromarray(out.round().clip(0, 255).astype(np.uint8), "RGBA")
