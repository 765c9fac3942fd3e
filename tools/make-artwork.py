#!/usr/bin/env python3
"""Draws the program's own artwork and writes it under resources/.

  python3 tools/make-artwork.py [--sheet FOLDER]

resources/root/<name>.svg   icon layers (24-unit grid, rounded 1.5-unit
                            strokes) and the three splash/home-page pictures
resources/Images/*.png      tool-tip and database pictures
resources/Markers/*.png     idea status markers (32 x 32)
resources/Cursors/*.bmp     one-bit cursors, 32 x 32 and 16 x 16

Mono icon files paint every themed part in "#800080" and nothing else, so the
mono themes can recolour them. Colour overlays sit in the lower right quarter
on a white halo; they share their base's square.

SVGs are written by this script alone. PNG and BMP files are rendered by a
small Qt helper that the script compiles with g++ (Qt 6 Gui and Svg) into a
temporary folder, so they look as the program's own SVG renderer draws them.
--sheet FOLDER also writes contact sheets of all icons there for review.

The output is committed; run this again only to change the artwork.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# ----------------------------------------------------------------- palette


class Palette:
    def __init__(self, mono):
        self.mono = mono
        if mono:
            m = "#800080"
            self.ink = self.acc = self.ok = self.bad = self.warn = self.hi = m
            self.grey = self.violet = m
            self.paper = self.accl = self.okl = self.hil = self.greyl = self.violetl = "none"
            self.white = "none"
        else:
            self.ink = "#37434f"
            self.acc = "#2b78d0"
            self.accl = "#d8e8fb"
            self.ok = "#2e9a4c"
            self.okl = "#d9f1df"
            self.bad = "#d63b32"
            self.warn = "#ee8a17"
            self.hi = "#f2bf16"
            self.hil = "#fff1c2"
            self.grey = "#8b959e"
            self.greyl = "#e8ecef"
            self.violet = "#7a51c2"
            self.violetl = "#e9e0fa"
            self.paper = "#ffffff"
            self.white = "#ffffff"


COLOUR = Palette(False)
MONO = Palette(True)


def n(v):
    """Shortest text of a coordinate (two decimals at most)."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (n(x), n(y)) for x, y in points)


def attrs(s=None, f=None, w=None, extra=""):
    a = ""
    if f is not None:
        a += ' fill="%s"' % f
    if s is not None:
        a += ' stroke="%s"' % s
    if w is not None:
        a += ' stroke-width="%s"' % n(w)
    return a + extra


def path(d, s=None, f=None, w=None, extra=""):
    return '<path d="%s"%s/>' % (d, attrs(s, f, w, extra))


def line(x1, y1, x2, y2, s, w=None, extra=""):
    return path("M%s %sL%s %s" % (n(x1), n(y1), n(x2), n(y2)), s, None, w, extra)


def poly(points, s=None, f=None, w=None, closed=False, extra=""):
    tag = "polygon" if closed else "polyline"
    return '<%s points="%s"%s/>' % (tag, pts(points), attrs(s, f, w, extra))


def circle(cx, cy, r, s=None, f=None, w=None, extra=""):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (n(cx), n(cy), n(r), attrs(s, f, w, extra))


def ellipse(cx, cy, rx, ry, s=None, f=None, w=None):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (n(cx), n(cy), n(rx), n(ry), attrs(s, f, w))


def rect(x, y, w_, h, s=None, f=None, rx=0, w=None, extra=""):
    r = ' rx="%s"' % n(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        n(x), n(y), n(w_), n(h), r, attrs(s, f, w, extra))


def svg(body, size=24, vw=None, vh=None, width=None, height=None):
    vw = vw or size
    vh = vh or size
    width = width or vw
    height = height or vh
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '<g fill="none" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">%s</g></svg>\n'
            % (n(width), n(height), n(vw), n(vh), "".join(body)))


# ------------------------------------------------------------ stroke font
# Letters on a 4 x 6 cell, drawn as polylines.
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [[(0, 3), (0, 0), (2.8, 0), (3.8, 0.8), (3.8, 2.2), (2.8, 3), (0, 3), (0, 6), (3, 6), (4, 5.1), (4, 3.9), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.4, 6), (4, 4.4), (4, 1.6), (2.4, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.4), (2.4, 3.4)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3.2), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2.6, 4.6), (4, 6.2)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.4), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "1": [[(1, 1.2), (2.4, 0), (2.4, 6)], [(1, 6), (3.8, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2.2), (0, 6), (4, 6)]],
    "3": [[(0, 0), (4, 0), (2, 2.6), (3, 2.6), (4, 3.6), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "a": [[(3.6, 2.4), (3.6, 6)], [(3.6, 3.4), (2.6, 2.4), (1, 2.4), (0, 3.4), (0, 5), (1, 6), (2.6, 6), (3.6, 5)]],
    "b": [[(0, 0), (0, 6)], [(0, 3.4), (1, 2.4), (2.6, 2.4), (3.6, 3.4), (3.6, 5), (2.6, 6), (1, 6), (0, 5)]],
    "c": [[(3.6, 3.2), (2.8, 2.4), (1, 2.4), (0, 3.4), (0, 5), (1, 6), (2.8, 6), (3.6, 5.2)]],
    "i": [[(1, 2.6), (1, 6)], [(1, 0.6), (1, 0.7)]],
    "v": [[(0, 2.4), (1.8, 6), (3.6, 2.4)]],
    ".": [[(0.6, 5.9), (0.6, 6)]],
    "-": [[(0.5, 3), (3.5, 3)]],
    "<": [[(4, 0.5), (0, 3), (4, 5.5)]],
    ">": [[(0, 0.5), (4, 3), (0, 5.5)]],
    "/": [[(3.5, 0), (0.5, 6)]],
    "?": [[(0, 1.2), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.4), (2, 4.2)], [(2, 5.9), (2, 6)]],
    " ": [],
}
ADVANCE = {"i": 2, ".": 1.6, "I": 4}


def text_width(s, h):
    k = h / 6.0
    total = 0.0
    for i, ch in enumerate(s):
        total += ADVANCE.get(ch, 4) * k
        if i + 1 < len(s):
            total += 1.4 * k
    return total


def text(s, x, y, h, col, w=1.2, anchor="left"):
    """Stroke-font text, (x, y) the top left (or top centre) of the line."""
    k = h / 6.0
    if anchor == "middle":
        x -= text_width(s, h) / 2
    out = []
    for ch in s:
        for stroke in GLYPHS[ch]:
            out.append(poly([(x + px * k, y + py * k) for px, py in stroke], col, None, w))
        x += (ADVANCE.get(ch, 4) + 1.4) * k
    return "".join(out)


# ---------------------------------------------------------- primitives
# Each takes the palette first and answers a list of SVG elements.


def doc(c, x=4.5, y=2.5, w=15, h=19, fold=5, fill=None):
    d = "M%s %sH%sL%s %sV%sH%sZ" % (n(x), n(y), n(x + w - fold), n(x + w), n(y + fold), n(y + h), n(x))
    f = "M%s %sV%sH%s" % (n(x + w - fold), n(y), n(y + fold), n(x + w))
    return [path(d, c.ink, fill or c.paper), path(f, c.ink)]


def textlines(c, x, y, widths, gap=3, col=None, w=1.5):
    return [line(x, y + i * gap, x + wd, y + i * gap, col or c.grey, w) for i, wd in enumerate(widths)]


def filebadge(c, label, col):
    """A document with a coloured band naming its file type."""
    out = doc(c, 4.5, 1.5, 15, 20)
    out.append(rect(2.5, 11.5, 19, 8, None, col, 1.5))
    h = 4.6 if len(label) <= 3 else 4
    out.append(text(label, 12, 13.2, h, c.white if not c.mono else c.paper, 1.1, "middle"))
    return out


def folder(c, x=2.5, y=5.5, w=19, h=14):
    d = "M%s %sV%sH%sL%s %sH%sV%sZ" % (n(x), n(y + h), n(y), n(x + 6), n(x + 8), n(y + 2), n(x + w), n(y + h))
    return [path(d, c.ink, c.hil if not c.mono else "none"), line(x, y + 5, x + w, y + 5, c.ink)]


def open_folder(c):
    return [path("M2.5 19.5V5.5H8.5L10.5 7.5H18.5V10.5", c.ink, c.hil),
            path("M2.5 19.5L5.5 10.5H21.5L18.5 19.5Z", c.ink, c.hi if not c.mono else "none")]


def arrow(c, x1, y1, x2, y2, col=None, head=3.5, w=1.8):
    col = col or c.acc
    ang = math.atan2(y2 - y1, x2 - x1)
    a1 = ang + math.radians(140)
    a2 = ang - math.radians(140)
    return [line(x1, y1, x2, y2, col, w),
            poly([(x2 + head * math.cos(a1), y2 + head * math.sin(a1)), (x2, y2),
                  (x2 + head * math.cos(a2), y2 + head * math.sin(a2))], col, None, w)]


def arc(cx, cy, r, a0, a1, col, w=None, large=None):
    """Arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    sweep = 1 if a1 > a0 else 0
    if large is None:
        large = 1 if abs(a1 - a0) > 180 else 0
    return path("M%s %sA%s %s 0 %d %d %s %s" % (n(x0), n(y0), n(r), n(r), large, sweep, n(x1), n(y1)), col, None, w)


def arc_arrow(c, cx, cy, r, a0, a1, col=None, w=1.8, head=3.2):
    col = col or c.acc
    out = [arc(cx, cy, r, a0, a1, col, w)]
    ex, ey = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    tang = math.radians(a1 + (90 if a1 > a0 else -90))
    t1 = tang + math.radians(150)
    t2 = tang - math.radians(150)
    out.append(poly([(ex + head * math.cos(t1), ey + head * math.sin(t1)), (ex, ey),
                     (ex + head * math.cos(t2), ey + head * math.sin(t2))], col, None, w))
    return out


def magnifier(c, cx=10, cy=10, r=6, col=None, lens=None, handle=None):
    col = col or c.ink
    out = [circle(cx, cy, r, col, lens if lens is not None else c.accl)]
    k = r / math.sqrt(2)
    hl = handle if handle is not None else r * 0.95
    out.append(line(cx + k, cy + k, cx + k + hl, cy + k + hl, col, 2.6))
    return out


def pencil(c, x1, y1, x2, y2, wid=3.2):
    """A pencil from its tip (x1, y1) to its end (x2, y2)."""
    L = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / L, (y2 - y1) / L
    px, py = -uy * wid / 2, ux * wid / 2
    tip = 3.2
    bx, by = x1 + ux * tip, y1 + uy * tip
    body = [(bx + px, by + py), (x2 + px, y2 + py), (x2 - px, y2 - py), (bx - px, by - py)]
    out = [poly(body, c.ink, c.hi if not c.mono else "none", None, True),
           poly([(bx + px, by + py), (x1, y1), (bx - px, by - py)], c.ink, c.paper, None, True)]
    ex, ey = x2 - ux * 2.2, y2 - uy * 2.2
    out.append(line(ex + px, ey + py, ex - px, ey - py, c.ink))
    return out


def gear(c, cx, cy, r, teeth=8, col=None, fill=None, hole=True, w=1.5):
    col = col or c.ink
    ptsl = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.74
        ptsl.append((cx + rr * math.cos(a + math.pi / (teeth * 4)), cy + rr * math.sin(a + math.pi / (teeth * 4))))
    out = [poly(ptsl, col, fill if fill is not None else c.greyl, w, True)]
    if hole:
        out.append(circle(cx, cy, r * 0.32, col, c.paper, w))
    return out


def person(c, cx, cy, s=1.0, col=None, fill=None):
    col = col or c.ink
    f = fill if fill is not None else c.accl
    return [circle(cx, cy - 4.2 * s, 3.4 * s, col, f),
            path("M%s %sC%s %s %s %s %s %s" % (n(cx - 6.5 * s), n(cy + 7 * s), n(cx - 6.5 * s), n(cy + 1 * s),
                                              n(cx + 6.5 * s), n(cy + 1 * s), n(cx + 6.5 * s), n(cy + 7 * s)) + "Z",
                 col, f)]


def cloud(c, s=1.0, dx=0, dy=0, col=None, fill=None):
    col = col or c.acc
    f = fill if fill is not None else c.accl

    def P(x, y):
        return "%s %s" % (n(dx + x * s), n(dy + y * s))
    d = ("M" + P(6.5, 18.5) + "A4 4 0 0 1 " + P(5.8, 10.6) + "A5.6 5.6 0 0 1 " + P(16.4, 8.8) +
         "A4.6 4.6 0 0 1 " + P(17.5, 18.5) + "Z")
    d = d.replace("A4 4", "A%s %s" % (n(4 * s), n(4 * s))).replace("A5.6 5.6", "A%s %s" % (n(5.6 * s), n(5.6 * s))) \
        .replace("A4.6 4.6", "A%s %s" % (n(4.6 * s), n(4.6 * s)))
    return [path(d, col, f)]


def floppy(c, x=3.5, y=3.5, s=17, col=None):
    col = col or c.acc
    k = s / 17.0

    def P(a, b):
        return "%s %s" % (n(x + a * k), n(y + b * k))
    body = "M" + P(0, 0) + "H" + n(x + 13 * k) + "L" + P(17, 4) + "V" + n(y + 17 * k) + "H" + n(x) + "Z"
    return [path(body, col, c.accl),
            rect(x + 3.5 * k, y, 8 * k, 5.5 * k, col, c.paper),
            rect(x + 3 * k, y + 10 * k, 11 * k, 7 * k, col, c.paper)]


def node(c, cx, cy, r, col=None, fill=None, w=None):
    return circle(cx, cy, r, col or c.violet, fill if fill is not None else c.violetl, w)


def ideamap(c, cx=12, cy=12, scale=1.0):
    """A central idea with four branches."""
    out = []
    ends = [(-7, -6), (7, -6), (-7, 6), (7, 6)]
    for ex, ey in ends:
        out.append(line(cx, cy, cx + ex * scale, cy + ey * scale, c.grey, 1.5 * min(scale, 1) + 0.2))
    for ex, ey in ends:
        out.append(node(c, cx + ex * scale, cy + ey * scale, 2.3 * scale))
    out.append(ellipse(cx, cy, 4.6 * scale, 3.2 * scale, c.violet, c.violet if not c.mono else "none"))
    return out


def window(c, x=2.5, y=3.5, w=19, h=17, col=None, bar=True):
    col = col or c.ink
    out = [rect(x, y, w, h, col, c.paper, 1.5)]
    if bar:
        out.append(line(x, y + 4, x + w, y + 4, col))
    return out


def table(c, x=3.5, y=4.5, w=17, h=15, rows=3, cols=3):
    out = [rect(x, y, w, h, c.ink, c.paper, 1)]
    out.append(rect(x, y, w, h / rows, c.ink, c.accl, 1))
    for i in range(1, rows):
        out.append(line(x, y + h * i / rows, x + w, y + h * i / rows, c.ink, 1.2))
    for j in range(1, cols):
        out.append(line(x + w * j / cols, y, x + w * j / cols, y + h, c.ink, 1.2))
    return out


def star(cx, cy, r, ri=None, k=5, rot=-90):
    ri = ri or r * 0.45
    out = []
    for i in range(2 * k):
        rr = r if i % 2 == 0 else ri
        a = math.radians(rot + 180.0 * i / k)
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def spark(cx, cy, r):
    """A four-pointed sparkle."""
    q = r * 0.28
    return "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        n(cx), n(cy - r), n(cx + q), n(cy - q), n(cx + r), n(cy),
        n(cx + q), n(cy + q), n(cx), n(cy + r), n(cx - q), n(cy + q), n(cx - r), n(cy),
        n(cx - q), n(cy - q), n(cx), n(cy - r))


def padlock(c, opened=False, col=None, body=None):
    col = col or c.ink
    out = [rect(5.5, 10.5, 13, 10, col, body if body is not None else c.hi, 1.5)]
    if opened:
        out.append(path("M8.5 10.5V7A3.5 3.5 0 0 1 15.5 7V7.5", col))
    else:
        out.append(path("M8.5 10.5V7A3.5 3.5 0 0 1 15.5 7V10.5", col))
    out.append(line(12, 14.5, 12, 16.5, col, 2))
    return out


def clock(c, cx, cy, r, col=None, fill=None, hands=((0, -0.6), (0.45, 0.25))):
    col = col or c.ink
    out = [circle(cx, cy, r, col, fill if fill is not None else c.paper)]
    out.append(poly([(cx + hands[0][0] * r, cy + hands[0][1] * r), (cx, cy), (cx + hands[1][0] * r, cy + hands[1][1] * r)], col))
    return out


def speaker(c, col=None):
    col = col or c.ink
    return [path("M3.5 9.5H7L12 5.5V18.5L7 14.5H3.5Z", col, c.greyl)]


def clipboard(c):
    return [rect(4.5, 4.5, 15, 17, c.ink, c.hil if not c.mono else "none", 2),
            rect(8.5, 2.5, 7, 4, c.ink, c.grey if not c.mono else "none", 1)]


def checkmark(x, y, s, col, w=2):
    return poly([(x, y), (x + 2.2 * s, y + 2.2 * s), (x + 6 * s, y - 2.6 * s)], col, None, w)


def xmark(cx, cy, r, col, w=2):
    return path("M%s %sL%s %sM%s %sL%s %s" % (n(cx - r), n(cy - r), n(cx + r), n(cy + r),
                                              n(cx + r), n(cy - r), n(cx - r), n(cy + r)), col, None, w)


def plus(cx, cy, r, col, w=2):
    return path("M%s %sH%sM%s %sV%s" % (n(cx - r), n(cy), n(cx + r), n(cx), n(cy - r), n(cy + r)), col, None, w)


def eye(c, cx=12, cy=12, s=1.0, col=None):
    col = col or c.ink
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (n(cx - 9 * s), n(cy), n(cx), n(cy - 9 * s), n(cx + 9 * s), n(cy),
                                            n(cx), n(cy + 9 * s), n(cx - 9 * s), n(cy))
    return [path(d, col, c.paper), circle(cx, cy, 2.8 * s, col, c.acc if not c.mono else col)]


def house(c, col=None, fill=None):
    col = col or c.ink
    return [path("M3 11.5L12 3.5L21 11.5", col, None, 1.8),
            path("M5.5 10V20.5H18.5V10", col, fill if fill is not None else c.accl),
            rect(10, 14.5, 4, 6, col, c.paper, 0.5)]


def trash(c, col=None):
    col = col or c.ink
    return [path("M6 7.5L7.2 20.5H16.8L18 7.5", col, c.greyl),
            line(4, 7, 20, 7, col), path("M9.5 7V4.5H14.5V7", col),
            line(10, 10.5, 10.3, 17.5, col, 1.2), line(14, 10.5, 13.7, 17.5, col, 1.2)]


def book(c, x=5, col=None, fill=None):
    col = col or c.ink
    return [path("M%s 20.5V4.5A1.5 1.5 0 0 1 %s 3H19.5V18.5H%sA1.5 1.5 0 0 0 %s 20.5H19.5" % (
        n(x), n(x + 1.5), n(x + 1.5), n(x)), col, fill if fill is not None else c.accl),
        line(x + 1.5, 18.5, x + 1.5, 3, col, 1)]


def chain(c, col=None):
    col = col or c.acc
    return [path("M10.6 13.4a3.6 3.6 0 0 0 5.1 0l3.4-3.4a3.6 3.6 0 0 0-5.1-5.1l-1.7 1.7", col, None, 2),
            path("M13.4 10.6a3.6 3.6 0 0 0-5.1 0l-3.4 3.4a3.6 3.6 0 0 0 5.1 5.1l1.7-1.7", col, None, 2)]


def link_badge(c):
    """A small chain in the lower right quarter, on a white halo."""
    return halo(c, 7) + [
        path("M16.6 18.4a2 2 0 0 0 2.8 0l1.9-1.9a2 2 0 0 0-2.8-2.8l-0.9 0.9", c.acc, None, 1.6),
        path("M18.4 16.6a2 2 0 0 0-2.8 0l-1.9 1.9a2 2 0 0 0 2.8 2.8l0.9-0.9", c.acc, None, 1.6)]


def envelope(c, x=2.5, y=4.5, w=17, h=12):
    return [rect(x, y, w, h, c.ink, c.paper, 1),
            poly([(x, y), (x + w / 2, y + h * 0.55), (x + w, y)], c.ink, None)]


def triangle_warn(c, cx=12, top=3, size=18, col=None, fill=None):
    col = col or c.ink
    h = size * 0.87
    out = [poly([(cx, top), (cx + size / 2, top + h), (cx - size / 2, top + h)], col,
                fill if fill is not None else c.hi, None, True)]
    out.append(line(cx, top + h * 0.35, cx, top + h * 0.65, col, 2))
    out.append(line(cx, top + h * 0.83, cx, top + h * 0.84, col, 2.2))
    return out


def globe(c, cx=12, cy=12, r=8, col=None):
    col = col or c.acc
    return [circle(cx, cy, r, col, c.accl), ellipse(cx, cy, r * 0.42, r, col),
            line(cx - r, cy, cx + r, cy, col, 1.2),
            path("M%s %sQ%s %s %s %s" % (n(cx - r * 0.85), n(cy - r * 0.45), n(cx), n(cy - r * 0.2),
                                          n(cx + r * 0.85), n(cy - r * 0.45)), col, None, 1.2),
            path("M%s %sQ%s %s %s %s" % (n(cx - r * 0.85), n(cy + r * 0.45), n(cx), n(cy + r * 0.2),
                                          n(cx + r * 0.85), n(cy + r * 0.45)), col, None, 1.2)]


def picture_frame(c, x=2.5, y=4.5, w=19, h=15):
    out = [rect(x, y, w, h, c.ink, c.accl, 1.5)]
    out.append(path("M%s %sL%s %sL%s %sL%s %sL%s %s" % (
        n(x + 0.5), n(y + h - 1), n(x + w * 0.35), n(y + h * 0.45), n(x + w * 0.58), n(y + h * 0.75),
        n(x + w * 0.72), n(y + h * 0.6), n(x + w - 0.5), n(y + h - 1)), c.ok, c.okl if not c.mono else "none"))
    out.append(circle(x + w * 0.75, y + h * 0.3, min(w, h) * 0.11, c.warn, c.hi if not c.mono else "none", 1.2))
    return out


def printer(c):
    return [rect(6.5, 2.5, 11, 6, c.ink, c.paper, 0.5),
            rect(2.5, 8.5, 19, 9, c.ink, c.greyl, 2),
            rect(6.5, 13.5, 11, 8, c.ink, c.paper, 0.5),
            line(8.5, 16.5, 15.5, 16.5, c.grey, 1.2), line(8.5, 19, 13.5, 19, c.grey, 1.2),
            circle(18, 11.5, 0.6, None, c.ok)]


def camera(c, col=None):
    col = col or c.ink
    return [path("M2.5 8.5A1.5 1.5 0 0 1 4 7H7.5L9 4.5H15L16.5 7H20A1.5 1.5 0 0 1 21.5 8.5V18A1.5 1.5 0 0 1 20 19.5H4A1.5 1.5 0 0 1 2.5 18Z",
                 col, c.greyl), circle(12, 13, 4, col, c.accl)]


def sliders(c, col=None):
    col = col or c.ink
    out = []
    for i, kx in enumerate((8, 15, 10)):
        y = 6 + i * 6
        out.append(line(4, y, 20, y, col))
        out.append(circle(kx, y, 2.2, col, c.acc if not c.mono else c.paper))
    return out


def toggle(c, on):
    out = [rect(2.5, 7.5, 19, 9, c.ink, None, 4.5)]
    out.append(circle(16.5 if on else 7.5, 12, 2.6, c.ink, c.ink if on else None))
    return out


def film(c, x, y, w, h):
    out = [rect(x, y, w, h, c.ink, c.ink if not c.mono else "none", 1)]
    for i in range(4):
        hx = x + 1.2 + i * (w - 2.4) / 3.4
        out.append(rect(hx, y + 1, 1.4, 1.2, None, c.paper if not c.mono else c.ink))
        out.append(rect(hx, y + h - 2.2, 1.4, 1.2, None, c.paper if not c.mono else c.ink))
    return out


# ------------------------------------------------------------- overlays
# Drawn in the lower right quarter on a white halo.


def halo(c, r=6.6):
    return [] if c.mono else [circle(17.5, 17.5, r, None, c.white)]


def badge(c, col, glyph):
    return halo(c) + [circle(17.5, 17.5, 5.5, None, col)] + glyph


OVERLAYS = {
    "overlay_add": lambda c: badge(c, c.ok, [plus(17.5, 17.5, 3, c.white, 1.8)]),
    "overlay_cancel": lambda c: badge(c, c.bad, [xmark(17.5, 17.5, 2.3, c.white, 1.8)]),
    "overlay_checkmark": lambda c: badge(c, c.ok, [checkmark(14.6, 17.8, 0.9, c.white, 1.8)]),
    "overlay_delete": lambda c: halo(c, 5.8) + [xmark(17.5, 17.5, 3.5, c.bad, 2.6)],
    "overlay_forbid": lambda c: halo(c) + [circle(17.5, 17.5, 4.8, c.bad, None, 2),
                                           line(14.1, 20.9, 20.9, 14.1, c.bad, 2)],
    "overlay_help": lambda c: badge(c, c.acc, [text("?", 17.5, 14.4, 6.2, c.white, 1.5, "middle")]),
    "overlay_up": lambda c: halo(c) + arrow(c, 17.5, 23, 17.5, 12.5, c.acc, 4, 2.4),
    "overlay_down": lambda c: halo(c) + arrow(c, 17.5, 12, 17.5, 22.5, c.acc, 4, 2.4),
    "overlay_next": lambda c: halo(c) + arrow(c, 12, 17.5, 22.5, 17.5, c.ok, 4, 2.4),
    "overlay_previous": lambda c: halo(c) + arrow(c, 23, 17.5, 12.5, 17.5, c.bad, 4, 2.4),
    "overlay_download": lambda c: halo(c, 7) + arrow(c, 17.5, 11.5, 17.5, 19.5, c.ok, 3.4, 2.2) +
    [poly([(12, 19), (12, 22.5), (23, 22.5), (23, 19)], c.ink, None, 1.8)],
    "overlay_edit": lambda c: halo(c, 7) + pencil(c, 12.5, 22.5, 21.5, 13.5, 3.4),
    "overlay_clock": lambda c: halo(c) + clock(c, 17.5, 17.5, 5.3, c.acc, c.paper),
    "overlay_mapmarker": lambda c: halo(c, 7) + [
        path("M17.5 23.5C14.5 20 12.5 17.6 12.5 15.5A5 5 0 0 1 22.5 15.5C22.5 17.6 20.5 20 17.5 23.5Z", c.bad,
             c.bad if not c.mono else "none"), circle(17.5, 15.5, 1.7, None, c.white)],
    "overlay_new": lambda c: halo(c) + [poly(star(17.5, 17.5, 6, 2.8, 8, -90), c.warn, c.hi, 1, True)],
    "overlay_open": lambda c: halo(c, 7) + [
        path("M11.5 22.5V13.5H15L16.5 15H21.5V17", c.ink, c.hil, 1.2),
        path("M11.5 22.5L13.5 17H23.5L21.5 22.5Z", c.ink, c.hi, 1.2)],
    "overlay_properties": lambda c: halo(c, 7) + gear(c, 17.5, 17.5, 5.4, 7, c.ink, c.greyl, True, 1.3),
    "overlay_save": lambda c: halo(c, 7) + floppy(c, 12, 12, 11),
    "overlay_searchfiles": lambda c: halo(c, 7) + magnifier(c, 16.3, 16.3, 3.8, c.ink, c.accl, 3.2),
    "overlay_zoomin": lambda c: halo(c, 7) + magnifier(c, 16.3, 16.3, 3.8, c.ink, c.paper, 3.2) +
    [plus(16.3, 16.3, 2, c.ok, 1.5)],
    "overlay_zoomout": lambda c: halo(c, 7) + magnifier(c, 16.3, 16.3, 3.8, c.ink, c.paper, 3.2) +
    [line(14.3, 16.3, 18.3, 16.3, c.bad, 1.5)],
    "overlay_zoomtofit": lambda c: halo(c, 7) + magnifier(c, 16.3, 16.3, 3.8, c.ink, c.paper, 3.2) +
    [rect(14.5, 14.5, 3.6, 3.6, c.acc, None, 0, 1.2)],
    "overlay_warning": lambda c: halo(c, 7) + triangle_warn(c, 17.5, 11.5, 11.5, c.ink, c.hi),
}


def overlay_unlocked(c):
    # Also the whole icon of the dark mono "unlock" row: drawn in the theme colour.
    m = MONO
    return [rect(5.5, 10.5, 13, 10, m.ink, None, 1.5), path("M8.5 10.5V7A3.5 3.5 0 0 1 15.5 7V7.5", m.ink),
            line(12, 14.5, 12, 16.5, m.ink, 2)]


# ---------------------------------------------------------- colour icons


def align_lines(c, kind):
    out = []
    widths = [16, 11, 16, 9]
    for i, wd in enumerate(widths):
        y = 5 + i * 4.6
        if kind == "left":
            x0 = 4
        elif kind == "right":
            x0 = 20 - wd
        elif kind == "center":
            x0 = 12 - wd / 2
        else:
            x0, wd = 4, (16 if i < 3 else 9)
        out.append(line(x0, y, x0 + wd, y, c.ink, 1.8))
    return out


def align_vertical(c, kind):
    y = {"top": 4, "vcenter": 12, "bottom": 20}[kind]
    out = [line(3, y, 21, y, c.acc, 1.8)]
    hs = (9, 13)
    for i, h in enumerate(hs):
        x = 6 + i * 7
        if kind == "top":
            y0 = y + 2.5
        elif kind == "bottom":
            y0 = y - 2.5 - h
        else:
            y0 = y - h / 2
        out.append(rect(x, y0, 5, h, c.ink, c.accl, 1))
    return out


def list_icon(c, marks):
    out = []
    for i in range(3):
        y = 5 + i * 7
        out.append(line(10, y, 21, y, c.grey, 1.8))
        out += marks(i, 5, y)
    return out


def small_text(s, x, y, col, h=4.6):
    return text(s, x, y - h / 2, h, col, 1.2, "middle")


def numbered(c, labels):
    return list_icon(c, lambda i, x, y: [small_text(labels[i], x, y, c.ink)] if i < len(labels) else [])


def idea_layers(c):
    out = []
    for i, dy in enumerate((8, 4, 0)):
        y = 9 + dy
        col = c.violet if i == 2 else c.ink
        out.append(poly([(12, y - 5), (21, y), (12, y + 5), (3, y)], col, c.violetl if i == 2 else c.paper, None, True))
    return out


def table_with_band(c, band, glyph):
    out = table(c, 3, 3.5, 15, 15)
    if band == "col":
        out.append(rect(8, 3.5, 5, 15, c.acc, None if c.mono else c.acc, 0, 1, ' fill-opacity="0.25"'))
    elif band == "row":
        out.append(rect(3, 8.5, 15, 5, c.acc, None if c.mono else c.acc, 0, 1, ' fill-opacity="0.25"'))
    elif band == "cell":
        out.append(rect(8, 8.5, 5, 5, c.acc, None if c.mono else c.acc, 0, 1.2, ' fill-opacity="0.35"'))
    return out + glyph


def split_view(c, vertical, map_first):
    out = [rect(2.5, 3.5, 19, 17, c.ink, c.paper, 1.5)]

    def mini_map(cx, cy, s):
        return [line(cx - 3 * s, cy - 2.5 * s, cx + 3 * s, cy + 2.5 * s, c.grey, 1),
                line(cx + 3 * s, cy - 2.5 * s, cx - 3 * s, cy + 2.5 * s, c.grey, 1),
                node(c, cx - 3 * s, cy - 2.5 * s, 1.2 * s, w=1), node(c, cx + 3 * s, cy - 2.5 * s, 1.2 * s, w=1),
                node(c, cx - 3 * s, cy + 2.5 * s, 1.2 * s, w=1), node(c, cx + 3 * s, cy + 2.5 * s, 1.2 * s, w=1),
                ellipse(cx, cy, 2.3 * s, 1.6 * s, c.violet, c.violet if not c.mono else "none")]

    if not vertical:
        out.append(line(12, 3.5, 12, 20.5, c.ink))
        a, b = (7.25, 12), (16.75, 12)
        m, t = (a, b) if map_first else (b, a)
        out += mini_map(m[0], m[1], 0.85)
        out += textlines(c, t[0] - 3, 7.5, [6, 5, 6, 4], 3, c.grey, 1.2)
    else:
        out.append(line(2.5, 12, 21.5, 12, c.ink))
        a, b = (12, 7.75), (12, 16.25)
        m, t = (a, b) if map_first else (b, a)
        out += mini_map(m[0], m[1], 0.7)
        out += textlines(c, 6, t[1] - 2, [12, 9], 3.5, c.grey, 1.2)
    return out


def icon_speech(c, extra):
    return speaker(c) + extra


def file_label(label, col):
    return lambda c: filebadge(c, label, col)


def doc_with(c, glyph, fill=None):
    return doc(c, fill=fill) + glyph


def subtree(c, shown):
    style = "" if shown else ' stroke-dasharray="1.5 2"'
    out = [line(7, 8, 7, 18.5, c.grey, None, style), line(7, 12.5, 14, 12.5, c.grey, None, style),
           line(7, 18.5, 14, 18.5, c.grey, None, style)]
    out.append(ellipse(8, 5.5, 5, 3, c.violet, c.violetl))
    out.append(node(c, 17, 12.5, 2.8, None, c.violetl if shown else c.paper))
    out.append(node(c, 17, 18.5, 2.8, None, c.violetl if shown else c.paper))
    out.append(rect(15, 2.5, 6.5, 6.5, c.ink, c.paper, 1, 1.2))
    out.append(line(16.5, 5.75, 20, 5.75, c.ink, 1.2))
    if shown:
        out.append(line(18.25, 4, 18.25, 7.5, c.ink, 1.2))
    return out


def speech_bubble(c, col=None):
    col = col or c.ink
    return [path("M4 4.5H20A1.5 1.5 0 0 1 21.5 6V15A1.5 1.5 0 0 1 20 16.5H11L6.5 20.5V16.5H4A1.5 1.5 0 0 1 2.5 15V6A1.5 1.5 0 0 1 4 4.5Z", col, c.paper)]


def door(c, arrow_out, col=None):
    col = col or c.ink
    out = [path("M13.5 4.5V3.5H4.5V20.5H13.5V19.5", col), path("M4.5 3.5L10 5.5V22L4.5 20.5", col, c.greyl)]
    if arrow_out:
        out += arrow(c, 12, 12, 21, 12, c.acc if not c.mono else col, 3.2, 1.8)
    else:
        out += arrow(c, 21, 12, 12, 12, c.acc if not c.mono else col, 3.2, 1.8)
    return out


def music_note(c, x, y, s=1.0, col=None):
    col = col or c.ink
    return [ellipse(x, y, 2 * s, 1.5 * s, col, col), line(x + 2 * s, y, x + 2 * s, y - 8 * s, col, 1.4),
            path("M%s %sQ%s %s %s %s" % (n(x + 2 * s), n(y - 8 * s), n(x + 5 * s), n(y - 7 * s), n(x + 5 * s), n(y - 4.5 * s)), col, None, 1.4)]


def cube(c):
    return [poly([(12, 3), (20.5, 7.5), (20.5, 16.5), (12, 21), (3.5, 16.5), (3.5, 7.5)], c.ink, c.accl, None, True),
            poly([(3.5, 7.5), (12, 12), (20.5, 7.5)], c.ink), line(12, 12, 12, 21, c.ink),
            poly([(12, 3), (20.5, 7.5), (12, 12), (3.5, 7.5)], None, c.paper if not c.mono else "none", None, True),
            poly([(3.5, 7.5), (12, 3), (20.5, 7.5), (12, 12), (3.5, 7.5)], c.ink, None, None, True)]


def stopwatch(c):
    return [circle(12, 13.5, 7.5, c.ink, c.paper), line(10, 3, 14, 3, c.ink, 1.8), line(12, 3, 12, 6, c.ink),
            line(18.2, 6.8, 19.5, 5.5, c.ink), line(12, 13.5, 12, 9, c.bad, 1.8), circle(12, 13.5, 0.8, None, c.ink)]


def rotate_glyph(c):
    return [rect(8, 8, 8, 8, c.violet, c.violetl, 1, None, ' transform="rotate(20 12 12)"')] + \
        arc_arrow(c, 12, 12, 9, 200, 500 - 180, c.acc, 1.8)


def COLOUR_ICONS():
    I = {}
    I["3dmode"] = lambda c: cube(c)
    I["addsubidea"] = lambda c: [line(8, 8, 16, 16, c.grey), ellipse(8, 7.5, 5.5, 4, c.violet, c.violetl),
                                 node(c, 16.5, 16.5, 4, c.ok, c.okl), plus(16.5, 16.5, 2, c.ok, 1.6)]
    I["ai"] = lambda c: [path(spark(10, 13, 7.5), c.violet, c.violetl), path(spark(18.5, 5.5, 3.5), c.acc, c.accl, 1.2),
                         path(spark(18.5, 18.5, 2.5), c.warn, c.hil, 1.2)]
    for k in ("left", "right", "center", "justify"):
        I["align" + k] = (lambda k: lambda c: align_lines(c, k))(k)
    for k in ("top", "vcenter", "bottom"):
        I["align" + k] = (lambda k: lambda c: align_vertical(c, k))(k)
    I["allfile"] = lambda c: [rect(7.5, 2.5, 13, 16, c.ink, c.paper, 1), rect(3.5, 6.5, 13, 16, c.ink, c.paper, 1),
                              path("M10 10.5V18.5M6.5 12.5L13.5 16.5M13.5 12.5L6.5 16.5", c.acc, None, 1.8)]
    I["arrangemindmap"] = lambda c: [path("M8 12H11M11 5.5V18.5M11 5.5H14M11 12H14M11 18.5H14", c.grey),
                                     ellipse(5, 12, 3, 2.5, c.violet, c.violet if not c.mono else "none"),
                                     rect(14.5, 3.5, 7, 4, c.violet, c.violetl, 2, 1.2),
                                     rect(14.5, 10, 7, 4, c.violet, c.violetl, 2, 1.2),
                                     rect(14.5, 16.5, 7, 4, c.violet, c.violetl, 2, 1.2)]
    I["audiodoc"] = lambda c: doc_with(c, [path("M7.5 12H9.5L12.5 9.5V17.5L9.5 15H7.5Z", c.ink, c.greyl, 1.2),
                                                                path("M14.5 11A3.5 3.5 0 0 1 14.5 16", c.acc, None, 1.3)])
    I["autonumber"] = lambda c: numbered(c, "123") + [path(spark(20, 3.5, 2.6), c.warn, c.hi, 1)]
    I["manualnumber"] = lambda c: numbered(c, "12") + pencil(c, 11, 21.5, 21, 11.5, 3.4)
    I["back"] = lambda c: arrow(c, 20, 12, 4, 12, c.acc, 7, 3)
    I["backgreen"] = lambda c: arrow(c, 20, 12, 4, 12, c.ok, 7, 3)
    I["forward"] = lambda c: arrow(c, 4, 12, 20, 12, c.acc, 7, 3)
    I["forwardgreen"] = lambda c: arrow(c, 4, 12, 20, 12, c.ok, 7, 3)
    I["bank"] = lambda c: [poly([(2.5, 8.5), (12, 3), (21.5, 8.5)], c.ink, c.accl, None, True),
                           line(5.5, 10.5, 5.5, 17.5, c.ink, 2), line(10, 10.5, 10, 17.5, c.ink, 2),
                           line(14, 10.5, 14, 17.5, c.ink, 2), line(18.5, 10.5, 18.5, 17.5, c.ink, 2),
                           rect(2.5, 18.5, 19, 2.5, c.ink, c.accl, 0.5)]
    I["book"] = lambda c: book(c)
    I["bib"] = lambda c: [rect(3.5, 4.5, 4, 16, c.ink, c.accl, 0.5), rect(8.5, 2.5, 4, 18, c.ink, c.okl, 0.5),
                          rect(14.5, 5, 4, 15.5, c.ink, c.hil, 0.5, None, ' transform="rotate(-14 16.5 20.5)"'),
                          line(2.5, 21, 21.5, 21, c.ink)]
    I["bibref"] = lambda c: book(c) + [path("M10 7.5H9V14.5H10M15 7.5H16V14.5H15", c.acc, None, 1.3),
                                       line(12.5, 8.5, 12.5, 13.5, c.acc, 1.3)]
    I["blankdoc"] = lambda c: doc(c)
    I["bold"] = lambda c: [path("M7 4H13A4 4 0 0 1 13 12H7ZM7 12H14A4.2 4.2 0 0 1 14 20.4H7Z", c.ink, None, 2.8)]
    I["italic"] = lambda c: [line(10, 4, 18, 4, c.ink, 2.2), line(6, 20, 14, 20, c.ink, 2.2), line(14, 4, 10, 20, c.ink, 2.2)]
    I["underline"] = lambda c: [path("M7 3.5V11A5 5 0 0 0 17 11V3.5", c.ink, None, 2.2), line(5, 20.5, 19, 20.5, c.acc, 2)]
    I["camera"] = lambda c: camera(c)
    I["cancel"] = lambda c: [circle(12, 12, 9, c.bad, c.bad if not c.mono else "none"), xmark(12, 12, 4, c.white if not c.mono else c.ink, 2.4)]
    I["certificate"] = lambda c: [rect(2.5, 3.5, 19, 14, c.ink, c.paper, 1), line(5.5, 7.5, 18.5, 7.5, c.grey),
                                  line(5.5, 10.5, 12, 10.5, c.grey), path("M14.5 16.5L13.5 22L16.5 20.5L19.5 22L18.5 16.5", c.bad, c.bad),
                                  circle(16.5, 14.5, 3.2, c.warn, c.hi)]
    I["close"] = lambda c: [xmark(12, 12, 6.5, c.ink, 2.4)]
    I["closetoolbar"] = lambda c: [rect(2.5, 7.5, 19, 9, c.ink, c.greyl, 1.5), rect(5, 10, 3, 4, None, c.grey),
                                   rect(9.5, 10, 3, 4, None, c.grey), xmark(17.5, 12, 2.2, c.bad, 1.8)]
    I["cloud"] = lambda c: cloud(c)
    I["convertfiles"] = lambda c: [rect(2.5, 2.5, 9, 11, c.ink, c.paper, 1), rect(12.5, 10.5, 9, 11, c.ink, c.accl, 1)] + \
        arc_arrow(c, 12, 12, 8, -80, -10, c.ok, 1.6, 2.6) + arc_arrow(c, 12, 12, 8, 100, 170, c.ok, 1.6, 2.6)
    I["copy"] = lambda c: [rect(8.5, 2.5, 12, 15, c.ink, c.paper, 1.5), rect(3.5, 6.5, 12, 15, c.ink, c.paper, 1.5),
                           line(6.5, 11, 12.5, 11, c.grey), line(6.5, 14, 12.5, 14, c.grey), line(6.5, 17, 10.5, 17, c.grey)]
    I["createlinkedideas"] = lambda c: [line(8, 9, 17, 5.5, c.grey), line(8, 9, 17, 17, c.grey),
                                        ellipse(7, 9.5, 4.5, 3.5, c.violet, c.violetl), node(c, 18, 5.5, 2.8),
                                        circle(17.5, 17.5, 4, c.ok, c.okl, None, ' stroke-dasharray="2 1.6"'),
                                        plus(17.5, 17.5, 2, c.ok, 1.6)]
    I["createlinks"] = lambda c: [node(c, 5.5, 17, 3), node(c, 18.5, 6.5, 3),
                                  path("M7.5 14.5Q9 7 15.3 6.8", c.acc, None, 1.8),
                                  poly([(12.8, 4.8), (15.5, 6.8), (13.2, 9)], c.acc, None, 1.8)]
    I["cut"] = lambda c: [circle(7, 17.5, 3, c.ink, c.paper), circle(17, 17.5, 3, c.ink, c.paper),
                          line(8.8, 15, 16.5, 3, c.ink, 1.8), line(15.2, 15, 7.5, 3, c.ink, 1.8)]
    I["decreasefontsize"] = lambda c: [text("A", 3, 6, 14, c.ink, 2)] + arrow(c, 19, 5, 19, 17, c.bad, 3, 1.8)
    I["increasefontsize"] = lambda c: [text("A", 3, 6, 14, c.ink, 2)] + arrow(c, 19, 17, 19, 5, c.ok, 3, 1.8)
    I["delete"] = lambda c: trash(c)
    I["dictionary"] = lambda c: book(c, 4.5, c.ink, c.okl) + [text("A", 9, 6.5, 4.6, c.ink, 1.2), text("Z", 13.5, 11.5, 4.6, c.ink, 1.2)]
    I["download"] = lambda c: arrow(c, 12, 3, 12, 15, c.ok, 5, 2.2) + [poly([(3.5, 15), (3.5, 20.5), (20.5, 20.5), (20.5, 15)], c.ink, None, 1.8)]
    I["eraser"] = lambda c: [path("M3.5 15.5L13 6L20.5 13.5L13.5 20.5H8.5Z", c.ink, c.paper),
                             path("M3.5 15.5L8.5 10.5L15.5 17.5L13.5 20.5H8.5Z", c.ink, c.bad if not c.mono else "none"),
                             line(13.5, 20.5, 21, 20.5, c.ink)]
    I["favoritenotsaved"] = lambda c: [poly(star(12, 12.5, 9.5), c.hi if not c.mono else c.ink, None, 1.6, True)]
    I["favoritesaved"] = lambda c: [poly(star(12, 12.5, 9.5), c.warn, c.hi, 1.6, True)]
    I["favourites"] = lambda c: [poly(star(8.5, 9, 6.5), c.warn, c.hi, 1.3, True)] + \
        textlines(c, 13.5, 15, [8], 3, c.ink, 1.6) + textlines(c, 4, 18, [17.5, 13], 3, c.ink, 1.6)
    I["fitwidth"] = lambda c: [rect(4.5, 2.5, 15, 19, c.ink, c.paper, 1)] + arrow(c, 12, 12, 3.5, 12, c.acc, 3, 1.8) + \
        arrow(c, 12, 12, 20.5, 12, c.acc, 3, 1.8)
    I["folder"] = lambda c: folder(c)
    I["font"] = lambda c: [text("A", 2.5, 5, 14, c.ink, 2), text("a", 15, 9.5, 9.5, c.acc, 1.8)]
    I["ganttview"] = lambda c: [line(3, 3, 3, 21, c.ink), line(3, 21, 21, 21, c.ink),
                                rect(5, 5, 8, 3, None, c.acc, 1), rect(9, 10, 8, 3, None, c.ok, 1),
                                rect(13, 15, 7, 3, None, c.warn, 1)]
    I["googleglogo"] = lambda c: person(c, 9, 11, 0.95) + arrow(c, 13.5, 18, 21.5, 18, c.ok, 3, 2)
    I["help"] = lambda c: [circle(12, 12, 9, c.acc, c.acc if not c.mono else "none"),
                           text("?", 12, 6.5, 10, c.white, 2, "middle")]
    I["helpsupport"] = lambda c: [circle(12, 12, 8.5, c.bad, c.paper, 2.5), circle(12, 12, 4, c.ink, c.paper),
                                  circle(12, 12, 8.5, c.paper, None, 2.6, ' stroke-dasharray="4.5 8.85" stroke-dashoffset="2.2" stroke-linecap="butt"'),
                                  circle(12, 12, 9.8, c.ink, None, 1)]
    I["helpupdate"] = lambda c: arc_arrow(c, 12, 12, 8.5, -60, 230, c.acc, 1.8) + arrow(c, 12, 7.5, 12, 16, c.ok, 3, 2)
    I["hidesubtree"] = lambda c: subtree(c, False)
    I["showsubtree"] = lambda c: subtree(c, True)
    # The pen's tip and stroke are pure red: the highlighter action turns
    # exactly that colour into the chosen one.
    I["highlighterpenred"] = lambda c: [path("M9 15L16.5 3.5L20.5 6L14 17.5Z", c.ink, c.greyl),
                                        path("M9 15L14 17.5L12 20.5L8 18.5Z", c.ink, c.bad if c.mono else "#ff0000"),
                                        line(3, 21.5, 20, 21.5, c.bad if c.mono else "#ff0000", 2.5)]
    I["history"] = lambda c: clock(c, 13, 12, 8.5, c.ink, c.paper, ((0, -0.6), (0.45, 0.2))) + \
        [poly([(2, 10), (4.6, 13.5), (7.5, 10.6)], c.acc, None, 1.8)]
    I["home"] = lambda c: house(c)
    I["homepagehelp"] = lambda c: house(c) + OVERLAYS["overlay_help"](c)
    I["htmldocument"] = lambda c: doc(c) + [text("<", 5.5, 11, 6, c.acc, 1.5), text("/", 10, 11, 6, c.acc, 1.5), text(">", 14, 11, 6, c.acc, 1.5)]
    I["hyperlink"] = lambda c: chain(c)
    # The kinds of hyperlink: what the link leads to, with a small chain.
    I["filelink"] = lambda c: doc(c, 3.5, 1.5, 13, 17) + textlines(c, 6.5, 8.5, [7, 6, 7]) + link_badge(c)
    I["weblink"] = lambda c: globe(c, 10, 10, 7.5) + link_badge(c)
    I["maillink"] = lambda c: envelope(c) + link_badge(c)
    I["mindmap"] = lambda c: ideamap(c)
    I["launch"] = lambda c: [path("M10.5 4.5H4.5V19.5H19.5V13.5", c.ink, None)] + \
        arrow(c, 10.5, 13.5, 19.5, 4.5, c.ok, 4, 2)
    I["image"] = lambda c: picture_frame(c)
    I["imagefile"] = lambda c: doc(c) + picture_frame(c, 7, 9, 10, 9)
    I["information"] = lambda c: [circle(12, 12, 9, c.acc, c.acc if not c.mono else "none"),
                                  line(12, 11, 12, 17, c.white, 2.4), line(12, 7.2, 12, 7.3, c.white, 2.6)]
    I["layerideavisibility"] = lambda c: idea_layers(c)[:2] + eye(c, 12, 9, 0.8)
    I["layerlist"] = lambda c: idea_layers(c)
    I["listalphalower"] = lambda c: list_icon(c, lambda i, x, y: [text("abc"[i], x - 1.6, y - 4, 6, c.ink, 1.3)])
    I["listalphaupper"] = lambda c: numbered(c, "ABC")
    I["listbulletcircle"] = lambda c: list_icon(c, lambda i, x, y: [circle(x, y, 1.8, c.ink, None, 1.4)])
    I["listbulletdisc"] = lambda c: list_icon(c, lambda i, x, y: [circle(x, y, 2, None, c.ink)])
    I["listbulletsquare"] = lambda c: list_icon(c, lambda i, x, y: [rect(x - 1.8, y - 1.8, 3.6, 3.6, None, c.ink)])
    I["listdecimal"] = lambda c: numbered(c, "123")
    I["listromanlower"] = lambda c: list_icon(c, lambda i, x, y: [line(x - 2.2 + k * 2.2, y - 1.4, x - 2.2 + k * 2.2, y + 2, c.ink, 1.3) for k in range(i + 1)] +
                                              [line(x - 2.2 + k * 2.2, y - 3.3, x - 2.2 + k * 2.2, y - 3.2, c.ink, 1.5) for k in range(i + 1)])
    I["listromanupper"] = lambda c: list_icon(c, lambda i, x, y: [line(x - 2.4 + k * 2.4, y - 2.5, x - 2.4 + k * 2.4, y + 2.5, c.ink, 1.5) for k in range(i + 1)])
    I["listofimagerefs"] = lambda c: list_icon(c, lambda i, x, y: [rect(x - 2.5, y - 2, 5, 4, c.ok, c.okl, 0.5, 1.1)])
    I["listoftablerefs"] = lambda c: list_icon(c, lambda i, x, y: [rect(x - 2.5, y - 2, 5, 4, c.acc, c.accl, 0, 1.1),
                                                                   line(x - 2.5, y, x + 2.5, y, c.acc, 0.8), line(x, y - 2, x, y + 2, c.acc, 0.8)])
    I["lock"] = lambda c: padlock(c)
    I["unlocked"] = lambda c: padlock(c, True)
    I["logout"] = lambda c: door(c, True)
    I["marker"] = lambda c: [line(5.5, 3, 5.5, 21.5, c.ink, 1.8),
                             path("M5.5 4H18.5L15.5 8.5L18.5 13H5.5", c.bad, c.bad if not c.mono else "none")]
    I["mergetext"] = lambda c: textlines(c, 3, 4, [7, 5], 3, c.acc) + textlines(c, 14, 4, [7, 5], 3, c.ok) + \
        [path("M6.5 10.5Q6.5 14 12 15.5M17.5 10.5Q17.5 14 12 15.5", c.ink)] + arrow(c, 12, 15.5, 12, 21, c.ink, 2.6, 1.5)
    I["mindmaplayers"] = lambda c: idea_layers(c) + [circle(12, 9, 1.6, None, c.violet)]
    I["mindmapview"] = lambda c: ideamap(c)
    I["minus"] = lambda c: [line(5, 12, 19, 12, c.bad, 3)]
    I["plus"] = lambda c: [plus(12, 12, 7, c.ok, 3)]
    I["moviecamera"] = lambda c: [rect(2.5, 8.5, 13, 10, c.ink, c.greyl, 1.5), poly([(15.5, 12), (21.5, 8.5), (21.5, 18.5), (15.5, 15)], c.ink, c.accl, None, True),
                                  circle(6, 5.5, 2.5, c.ink), circle(12, 5.5, 2.5, c.ink)]
    I["movieflap"] = lambda c: [rect(3.5, 9.5, 17, 11, c.ink, c.greyl, 1),
                                path("M3.5 9.5L19.8 5.3L19 2.4L3 6.6Z", c.ink, c.paper),
                                path("M7 5.7L9.5 8.3M11.5 4.5L14 7.2M16 3.3L18.5 6", c.ink, None, 1.3)]
    I["moviedoc"] = lambda c: doc(c) + film(c, 7, 10, 10, 8)
    I["musicdoc"] = lambda c: doc(c) + music_note(c, 10, 17, 0.9, c.acc)
    I["newwindow"] = lambda c: window(c, 2.5, 5.5, 15, 14) + [path(spark(19, 5.5, 4.5), c.warn, c.hi, 1.2)]
    I["nexttrack"] = lambda c: [poly([(5, 5.5), (15, 12), (5, 18.5)], c.ink, c.acc, None, True), line(18.5, 5.5, 18.5, 18.5, c.ink, 2.4)]
    I["previoustrack"] = lambda c: [poly([(19, 5.5), (9, 12), (19, 18.5)], c.ink, c.acc, None, True), line(5.5, 5.5, 5.5, 18.5, c.ink, 2.4)]
    I["note"] = lambda c: [path("M3.5 3.5H20.5V15L15 20.5H3.5Z", c.warn, c.hil), path("M20.5 15H15V20.5", c.warn),
                           line(7, 8, 17, 8, c.grey), line(7, 11.5, 15, 11.5, c.grey)]
    I["open"] = lambda c: open_folder(c)
    I["optionswrench"] = lambda c: [path("M14.5 3.5A5 5 0 0 0 10.6 10.6L3.5 17.7A2 2 0 0 0 6.3 20.5L13.4 13.4A5 5 0 0 0 20.5 9.5L17 10.5L13.5 7Z",
                                         c.ink, c.greyl)]
    I["orbelsflying"] = lambda c: [node(c, 16.5, 8.5, 4.5), node(c, 8, 15.5, 2.8), node(c, 3.8, 20.2, 1.5),
                                   path("M2 9.5H8M4 13H7M11 4.5H14", c.grey, None, 1.2)]
    I["pagerulers"] = lambda c: [rect(7.5, 7.5, 13, 14, c.ink, c.paper, 0.5),
                                 path("M2.5 2.5H21.5V5.5H5.5V21.5H2.5Z", c.ink, c.hil),
                                 path("M9 2.5V4M12 2.5V4M15 2.5V4M18 2.5V4M2.5 9H4M2.5 12H4M2.5 15H4M2.5 18H4", c.ink, None, 1)]
    I["paint"] = lambda c: [path("M12 3A9 9 0 0 0 12 21C14 21 14 19 13 17.8C12 16.5 13 15 14.5 15H17A4.5 4.5 0 0 0 21 10.5C21 6.5 17 3 12 3Z", c.ink, c.paper),
                            circle(7.5, 10.5, 1.6, None, c.bad), circle(10.5, 6.8, 1.6, None, c.hi),
                            circle(15, 7, 1.6, None, c.ok), circle(17.5, 10.5, 1.6, None, c.acc)]
    I["paste"] = lambda c: clipboard(c) + [rect(8.5, 9.5, 9, 10, c.ink, c.paper, 0.5)]
    I["pasteasimage"] = lambda c: clipboard(c) + picture_frame(c, 7.5, 9.5, 10, 9)
    I["pasteastext"] = lambda c: clipboard(c) + [rect(8.5, 9.5, 9, 10, c.ink, c.paper, 0.5)] + textlines(c, 10.5, 12.5, [5, 5, 3], 2.6, c.ink, 1.1)
    I["pdfdocument"] = file_label("PDF", COLOUR.bad)
    I["pencil"] = lambda c: pencil(c, 3.5, 20.5, 19, 5, 4.4)
    I["play"] = lambda c: [poly([(7, 4.5), (19, 12), (7, 19.5)], c.ok, c.ok if not c.mono else "none", 1.6, True)]
    I["stop"] = lambda c: [rect(5.5, 5.5, 13, 13, c.bad, c.bad if not c.mono else "none", 1.5)]
    I["postponetask"] = lambda c: [rect(2.5, 4.5, 15, 15, c.ink, c.paper, 1.5), line(2.5, 8.5, 17.5, 8.5, c.ink),
                                   line(6.5, 2.5, 6.5, 5.5, c.ink), line(13.5, 2.5, 13.5, 5.5, c.ink),
                                   checkmark(6, 13.5, 0.7, c.grey, 1.4)] + halo(c, 6) + arrow(c, 13, 17.5, 22, 17.5, c.warn, 3.2, 2)
    I["powerpointdocument"] = lambda c: doc(c) + [rect(6.5, 9.5, 10, 7, c.warn, c.hil, 0.5, 1.2), line(11.5, 16.5, 11.5, 19, c.warn, 1.2),
                                                  path("M8.5 14.5L10.5 12.5L12.5 13.8L14.5 11.5", c.warn, None, 1.2)]
    I["presenter"] = lambda c: [rect(2.5, 3.5, 19, 12, c.ink, c.paper, 0.5), line(12, 15.5, 12, 18, c.ink),
                                line(12, 18, 8, 21.5, c.ink), line(12, 18, 16, 21.5, c.ink),
                                path("M6 12.5L9.5 9L12 11L16.5 6.5", c.acc, None, 1.8)]
    I["print"] = lambda c: printer(c)
    I["printpreview"] = lambda c: doc(c, 3.5, 2.5, 14, 18) + textlines(c, 6.5, 9, [7, 7, 5], 3) + halo(c, 7) + \
        magnifier(c, 16, 16, 3.8, c.ink, c.accl, 3.5)
    I["printpreviewoverview"] = lambda c: [rect(x, y, 7.5, 7.5, c.ink, c.paper, 0.5, 1.2) for x in (3, 13.5) for y in (3, 13.5)] + \
        [line(x + 2, y + 3, x + 5.5, y + 3, c.grey, 1) for x in (3, 13.5) for y in (3, 13.5)]
    I["printpreviewsidebyside"] = lambda c: [rect(2.5, 4.5, 9, 15, c.ink, c.paper, 0.5), rect(12.5, 4.5, 9, 15, c.ink, c.paper, 0.5)] + \
        textlines(c, 4.5, 8, [5, 5, 3], 3) + textlines(c, 14.5, 8, [5, 5, 3], 3)
    I["properties"] = lambda c: sliders(c)
    I["quit"] = lambda c: [path("M15.5 6.5V3.5H4.5V20.5H15.5V17.5", c.ink), path("M4.5 3.5L11 5.5V22.5L4.5 20.5Z", c.ink, c.greyl)]
    I["undo"] = lambda c: [path("M8 9.5H15A5 5 0 0 1 15 19.5H9", c.acc, None, 2), poly([(11, 5.5), (7, 9.5), (11, 13.5)], c.acc, None, 2)]
    I["redo"] = lambda c: [path("M16 9.5H9A5 5 0 0 0 9 19.5H15", c.acc, None, 2), poly([(13, 5.5), (17, 9.5), (13, 13.5)], c.acc, None, 2)]
    I["refresh"] = lambda c: arc_arrow(c, 12, 12, 7.5, 200, 340, c.ok, 2, 3.2) + arc_arrow(c, 12, 12, 7.5, 20, 160, c.ok, 2, 3.2)
    I["rotate"] = lambda c: rotate_glyph(c)
    I["rotateandtilt"] = lambda c: [circle(12, 12, 4.5, c.violet, c.violetl), ellipse(12, 12, 9.5, 3.6, c.acc, None, 1.4),
                                    poly([(17, 14.7), (19.5, 15.3), (18, 17.5)], c.acc, None, 1.4),
                                    path("M12 2.5V5.5M12 18.5V21.5", c.grey, None, 1.2)]
    I["save"] = lambda c: floppy(c)
    I["saveastemplate"] = lambda c: floppy(c, 2.5, 2.5, 14) + halo(c, 7) + \
        [rect(12.5, 11.5, 9, 11, c.acc, c.paper, 0.5, 1.2, ' stroke-dasharray="2 1.3"'),
         line(14.5, 15, 19.5, 15, c.grey, 1.2), line(14.5, 18, 18, 18, c.grey, 1.2)]
    I["search"] = lambda c: magnifier(c, 10, 10, 6.5)
    I["searchfiles"] = lambda c: doc(c, 3.5, 2.5, 14, 18) + textlines(c, 6.5, 9, [7, 7, 5], 3) + halo(c, 7) + \
        magnifier(c, 16, 16, 3.8, c.acc, c.accl, 3.5)
    I["select"] = lambda c: [rect(2.5, 2.5, 15, 12, c.acc, None, 0, 1.3, ' stroke-dasharray="2 2"'),
                             path("M10 9L20.5 13L16 14.7L19.5 20L17.5 21.3L14 16L10.5 19Z", c.ink, c.paper, 1.3)]
    I["setascentral"] = lambda c: [path("M12 12L4 5M12 12L20 5M12 12L4 19M12 12L20 19", c.grey),
                                   node(c, 4, 5, 2), node(c, 20, 5, 2), node(c, 4, 19, 2), node(c, 20, 19, 2),
                                   circle(12, 12, 5.5, c.warn, c.hil, 1.6), poly(star(12, 12.3, 3.6), None, c.warn, None, True)]
    I["share"] = lambda c: [line(7, 12, 17, 6, c.ink), line(7, 12, 17, 18, c.ink), circle(6, 12, 3, c.ink, c.accl),
                            circle(18, 5.5, 3, c.ink, c.accl), circle(18, 18.5, 3, c.ink, c.accl)]
    I["showparagraphstructure"] = lambda c: [line(4, 4.5, 16, 4.5, c.ink, 1.8), line(7, 9, 18, 9, c.grey),
                                             line(7, 13, 20, 13, c.grey), line(4, 17.5, 14, 17.5, c.ink, 1.8),
                                             line(7, 21, 17, 21, c.grey), path("M4 7V13H6", c.acc, None, 1.2)]
    I["snaptogrid"] = lambda c: [path("M3 8H21M3 16H21M8 3V21M16 3V21", c.grey, None, 1, ' stroke-dasharray="1.5 1.5"'),
                                 rect(8, 8, 8, 8, c.violet, c.violetl, 1.5, 1.6), circle(8, 8, 1.3, None, c.acc), circle(16, 16, 1.3, None, c.acc)]
    I["spellcheck"] = lambda c: [text("abc", 2.5, 3, 7.5, c.ink, 1.5), checkmark(9, 17, 1.2, c.ok, 2.2)]
    I["spellcheckcontinuous"] = lambda c: [text("abc", 2.5, 3, 7.5, c.ink, 1.5),
                                           path("M3 15.5Q4.5 13.5 6 15.5T9 15.5T12 15.5T15 15.5T18 15.5", c.bad, None, 1.3)] + \
        arc_arrow(c, 17.5, 18.5, 3.2, 200, 470, c.ok, 1.5, 2.2)
    I["splittext"] = lambda c: textlines(c, 4, 4, [16, 12], 3.5, c.ink) + \
        [line(2, 12, 22, 12, c.bad, 1.3, ' stroke-dasharray="2 1.6"')] + textlines(c, 4, 16.5, [16, 10], 3.5, c.ink)
    I["splittextintotwo"] = lambda c: [rect(2.5, 2.5, 8, 19, c.ink, c.paper, 1), rect(13.5, 2.5, 8, 19, c.ink, c.paper, 1)] + \
        textlines(c, 4.5, 6.5, [4, 4, 3], 3, c.grey) + textlines(c, 15.5, 6.5, [4, 4, 3], 3, c.grey) + \
        [line(12, 2, 12, 22, c.bad, 1.3, ' stroke-dasharray="2 1.6"')]
    I["splitviewhormt"] = lambda c: split_view(c, False, True)
    I["splitviewhortm"] = lambda c: split_view(c, False, False)
    I["splitviewvermt"] = lambda c: split_view(c, True, True)
    I["splitviewvertm"] = lambda c: split_view(c, True, False)
    I["stickyideas"] = lambda c: [ellipse(11, 14, 8.5, 6, c.violet, c.violetl),
                                  line(16, 9, 19.5, 5.5, c.ink, 1.5), circle(20, 5, 2.6, c.bad, c.bad)]
    I["stopwatch"] = lambda c: stopwatch(c)
    I["stylefile"] = lambda c: doc(c) + [rect(7, 9, 3, 3, None, c.bad), rect(10.5, 9, 3, 3, None, c.ok), rect(14, 9, 3, 3, None, c.acc),
                                         text("Aa", 7.5, 14, 5, c.ink, 1.2)]
    I["subscript"] = lambda c: [xmark(9, 10, 5, c.ink, 2.2), text("2", 16, 14.5, 6.5, c.acc, 1.5)]
    I["superscript"] = lambda c: [xmark(9, 14, 5, c.ink, 2.2), text("2", 16, 3, 6.5, c.acc, 1.5)]
    I["table"] = lambda c: table(c)
    I["tablecellproperties"] = lambda c: table_with_band(c, "cell", halo(c, 7) + gear(c, 17.5, 17.5, 5.4, 7, c.ink, c.greyl, True, 1.3))
    I["tableproperties"] = lambda c: table_with_band(c, None, halo(c, 7) + gear(c, 17.5, 17.5, 5.4, 7, c.ink, c.greyl, True, 1.3))
    I["tablecolumnadd"] = lambda c: table_with_band(c, "col", OVERLAYS["overlay_add"](c))
    I["tablecolumnremove"] = lambda c: table_with_band(c, "col", OVERLAYS["overlay_cancel"](c))
    I["tablecolumnmoveleft"] = lambda c: table_with_band(c, "col", halo(c) + arrow(c, 23, 18, 12.5, 18, c.ok, 3.5, 2.2))
    I["tablecolumnmoveright"] = lambda c: table_with_band(c, "col", halo(c) + arrow(c, 12, 18, 22.5, 18, c.ok, 3.5, 2.2))
    I["tablerowadd"] = lambda c: table_with_band(c, "row", OVERLAYS["overlay_add"](c))
    I["tablerowremove"] = lambda c: table_with_band(c, "row", OVERLAYS["overlay_cancel"](c))
    I["tablerowmoveup"] = lambda c: table_with_band(c, "row", halo(c) + arrow(c, 18, 23, 18, 12.5, c.ok, 3.5, 2.2))
    I["tablerowmovedown"] = lambda c: table_with_band(c, "row", halo(c) + arrow(c, 18, 12, 18, 22.5, c.ok, 3.5, 2.2))
    I["taskdone"] = lambda c: [rect(4, 4, 16, 16, c.ink, c.okl, 2.5), checkmark(7.5, 12, 1.15, c.ok, 2.4)]
    I["tasknotdone"] = lambda c: [rect(4, 4, 16, 16, c.ink, c.paper, 2.5)]
    I["tasklist"] = lambda c: [rect(3, 3.5, 5, 5, c.ink, c.okl, 1, 1.2), checkmark(4, 6, 0.55, c.ok, 1.4),
                               rect(3, 10, 5, 5, c.ink, c.paper, 1, 1.2), rect(3, 16.5, 5, 5, c.ink, c.paper, 1, 1.2),
                               line(11, 6, 21, 6, c.grey, 1.8), line(11, 12.5, 21, 12.5, c.grey, 1.8), line(11, 19, 18, 19, c.grey, 1.8)]
    I["text"] = lambda c: [path("M4 4.5V3H16V4.5M10 3V13", c.ink, None, 2)] + textlines(c, 4, 17, [16, 12], 3.5, c.grey, 1.8)
    I["textdoc"] = lambda c: doc(c) + textlines(c, 7.5, 9, [9, 9, 9, 6], 3, c.grey, 1.3)
    I["textview"] = lambda c: window(c, 2.5, 3.5, 19, 17) + [small_text("1", 6, 11, c.acc, 3.6), small_text("2", 6, 17, c.acc, 3.6)] + \
        textlines(c, 9, 11, [10], 3, c.ink, 1.5) + textlines(c, 9, 14, [8], 3, c.grey, 1.2) + textlines(c, 9, 17, [10], 3, c.ink, 1.5)
    I["texttospeechstart"] = lambda c: speaker(c) + [path("M15 9A4 4 0 0 1 15 15M17.5 6.5A7.5 7.5 0 0 1 17.5 17.5", c.acc, None, 1.6)]
    I["texttospeechpause"] = lambda c: speaker(c) + [line(16, 8, 16, 16, c.acc, 2.4), line(20, 8, 20, 16, c.acc, 2.4)]
    I["texttospeechstop"] = lambda c: speaker(c) + [rect(14.5, 8, 7, 7, None, c.bad, 1)]
    I["toc"] = lambda c: [line(3, 5, 14, 5, c.ink, 1.8), line(6, 12, 14, 12, c.grey), line(3, 19, 14, 19, c.ink, 1.8),
                          path("M15.5 5H17.5M15.5 12H17.5M15.5 19H17.5", c.grey, None, 1, ' stroke-dasharray="0.5 1"')] + \
        [small_text(t, 20.5, y, c.acc, 4.6) for t, y in (("1", 5), ("2", 12), ("3", 19))]
    I["training"] = lambda c: [poly([(12, 4), (22, 9), (12, 14), (2, 9)], c.ink, c.accl, None, True),
                               path("M6 11V16.5C6 18.5 18 18.5 18 16.5V11", c.ink), line(20.5, 9.5, 20.5, 16, c.ink, 1.2),
                               circle(20.5, 17, 1, None, c.warn)]
    I["user"] = lambda c: person(c, 12, 12, 1.25)
    I["usergroup"] = lambda c: person(c, 16, 11, 1.0, c.ink, c.greyl) + person(c, 9, 13.5, 1.05)
    I["wakelet"] = lambda c: [rect(6.5, 2.5, 13, 9, c.ink, c.accl, 1.5, 1.2), rect(4.5, 6.5, 15, 8, c.ink, c.okl, 1.5, 1.2),
                              rect(2.5, 10.5, 19, 10, c.ink, c.hil, 1.5), line(5, 14.5, 14, 14.5, c.grey), line(5, 17.5, 11, 17.5, c.grey)]
    I["webdocument"] = lambda c: doc(c) + globe(c, 12, 14, 5)
    I["whatsthis"] = lambda c: [path("M4 3L4 18L8 14.5L11 20.5L13.5 19.3L10.6 13.5H15.5Z", c.ink, c.paper, 1.3),
                                text("?", 19, 4, 8, c.acc, 1.8, "middle")]
    I["worddocument"] = lambda c: filebadge(c, "DOC", c.acc) + textlines(c, 7.5, 6, [6, 9], 2.6, c.grey, 1.2)
    I["zoomin"] = lambda c: magnifier(c, 10, 10, 6.5, c.ink, c.paper) + [plus(10, 10, 3.2, c.ok, 1.8)]
    I["zoomout"] = lambda c: magnifier(c, 10, 10, 6.5, c.ink, c.paper) + [line(6.8, 10, 13.2, 10, c.bad, 1.8)]
    I["zoomtofit"] = lambda c: magnifier(c, 10, 10, 6.5, c.ink, c.paper) + \
        [path("M7 9V7H9M11 7H13V9M13 11V13H11M9 13H7V11", c.acc, None, 1.3)]
    I["zotero"] = lambda c: [rect(2.5, 8.5, 19, 12, c.ink, c.hil, 1.5), line(2.5, 12.5, 21.5, 12.5, c.ink),
                             rect(5.5, 3.5, 10, 9, c.ink, c.paper, 0.5, 1.2), rect(9, 5.5, 10, 7, c.ink, c.paper, 0.5, 1.2),
                             rect(10, 15, 4, 2, c.ink, c.grey, 0.5, 1)]
    # File types: a page with a coloured band naming the type.
    labels = {
        "bmpfile": ("BMP", "ok"), "csvfile": ("CSV", "ok"), "enwfile": ("ENW", "violet"), "trdfile": ("TRD", "warn"),
        "trtfile": ("TRT", "warn"), "isffile": ("ISF", "acc"), "istfile": ("IST", "acc"), "jpgfile": ("JPG", "ok"),
        "mgmxfile": ("MGMX", "bad"), "mmapfile": ("MMAP", "bad"), "mvdxfile": ("MVDX", "bad"),
        "obkfile": ("OBK", "violet"), "obqfile": ("OBQ", "violet"), "pngfile": ("PNG", "ok"), "qndfile": ("QND", "acc"),
        "qntfile": ("QNT", "acc"), "risfile": ("RIS", "violet"), "svgfile": ("SVG", "ok"), "txtfile": ("TXT", "ink"),
        "txttablefile": ("TAB", "ink"), "vlodfile": ("VLOD", "warn"), "vlotfile": ("VLOT", "warn"),
        "xmlbibfile": ("BIB", "violet"), "xmlfile": ("XML", "ink"),
    }
    for name, (label, col) in labels.items():
        I[name] = (lambda label, col: lambda c: filebadge(c, label, getattr(c, col)))(label, col)
    return I


# ------------------------------------------------------------ mono icons


def mono_doc(c, glyph):
    return doc(c, 4.5, 2.5, 15, 19) + glyph


def mono_corner(c, glyph):
    """Mono overlays: a ring in the lower right with a glyph."""
    return [circle(17.5, 17.5, 5.5, c.ink, None, 1.5)] + glyph


def mono_cloud(c, glyph):
    return cloud(c, 1.0, 0, -2, c.ink, "none") + glyph


def mono_profile(c, glyph):
    return person(c, 9, 10.5, 0.95, c.ink, "none") + glyph


def big_arrow(c, direction, ring):
    a = {"up": (12, 19, 12, 5), "down": (12, 5, 12, 19), "left": (19, 12, 5, 12), "right": (5, 12, 19, 12)}[direction]
    if ring:
        a = tuple(12 + (v - 12) * 0.62 for v in a)
        return [circle(12, 12, 9.5, c.ink)] + arrow(c, *a, c.ink, 4.2, 2)
    return arrow(c, *a, c.ink, 6.5, 2.6)


def MONO_ICONS():
    I = {}
    q = lambda c: mono_corner(c, [text("?", 17.5, 14.7, 5.6, c.ink, 1.4, "middle")])  # noqa: E731
    warn = lambda c: triangle_warn(c, 17.5, 11.5, 11.5, c.ink, "none")  # noqa: E731
    ok = lambda c: mono_corner(c, [checkmark(14.8, 17.7, 0.85, c.ink, 1.5)])  # noqa: E731
    err = lambda c: mono_corner(c, [xmark(17.5, 17.5, 2.2, c.ink, 1.5)])  # noqa: E731
    I["monoadd"] = lambda c: [circle(12, 12, 9, c.ink), plus(12, 12, 4.5, c.ink, 1.8)]
    I["monoadd2"] = lambda c: [plus(12, 12, 7.5, c.ink, 2)]
    I["monoai"] = lambda c: [path(spark(10, 13, 7.5), c.ink), path(spark(18.5, 5.5, 3.5), c.ink, None, 1.2)]
    I["monoarrowleft"] = lambda c: [poly([(15, 5), (8, 12), (15, 19)], c.ink, None, 2)]
    I["monoarrowright"] = lambda c: [poly([(9, 5), (16, 12), (9, 19)], c.ink, None, 2)]
    I["monoautosaveon"] = lambda c: floppy(c, 2.5, 2.5, 13, c.ink) + arc_arrow(c, 17, 17, 4.5, 200, 470, c.ink, 1.5, 2.4)
    I["monoautosaveoff"] = lambda c: floppy(c, 2.5, 2.5, 13, c.ink) + arc_arrow(c, 17, 17, 4.5, 200, 470, c.ink, 1.5, 2.4) + \
        [line(2.5, 21.5, 21.5, 2.5, c.ink, 1.5)]
    for d in ("up", "down", "left", "right"):
        I["monobigarrow" + d] = (lambda d: lambda c: big_arrow(c, d, False))(d)
        I["monobigarrow" + d + "circle"] = (lambda d: lambda c: big_arrow(c, d, True))(d)
    I["monobrowser"] = lambda c: window(c, 2.5, 3.5, 19, 17, c.ink) + [circle(5, 5.5, 0.3, c.ink), circle(7, 5.5, 0.3, c.ink)] + \
        globe(c, 12, 14.5, 4.2, c.ink)
    I["monoclosefile"] = lambda c: mono_doc(c, [xmark(12, 13, 3.2, c.ink, 1.8)])
    I["monoclosewindow"] = lambda c: [xmark(12, 12, 6.5, c.ink, 1.8)]
    I["monocloudok"] = lambda c: mono_cloud(c, [checkmark(8.5, 11.5, 0.9, c.ink, 1.6)])
    I["monoclouderror"] = lambda c: mono_cloud(c, [xmark(12, 11.5, 2.5, c.ink, 1.6)])
    I["monocloudunknown"] = lambda c: mono_cloud(c, [text("?", 12, 8.2, 6.4, c.ink, 1.5, "middle")])
    I["monocloudwarning"] = lambda c: mono_cloud(c, [line(12, 8, 12, 12.5, c.ink, 1.8), line(12, 14.6, 12, 14.7, c.ink, 2)])
    I["monocloudfiledownload"] = lambda c: mono_cloud(c, []) + arrow(c, 12, 9, 12, 21.5, c.ink, 3.2, 1.6)
    I["monocomputer"] = lambda c: [rect(2.5, 3.5, 19, 13, c.ink, None, 1.5), line(12, 16.5, 12, 20.5, c.ink), line(7.5, 20.5, 16.5, 20.5, c.ink)]
    I["monocreateconfiguration"] = lambda c: gear(c, 10.5, 10.5, 7.5, 8, c.ink, "none") + [plus(19, 19, 3, c.ink, 1.6)]
    I["monocreateduplicatefile"] = lambda c: [rect(8.5, 2.5, 12, 15, c.ink, None, 1.5), path("M5.5 6.5H3.5V21.5H15.5V19.5", c.ink),
                                              plus(14.5, 10, 3, c.ink, 1.5)]
    I["monodelete"] = lambda c: trash(c, c.ink)
    I["monodeletefile"] = lambda c: mono_doc(c, [line(8.5, 13.5, 15.5, 13.5, c.ink, 1.8)])
    I["monoedit"] = lambda c: pencil(c, 4, 20, 19, 5, 4)
    I["monoexpertmodeon"] = lambda c: [poly([(12, 4), (22, 9), (12, 14), (2, 9)], c.ink, None, None, True),
                                       path("M6 11V16.5C6 18.5 18 18.5 18 16.5V11", c.ink)]
    I["monoexpertmodeoff"] = lambda c: I["monoexpertmodeon"](c) + [line(3, 21, 21, 3, c.ink)]
    I["monofeedbacksmile"] = lambda c: speech_bubble(c, c.ink) + [circle(9, 9, 0.4, c.ink), circle(15, 9, 0.4, c.ink),
                                                                  path("M8.5 11.5Q12 15 15.5 11.5", c.ink)]
    I["monofeedbackfrown"] = lambda c: speech_bubble(c, c.ink) + [circle(9, 9, 0.4, c.ink), circle(15, 9, 0.4, c.ink),
                                                                  path("M8.5 13.5Q12 10.5 15.5 13.5", c.ink)]
    I["monofiles"] = lambda c: [path("M7.5 5.5V2.5H20.5V17.5H17.5", c.ink), rect(3.5, 5.5, 14, 16, c.ink, None, 1),
                                line(6.5, 10.5, 14.5, 10.5, c.ink), line(6.5, 14, 14.5, 14, c.ink), line(6.5, 17.5, 11.5, 17.5, c.ink)]
    I["monofilters"] = lambda c: [path("M3 4.5H21L14 12.5V19.5L10 21V12.5Z", c.ink)]
    I["monoresetfilters"] = lambda c: [path("M3 4.5H19L12.5 12V19L9.5 20.5V12Z", c.ink), xmark(18.5, 17.5, 2.6, c.ink, 1.6)]
    I["monogear"] = lambda c: gear(c, 12, 12, 9, 8, c.ink, "none")
    I["monohistory"] = lambda c: clock(c, 13, 12, 8.5, c.ink, "none") + [poly([(2, 10), (4.6, 13.5), (7.5, 10.6)], c.ink, None, 1.5)]
    I["monohome"] = lambda c: house(c, c.ink, "none")
    I["monoimport"] = lambda c: arrow(c, 12, 2.5, 12, 14, c.ink, 4, 1.8) + [poly([(3.5, 11), (3.5, 20.5), (20.5, 20.5), (20.5, 11)], c.ink)]
    I["monologin"] = lambda c: door(c, False, c.ink)
    I["monologout"] = lambda c: door(c, True, c.ink)
    I["monomaximizewindow"] = lambda c: [rect(4.5, 4.5, 15, 15, c.ink, None, 1)]
    I["monominimizewindow"] = lambda c: [line(5, 17, 19, 17, c.ink, 1.8)]
    I["monoshownormalwindow"] = lambda c: [rect(4.5, 8.5, 11, 11, c.ink, None, 1), path("M8.5 8.5V4.5H19.5V15.5H15.5", c.ink)]
    I["mononewfile"] = lambda c: mono_doc(c, [plus(12, 13.5, 3.5, c.ink, 1.8)])
    I["monook"] = lambda c: [checkmark(4.5, 12.5, 2.1, c.ink, 2)]
    I["monoopenfile"] = lambda c: open_folder(c)
    I["monooverlayadd"] = lambda c: mono_corner(c, [plus(17.5, 17.5, 2.8, c.ink, 1.5)])
    I["monooverlayadd2"] = lambda c: [plus(17.5, 17.5, 5, c.ink, 2)]
    I["monooverlaydelete"] = err
    I["monooverlayok"] = ok
    I["monooverlayquestion"] = q
    I["monooverlayremove"] = lambda c: mono_corner(c, [line(14.7, 17.5, 20.3, 17.5, c.ink, 1.5)])
    I["monooverlayview"] = lambda c: eye(c, 17.5, 17.5, 0.62, c.ink)
    I["monooverlaywarning"] = warn
    I["monophone"] = lambda c: [rect(6.5, 2.5, 11, 19, c.ink, None, 2), line(10.5, 18.5, 13.5, 18.5, c.ink)]
    I["monotablet"] = lambda c: [rect(3.5, 2.5, 17, 19, c.ink, None, 2), line(10.5, 18.5, 13.5, 18.5, c.ink)]
    I["monoplay"] = lambda c: [poly([(7, 4.5), (19, 12), (7, 19.5)], c.ink, None, 1.6, True)]
    I["monoprint"] = lambda c: [path("M6.5 8.5V2.5H17.5V8.5", c.ink), rect(2.5, 8.5, 19, 9, c.ink, None, 2),
                                rect(6.5, 13.5, 11, 8, c.ink, None, 0.5), line(8.5, 16.5, 15.5, 16.5, c.ink, 1.2)]
    I["monoprintpreview"] = lambda c: mono_doc(c, []) + magnifier(c, 12, 13, 3.8, c.ink, "none", 3.5)
    I["monoprofile"] = lambda c: [circle(12, 12, 9.5, c.ink), circle(12, 9.5, 3.2, c.ink), path("M6 18.5C7.5 14 16.5 14 18 18.5", c.ink)]
    I["monoprofileok"] = lambda c: mono_profile(c, ok(c))
    I["monoprofileerror"] = lambda c: mono_profile(c, err(c))
    I["monoprofileunknown"] = lambda c: mono_profile(c, q(c))
    I["monoprofilewarning"] = lambda c: mono_profile(c, warn(c))
    I["monoprofileproperties"] = lambda c: mono_profile(c, gear(c, 17.5, 17.5, 5, 7, c.ink, "none", True, 1.3))
    I["monoproperties"] = lambda c: sliders(c, c.ink)
    I["monopublish"] = lambda c: [path("M20.5 3.5L3.5 10.5L10 13.5L13.5 20.5Z", c.ink), line(10, 13.5, 20.5, 3.5, c.ink)]
    I["monoquestion"] = lambda c: [circle(12, 12, 9.5, c.ink), text("?", 12, 7, 9.5, c.ink, 1.8, "middle")]
    I["monoundo"] = lambda c: [path("M8 9.5H15A5 5 0 0 1 15 19.5H9", c.ink, None, 1.8), poly([(11, 5.5), (7, 9.5), (11, 13.5)], c.ink, None, 1.8)]
    I["monoredo"] = lambda c: [path("M16 9.5H9A5 5 0 0 0 9 19.5H15", c.ink, None, 1.8), poly([(13, 5.5), (17, 9.5), (13, 13.5)], c.ink, None, 1.8)]
    I["monoreload"] = lambda c: arc_arrow(c, 12, 12, 7.5, 330, 600, c.ink, 1.8, 3.2)
    I["monorefreshview"] = lambda c: [rect(2.5, 3.5, 19, 17, c.ink, None, 1.5)] + arc_arrow(c, 12, 12, 4.5, 330, 600, c.ink, 1.5, 2.4)
    I["monoremove"] = lambda c: [circle(12, 12, 9, c.ink), line(7.5, 12, 16.5, 12, c.ink, 1.8)]
    I["monorenamefile"] = lambda c: [rect(2.5, 7.5, 19, 9, c.ink, None, 1.5), line(6, 12, 11, 12, c.ink, 1.5),
                                     path("M14.5 4.5V19.5M12.5 4.5H16.5M12.5 19.5H16.5", c.ink, None, 1.5)]
    I["monoribboncollapse"] = lambda c: [poly([(6, 15), (12, 9), (18, 15)], c.ink, None, 1.8)]
    I["monoribbonexpand"] = lambda c: [poly([(6, 9), (12, 15), (18, 9)], c.ink, None, 1.8)]
    I["monoribbonoptions"] = lambda c: [rect(2.5, 5.5, 19, 9, c.ink, None, 1.5), circle(7, 19, 1, None, c.ink),
                                        circle(12, 19, 1, None, c.ink), circle(17, 19, 1, None, c.ink)]
    I["monoribbonpeg"] = lambda c: [path("M9 3.5H15L14 9.5L17.5 13H6.5L10 9.5Z", c.ink), line(12, 13, 12, 21, c.ink)]
    I["monoribbonsectionsettings"] = lambda c: [rect(3.5, 3.5, 17, 17, c.ink, None, 1.5)] + arrow(c, 11, 11, 17, 17, c.ink, 3.2, 1.5)
    I["monosavefile"] = lambda c: floppy(c, 3.5, 3.5, 17, c.ink)
    I["monosavefileas"] = lambda c: floppy(c, 2.5, 2.5, 14, c.ink) + pencil(c, 12.5, 22, 22, 12.5, 3.4)
    I["monosavefiletocloud"] = lambda c: mono_cloud(c, []) + arrow(c, 12, 17.5, 12, 8.5, c.ink, 3, 1.6)
    I["monosearch"] = lambda c: magnifier(c, 10, 10, 6.5, c.ink, "none")
    I["monoshare"] = lambda c: [line(7, 12, 17, 6, c.ink), line(7, 12, 17, 18, c.ink), circle(6, 12, 3, c.ink),
                                circle(18, 5.5, 3, c.ink), circle(18, 18.5, 3, c.ink)]
    I["monoshowlogmessages"] = lambda c: [rect(3.5, 3.5, 17, 17, c.ink, None, 1.5)] + \
        [line(7, y, 8, y, c.ink) for y in (8, 12, 16)] + [line(10.5, y, 17, y, c.ink) for y in (8, 12, 16)]
    I["monosnapshot"] = lambda c: camera(c, c.ink)
    I["monosupport"] = lambda c: [circle(12, 12, 9, c.ink), circle(12, 12, 4, c.ink),
                                  path("M5.6 5.6L9.2 9.2M18.4 5.6L14.8 9.2M5.6 18.4L9.2 14.8M18.4 18.4L14.8 14.8", c.ink)]
    I["monotexttospeech"] = lambda c: speaker(c, c.ink) + [path("M15 9A4 4 0 0 1 15 15M17.5 6.5A7.5 7.5 0 0 1 17.5 17.5", c.ink)]
    I["monotoggleon"] = lambda c: toggle(c, True)
    I["monotoggleoff"] = lambda c: toggle(c, False)
    I["monotouchmode"] = lambda c: [path("M9.5 13V5A1.5 1.5 0 0 1 12.5 5V11.5L17.5 12.5A2 2 0 0 1 19 14.8L18 21H10L6 16.3A1.5 1.5 0 0 1 8.3 14.4L9.5 15.5",
                                          c.ink), path("M6 7.5A6 6 0 0 1 16 7.5", c.ink, None, 1.2)]
    I["monouser"] = lambda c: person(c, 12, 12, 1.25, c.ink, "none")
    I["monoview"] = lambda c: eye(c, 12, 12, 1.0, c.ink)
    I["monowarning"] = lambda c: triangle_warn(c, 12, 3, 19, c.ink, "none")
    return I


# ------------------------------------------------------------ pictures


def idea_pic(cx, cy, rx=9, ry=6, col="#7a51c2", fill="#e9e0fa", w=2):
    return ellipse(cx, cy, rx, ry, col, fill, w)


def layout_picture(kind):
    """Layouts on a 100 x 100 grid: root in violet, sub-ideas in blue."""
    root = lambda x, y: ellipse(x, y, 12, 7.5, "#5b3aa0", "#7a51c2", 2)  # noqa: E731
    sub = lambda x, y: rect(x - 9, y - 5, 18, 10, "#2b78d0", "#d8e8fb", 4, 2)  # noqa: E731
    ln = lambda x1, y1, x2, y2: line(x1, y1, x2, y2, "#8b959e", 2.2)  # noqa: E731
    out = []
    nodes = []
    if kind == "star":
        for i in range(6):
            a = math.radians(-90 + 60 * i)
            x, y = 50 + 34 * math.cos(a), 50 + 34 * math.sin(a)
            out.append(ln(50, 50, x, y))
            nodes.append(sub(x, y))
        nodes.append(root(50, 50))
    elif kind in ("topdown", "bottomup"):
        ry, cy = (18, 72) if kind == "topdown" else (82, 28)
        my = (ry + cy) / 2
        out.append(path("M50 %sV%sM18 %sH82" % (n(ry), n(my), n(my)), "#8b959e", None, 2.2))
        for x in (18, 50, 82):
            out.append(ln(x, my, x, cy))
            nodes.append(sub(x, cy))
        nodes.append(root(50, ry))
    elif kind in ("lefttoright", "righttoleft"):
        rx, cx = (22, 76) if kind == "lefttoright" else (78, 24)
        mx = (rx + cx) / 2
        out.append(path("M%s 50H%sM%s 20V80" % (n(rx), n(mx), n(mx)), "#8b959e", None, 2.2))
        for y in (20, 50, 80):
            out.append(ln(mx, y, cx, y))
            nodes.append(sub(cx, y))
        nodes.append(root(rx, 50))
    elif kind in ("listleft", "listright", "listalternating"):
        out.append(ln(50, 18, 50, 86))
        for i, y in enumerate((36, 52, 68, 84)):
            side = {"listleft": -1, "listright": 1, "listalternating": -1 if i % 2 == 0 else 1}[kind]
            x = 50 + side * 26
            out.append(ln(50, y, x, y))
            nodes.append(sub(x, y))
        nodes.append(root(50, 16))
    elif kind in ("chainleft", "chainright", "chainalternating"):
        prev = (50, 14)
        for i, y in enumerate((34, 52, 70, 88)):
            side = {"chainleft": -1, "chainright": 1, "chainalternating": -1 if i % 2 == 0 else 1}[kind]
            x = 50 + side * (16 + (0 if kind == "chainalternating" else i * 5))
            out.append(ln(prev[0], prev[1], x, y))
            nodes.append(sub(x, y))
            prev = (x, y)
        nodes.append(root(50, 14))
    elif kind == "sideways":
        for side in (-1, 1):
            for y in (22, 50, 78):
                out.append(path("M50 50Q%s 50 %s %s" % (n(50 + side * 20), n(50 + side * 34), n(y)), "#8b959e", None, 2.2))
                nodes.append(sub(50 + side * 34, y))
        nodes.append(root(50, 50))
    elif kind == "sandwich":
        for side in (-1, 1):
            for x in (18, 50, 82):
                out.append(path("M50 50Q50 %s %s %s" % (n(50 + side * 20), n(x), n(50 + side * 34)), "#8b959e", None, 2.2))
                nodes.append(sub(x, 50 + side * 34))
        nodes.append(root(50, 50))
    elif kind.startswith("circle"):
        centre = "center" in kind
        ccw = kind.endswith("_cc")
        count = 6
        pos = []
        for i in range(count):
            a = math.radians(-90 + 360.0 * i / count * (-1 if ccw else 1))
            pos.append((50 + 32 * math.cos(a), 50 + 32 * math.sin(a)))
        if centre:
            for p in pos:
                out.append(ln(50, 50, p[0], p[1]))
            for p in pos:
                nodes.append(sub(*p))
            nodes.append(root(50, 50))
        else:
            out.append(circle(50, 50, 32, "#8b959e", None, 2.2))
            for p in pos[1:]:
                nodes.append(sub(*p))
            nodes.append(root(*pos[0]))
        # direction arrow inside the ring
        a0, a1 = (200, 300) if not ccw else (340, 240)
        out += arc_arrow(COLOUR, 50, 50, 16 if centre else 18, a0, a1, "#ee8a17", 2.5, 6)
    return svg(out + nodes, vw=100, vh=100, width=200, height=200)


def link_picture(style=None, arrows=None, caption=None, size=(200, 100)):
    W, H = size
    vw, vh = 100, 100 * H / W
    cy = vh / 2
    out = []
    dash = {"solid": "", "dash": ' stroke-dasharray="8 5"', "dot": ' stroke-dasharray="0.1 5"',
            "dashdot": ' stroke-dasharray="8 4 0.1 4"', "dashdotdot": ' stroke-dasharray="8 4 0.1 4 0.1 4"'}
    x1, x2 = 22, 78
    extra = dash.get(style or "solid", "")
    out.append(line(x1 + 10, cy, x2 - 10, cy, "#37434f", 2.5, extra))
    if arrows:
        kind, where = arrows
        ends = []
        if where in ("up", "both"):
            ends.append((x1 + 10, -1))
        if where in ("down", "both"):
            ends.append((x2 - 10, 1))
        for ex, d in ends:
            tip = (ex, cy)
            back = ex - d * 8
            tri = [tip, (back, cy - 4.5), (back, cy + 4.5)]
            if kind == "filled":
                out.append(poly(tri, "#37434f", "#37434f", 1.5, True))
            elif kind == "outline":
                out.append(poly(tri, "#37434f", "#ffffff", 1.5, True))
            else:
                out.append(poly([tri[1], tip, tri[2]], "#37434f", None, 2))
    out.append(idea_pic(x1, cy, 10, 7, "#5b3aa0", "#7a51c2"))
    out.append(idea_pic(x2, cy, 10, 7))
    return svg(out, vw=vw, vh=vh, width=W, height=H)


def two_ideas_picture(kind):
    """Line colour pictures on a 100 x 100 grid."""
    out = []
    up, down = "#d63b32", "#2b78d0"
    p1, p2 = (25, 25), (75, 75)
    if kind == "solid":
        out.append(line(p1[0], p1[1], p2[0], p2[1], "#2e9a4c", 5))
    elif kind == "gradient":
        out.append('<defs><linearGradient id="g" x1="25" y1="25" x2="75" y2="75" gradientUnits="userSpaceOnUse">'
                   '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>' % (up, down))
        out.append(line(p1[0], p1[1], p2[0], p2[1], "url(#g)", 5))
    elif kind == "up":
        out.append(line(p1[0], p1[1], p2[0], p2[1], up, 5))
    elif kind == "down":
        out.append(line(p1[0], p1[1], p2[0], p2[1], down, 5))
    out.append(ellipse(p1[0], p1[1], 16, 11, "#8e2a24", up, 2))
    out.append(ellipse(p2[0], p2[1], 16, 11, "#1b4f8a", down, 2))
    return svg(out, vw=100, vh=100, width=200, height=200)


def link_style_picture(kind):
    out = []
    if kind == "organic":
        for y in (20, 50, 80):
            out.append(path("M30 50C50 50 52 %s 72 %s" % (n(y), n(y)), "#2e9a4c", None, 5 if y == 50 else 4))
    elif kind == "normal":
        for y in (20, 50, 80):
            out.append(poly([(30, 50), (50, 50), (72, y)], "#2e9a4c", None, 3))
    elif kind == "graduated":
        for y in (20, 50, 80):
            out.append(poly([(28, 46), (72, y - 1), (72, y + 1), (28, 54)], "#2e9a4c", "#2e9a4c", 1, True))
    else:
        for y in (20, 50, 80):
            out.append(line(28, 50, 72, y, "#2e9a4c", 3))
    out.append(ellipse(22, 50, 14, 10, "#5b3aa0", "#7a51c2", 2))
    for y in (20, 50, 80):
        out.append(rect(70, y - 7, 22, 14, "#2b78d0", "#d8e8fb", 4, 2))
    return svg(out, vw=100, vh=100, width=200, height=200)


def link_title_picture(kind, size=(360, 180)):
    """A link with its title between two ideas, 120 x 60 grid."""
    W, H = size
    vw, vh = 120, 120 * H / W
    cy = vh / 2 + 6
    out = []
    link_col = "#2e9a4c"
    out.append(line(24, cy, 96, cy, link_col, 2.5))
    tx, ty = 60, cy - 12
    if kind == "centered":
        ty = cy
    if kind in ("hidden",):
        pass
    else:
        title_col = {"solid": "#d63b32", "link": link_col, "opposite": "#ffffff"}.get(kind, "#37434f")
        back = {"opposite": "#37434f", "tsolid": "#fff1c2", "tmatch": "#d9f1df", "tback": "#f4f4f4"}.get(kind, "#ffffff")
        border = {"tmatch": link_col}.get(kind, "#8b959e")
        if kind == "along":
            out.append('<g transform="rotate(-12 60 %s)">' % n(cy))
            ty = cy - 9
        out.append(rect(tx - 20, ty - 6, 40, 12, border, back, 3, 1.2))
        out.append(text("TITLE", tx, ty - 2.8, 5.6, title_col, 1.2, "middle"))
        if kind == "along":
            out.append("</g>")
    out.append(ellipse(16, cy, 12, 8, "#5b3aa0", "#7a51c2", 2))
    out.append(ellipse(104, cy, 12, 8, "#1b4f8a", "#d8e8fb", 2))
    return svg(out, vw=vw, vh=vh, width=W, height=H)


def idea_title_picture(where):
    out = []
    shape = ellipse(50, 50, 30, 22, "#5b3aa0", "#e9e0fa", 2.5)
    bar = lambda y: [rect(26, y - 7, 48, 14, "#8b959e", "#ffffff", 3, 1.5), text("TITLE", 50, y - 3.5, 7, "#37434f", 1.6, "middle")]  # noqa
    out.append(shape)
    if where == "center":
        out += bar(50)
    elif where == "underneath":
        out += bar(84)
    elif where == "above":
        out += bar(16)
    else:
        out.append(rect(26, 77, 48, 14, "#c4cbd1", None, 3, 1.5, ' stroke-dasharray="3 3"'))
    return svg(out, vw=100, vh=100, width=200, height=200)


def autofill_picture(by_level):
    out = []
    level1 = ["#2b78d0", "#2e9a4c", "#ee8a17", "#d63b32"] if not by_level else ["#2b78d0"] * 4
    pos = [(6, 6), (42, 6), (6, 42), (42, 42)]
    for (x, y) in pos:
        out.append(line(24, 24, x, y, "#8b959e", 1.5))
    for i, (x, y) in enumerate(pos):
        out.append(circle(x, y, 4.5, "#37434f", level1[i], 1.2))
    out.append(ellipse(24, 24, 8, 6, "#37434f", "#7a51c2", 1.5))
    return svg(out, vw=48, vh=48, width=48, height=48)


def referencelink_picture():
    out = [path("M30 50H70", "#2b78d0", None, 2.5, ' stroke-dasharray="6 4"'),
           poly([(62, 45), (70, 50), (62, 55)], "#2b78d0", None, 2.5)]
    out.append(ellipse(20, 50, 12, 8, "#5b3aa0", "#7a51c2", 2))
    out.append(rect(72, 38, 20, 24, "#37434f", "#ffffff", 1, 2))
    out += textlines(COLOUR, 76, 45, [12, 12, 8], 5, "#8b959e", 2)
    return svg(out, vw=100, vh=100, width=200, height=200)


def backdrop_picture(kind):
    if kind == "hills":
        body = ['<rect width="128" height="128" fill="#e6f2fb"/>',
                path("M0 96C32 72 56 80 80 92S112 100 128 88V128H0Z", None, "#cfe6f6"),
                path("M0 112C24 100 48 100 72 110S112 116 128 104V128H0Z", None, "#bddcf1")]
    else:
        body = ['<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fbe9ef"/>'
                '<stop offset="1" stop-color="#f6d3de"/></linearGradient></defs>',
                '<rect width="128" height="128" fill="url(#s)"/>',
                ellipse(40, 36, 22, 7, None, "#fff5f8"), ellipse(96, 84, 26, 8, None, "#fff5f8")]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">%s</svg>\n'
            % "".join(body))


def images():
    """name.png -> (svg text, width, height)"""
    P = {}
    for k in ("chainalternating", "chainleft", "chainright", "bottomup", "topdown", "righttoleft", "lefttoright",
              "sandwich", "sideways", "star", "listalternating", "listleft", "listright"):
        P["layout_%s.png" % k] = (layout_picture(k), 200, 200)
    for k in ("circle", "circle_cc", "circlecenter", "circlecenter_cc"):
        P["layout_%s.png" % k] = (layout_picture(k), 200, 200)
    for name in ("audiodoc", "blankdoc", "folder", "highlighterpenred", "moviedoc", "musicdoc", "textdoc"):
        P[name + ".png"] = (svg(COLOUR_ICONS()[name](COLOUR)), 48, 48)
    P["webdoc.png"] = (svg(COLOUR_ICONS()["webdocument"](COLOUR)), 48, 48)
    P["obkdoc.png"] = (svg(doc(COLOUR) + [g for g in ideamap(COLOUR, 12, 13.5, 0.6)]), 48, 48)
    P["obqdoc.png"] = (svg(doc(COLOUR, fill=COLOUR.hil) + ideamap(COLOUR, 12, 13.5, 0.6) +
                           [rect(6.5, 18, 11, 0.1, COLOUR.warn, None, 0, 1.2)]), 48, 48)
    P["autofill_colorlevel.png"] = (autofill_picture(True), 48, 48)
    P["autofill_colorchapter.png"] = (autofill_picture(False), 48, 48)
    for st in ("solid", "dash", "dot", "dashdot", "dashdotdot"):
        P["linkstyle%s.png" % st] = (link_picture(st), 200, 100)
    for kind in ("filled", "outline", "triangle"):
        for where in ("up", "down", "both"):
            P["linkarrowstyle%s%s.png" % (kind, where)] = (link_picture("solid", (kind, where)), 200, 100)
    for k, f in (("solid", "solid_linecolor"), ("gradient", "gradient_linecolor"), ("up", "upidea_linecolor"),
                 ("down", "downidea_linecolor")):
        P[f + ".png"] = (two_ideas_picture(k), 200, 200)
    for k in ("organic", "normal"):
        P[k + "_linkstyle.png"] = (link_style_picture(k), 200, 200)
    P["graduatedwidth_linkstyle.png"] = (link_style_picture("graduated"), 200, 200)
    P["constantwidth_linkstyle.png"] = (link_style_picture("constant"), 200, 200)
    for k, f in (("solid", "link_solidtitlecolor"), ("link", "link_linktitlecolor"), ("opposite", "link_oppositetitlecolor"),
                 ("centered", "centered_titlelocation"), ("along", "along_titlelocation"), ("hidden", "hidden_titlelocation")):
        P[f + ".png"] = (link_title_picture(k), 360, 180)
    for k, f in (("tsolid", "titlecolor_solid"), ("tmatch", "titlecolor_matchlink"), ("tback", "titlecolor_background")):
        P[f + ".png"] = (link_title_picture(k, (320, 160)), 320, 160)
    for k in ("center", "underneath", "above", "hidden"):
        P["ideatitle_%s.png" % k] = (idea_title_picture(k), 200, 200)
    P["referencelink.png"] = (referencelink_picture(), 200, 200)
    P["Bluehills.png"] = (backdrop_picture("hills"), 128, 128)
    P["PinkSky.png"] = (backdrop_picture("sky"), 128, 128)
    return P


def markers():
    c = COLOUR
    M = {}

    def face(happy):
        mouth = "M8 14.5Q12 18 16 14.5" if happy else "M8 16.5Q12 13 16 16.5"
        return [circle(12, 12, 9.5, "#a06a00", c.hi), circle(9, 9.5, 1.1, None, c.ink), circle(15, 9.5, 1.1, None, c.ink),
                path(mouth, c.ink, None, 1.6)]

    def flag(col):
        return [line(5.5, 2.5, 5.5, 21.5, c.ink, 2), path("M5.5 3.5C10 1.5 12 6 18.5 4V13C12 15 10 10.5 5.5 12.5Z", c.ink, col, 1.2)]

    def bulb(on):
        fill = c.hi if on else c.greyl
        out = [path("M8.5 15.5C6 13.5 5.5 11.5 5.5 9.5A6.5 6.5 0 0 1 18.5 9.5C18.5 11.5 18 13.5 15.5 15.5V17.5H8.5Z", c.ink, fill),
               rect(9, 17.5, 6, 3, c.ink, c.grey, 1, 1.2), line(10, 22, 14, 22, c.ink, 1.4)]
        if on:
            out.append(path("M12 1V0M3 4L2 3M21 4L22 3", c.warn, None, 1.4))
        return out

    M["Bug"] = [ellipse(12, 14, 5.5, 7, c.ink, "#b5442c", 1.4), circle(12, 6.5, 3, c.ink, c.ink, 1.2), line(12, 8, 12, 21, c.ink, 1),
                path("M6.5 11L3 9M6.5 14.5H2.5M6.5 18L3 20M17.5 11L21 9M17.5 14.5H21.5M17.5 18L21 20M10.5 4L9 2M13.5 4L15 2", c.ink, None, 1.4)]
    M["Bulb_Off"] = bulb(False)
    M["Bulb_On"] = bulb(True)
    M["Checkmark_Green"] = [circle(12, 12, 10, None, c.ok), checkmark(6.5, 12.5, 1.5, c.white, 2.8)]
    M["Error"] = [circle(12, 12, 10, None, c.bad), xmark(12, 12, 4.5, c.white, 2.8)]
    M["Favorite"] = [poly(star(12, 12.8, 10.5), "#b07a00", c.hi, 1.4, True)]
    M["Flag_Green"] = flag(c.ok)
    M["Flag_Red"] = flag(c.bad)
    M["Flag_Yellow"] = flag(c.hi)
    M["Heart"] = [path("M12 21C5 16 2.5 12.5 2.5 8.5A4.8 4.8 0 0 1 12 6.5A4.8 4.8 0 0 1 21.5 8.5C21.5 12.5 19 16 12 21Z", "#a3231c", c.bad, 1.4)]
    M["Hyperlink"] = [circle(12, 12, 11, None, c.accl)] + chain(c)
    M["Information"] = [circle(12, 12, 10, None, c.acc), line(12, 10.5, 12, 17.5, c.white, 2.8), line(12, 6.5, 12, 6.6, c.white, 3)]
    M["Lightning"] = [poly([(14, 1.5), (4.5, 13.5), (11, 13.5), (9, 22.5), (19.5, 9.5), (13, 9.5)], "#b07a00", c.hi, 1.4, True)]
    M["No_Entry"] = [circle(12, 12, 10, None, c.bad), rect(5.5, 10, 13, 4, None, c.white, 0.5)]
    M["Question"] = [circle(12, 12, 10, None, c.violet), text("?", 12, 6, 11.5, c.white, 2.4, "middle")]
    M["Smiley_Face"] = face(True)
    M["Unhappy_Face"] = face(False)
    M["Warning"] = triangle_warn(c, 12, 2, 21, c.ink, c.hi)
    M["Wrench"] = COLOUR_ICONS()["optionswrench"](c)
    return {k + ".png": (svg(v, width=32, height=32), 32, 32) for k, v in M.items()}


def cursors():
    """32-unit drawings, black on white; the corners stay white."""
    K, W = "#000000", "#ffffff"
    C = {}
    C["Pencil"] = [path("M3 29L5 21L23 3L29 9L11 27Z", K, W, 2), line(5, 21, 11, 27, K, 2), line(19.5, 6.5, 25.5, 12.5, K, 2),
                   path("M3 29L4 25L7 28Z", K, K, 1)]
    C["Eraser"] = [path("M10 22L24 8L31 15L17 29H13Z", K, W, 2), path("M10 22L17 15L24 22L17 29H13Z", K, K, 2),
                   line(17, 29, 28, 29, K, 2)]
    C["LinkStart"] = [path("M2 2L2 20L7 15.5L10.5 23L13.5 21.5L10.2 14.2H17Z", K, W, 1.6),
                      circle(18, 26, 3.2, K, W, 2), circle(27.5, 19, 3.2, K, W, 2), line(20.5, 24.2, 25, 20.8, K, 2)]
    C["LinkEnd"] = [circle(6, 6, 3.5, K, W, 2), line(8.5, 8.5, 29, 29, K, 2.2), path("M31 31L20 28.5L28.5 20Z", K, K, 1.5)]
    C["RotateAndTilt"] = [line(15, 11, 15, 19, K, 1.6), line(11, 15, 19, 15, K, 1.6),
                          path("M4 15A11 11 0 0 1 23.5 8", K, None, 2.2), path("M26 15A11 11 0 0 1 6.5 22", K, None, 2.2),
                          path("M25 3.5L24.5 9.5L18.5 8.5", K, None, 2.2), path("M5 26.5L5.5 20.5L11.5 21.5", K, None, 2.2)]
    return {k: svg(v, vw=32, vh=32, width=32, height=32) for k, v in C.items()}


# ------------------------------------------------------------- splash


SPLASH_INK = "#2b2f55"


def orb_logo(cx, cy, s):
    """The program's logo: an idea with three orbiting sub-ideas."""
    out = [ellipse(cx, cy, 30 * s, 11 * s, "#9fb8e8", None, 2.2 * s)]
    out.append(ellipse(cx, cy, 30 * s, 11 * s, "#c6b3ee", None, 2.2 * s).replace("/>", ' transform="rotate(60 %s %s)"/>' % (n(cx), n(cy))))
    out.append(ellipse(cx, cy, 30 * s, 11 * s, "#f3c7a0", None, 2.2 * s).replace("/>", ' transform="rotate(-60 %s %s)"/>' % (n(cx), n(cy))))
    out.append(circle(cx, cy, 12 * s, "#5b3aa0", "#7a51c2", 2 * s))
    out.append(circle(cx + 30 * s, cy, 4.5 * s, "#1b4f8a", "#2b78d0", 1.5 * s))
    a = math.radians(60)
    out.append(circle(cx - 30 * s * math.cos(a) * 1, cy - 30 * s * math.sin(a), 4.5 * s, "#8e5a10", "#ee8a17", 1.5 * s))
    out.append(circle(cx - 30 * s * math.cos(a), cy + 30 * s * math.sin(a), 4.5 * s, "#1f6b35", "#2e9a4c", 1.5 * s))
    out.append(circle(cx - 4 * s, cy - 4 * s, 3.5 * s, None, "#b9a2ea"))
    return out


def splash_pictures():
    S = {}
    body = ['<rect x="0" y="0" width="480" height="300" rx="12" fill="#f7f5fd" stroke="#d9d2ef" stroke-width="2"/>',
            path("M0 230C120 200 300 260 480 215V288A12 12 0 0 1 468 300H12A12 12 0 0 1 0 288Z", None, "#ece6fa")]
    body += orb_logo(118, 140, 2.6)
    body.append(text("ORBEL", 232, 110, 48, SPLASH_INK, 7))
    body += textlines(COLOUR, 235, 182, [200], 1, "#c6b3ee", 3)
    body.append(text("IDEAS AND WRITING", 235, 196, 12, "#5b3aa0", 2))
    S["SplashPicture.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="480" height="300" viewBox="0 0 480 300">'
                              '<g fill="none" stroke-linecap="round" stroke-linejoin="round">%s</g></svg>\n' % "".join(body))
    title = [text("ORBEL", 10, 12, 56, SPLASH_INK, 8)]
    S["HomePageTitle.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="320" height="80" viewBox="0 0 320 80">'
                              '<g fill="none" stroke-linecap="round" stroke-linejoin="round">%s</g></svg>\n' % "".join(title))
    S["HomePageLogo.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">'
                             '<g fill="none" stroke-linecap="round" stroke-linejoin="round">%s</g></svg>\n' % "".join(orb_logo(64, 64, 1.75)))
    return S


# ------------------------------------------------------------ renderer

HELPER = r"""
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

static QImage render(const QString &file, int w, int h, QColor background)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QSvgRenderer r(file);
    if (!r.isValid()) { std::fprintf(stderr, "bad svg %s\n", qPrintable(file)); return img; }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(0, 0, w, h));
    return img;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream in(stdin);
    int rc = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split('|');
        if (f.size() < 2) continue;
        if (f[0] == "png") {
            QImage img = render(f[1], f[3].toInt(), f[4].toInt(), Qt::transparent);
            if (!img.convertToFormat(QImage::Format_ARGB32).save(f[2], "PNG", 9)) rc = 1;
        } else if (f[0] == "bmp") {
            const int s = f[3].toInt();
            const QImage img = render(f[1], s, s, Qt::white);
            // One-bit BMP written by hand: white is index 0, black index 1,
            // rows bottom-up and padded to four bytes with zeros.
            const int row = (s + 31) / 32 * 4;
            QByteArray bmp;
            auto put = [&bmp](quint32 v, int bytes) { for (int i = 0; i < bytes; ++i) bmp.append(char((v >> (8 * i)) & 0xff)); };
            bmp.append("BM");
            put(62 + row * s, 4); put(0, 4); put(62, 4);
            put(40, 4); put(s, 4); put(s, 4); put(1, 2); put(1, 2); put(0, 4); put(row * s, 4);
            put(2835, 4); put(2835, 4); put(2, 4); put(2, 4);
            put(0x00ffffff, 4); put(0, 4);
            for (int y = s - 1; y >= 0; --y) {
                QByteArray bits(row, '\0');
                for (int x = 0; x < s; ++x)
                    if (qGray(img.pixel(x, y)) < 128)
                        bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
                bmp.append(bits);
            }
            QFile out(f[2]);
            if (!out.open(QIODevice::WriteOnly) || out.write(bmp) != bmp.size()) rc = 1;
        } else if (f[0] == "sheet") {
            // sheet|out|cell|cols|file;file;...
            const QStringList files = f[4].split(';', Qt::SkipEmptyParts);
            const int cell = f[2].toInt(), cols = f[3].toInt();
            const int rows = (files.size() + cols - 1) / cols;
            const int cw = cell + 96, ch = cell + 18;
            QImage sheet(cols * cw, rows * ch, QImage::Format_ARGB32);
            sheet.fill(Qt::white);
            QPainter p(&sheet);
            QFont font("DejaVu Sans");
            font.setPixelSize(10);
            p.setFont(font);
            for (int i = 0; i < files.size(); ++i) {
                const int x = (i % cols) * cw, y = (i / cols) * ch;
                QString file = files[i];
                QColor bg = Qt::white;
                if (file.startsWith('!')) { file = file.mid(1); bg = QColor(40, 40, 48); }
                p.fillRect(x + 2, y + 2, cell, cell, bg);
                QStringList layers = file.split(',');
                for (const QString &l : layers) {
                    QSvgRenderer r(l);
                    QSizeF vs = r.viewBoxF().size();
                    vs.scale(cell, cell, Qt::KeepAspectRatio);
                    r.render(&p, QRectF(x + 2, y + 2, vs.width(), vs.height()));
                }
                QImage small(16, 16, QImage::Format_ARGB32_Premultiplied);
                small.fill(bg);
                { QPainter sp(&small); sp.setRenderHint(QPainter::Antialiasing);
                  for (const QString &l : layers) { QSvgRenderer r(l); r.render(&sp, QRectF(0, 0, 16, 16)); } }
                p.drawImage(x + cell + 6, y + 2, small);
                p.setPen(Qt::black);
                p.drawText(QRect(x + cell + 4, y + 20, 92, cell), Qt::TextWrapAnywhere, layers.first().section('/', -1).chopped(4));
            }
            p.end();
            if (!sheet.save(f[1])) rc = 1;
        }
    }
    return rc;
}
"""


def build_helper(tmp):
    src = os.path.join(tmp, "render.cpp")
    exe = os.path.join(tmp, "render")
    with open(src, "w") as fh:
        fh.write(HELPER)
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "Qt6Svg", "Qt6Gui", "Qt6Core"]).decode().split()
    subprocess.check_call(["g++", "-std=c++17", "-O1", "-fPIC", src, "-o", exe] + flags)
    return exe


def run_helper(exe, jobs):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    p = subprocess.run([exe], input="\n".join(jobs) + "\n", text=True, env=env)
    if p.returncode:
        sys.exit("the renderer failed")


# --------------------------------------------------------------- main


def write(path_, data):
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", newline="\n") as fh:
        fh.write(data)


def icon_files():
    files = {}
    col = COLOUR_ICONS()
    for name, draw in col.items():
        files[name + ".svg"] = svg(draw(COLOUR))
    for name, draw in OVERLAYS.items():
        files[name + ".svg"] = svg(draw(COLOUR))
    files["overlay_unlocked.svg"] = svg(overlay_unlocked(MONO))
    for name, draw in MONO_ICONS().items():
        body = svg(draw(MONO))
        files[name + ".svg"] = body
    return files


def main():
    sheet_dir = None
    if len(sys.argv) > 2 and sys.argv[1] == "--sheet":
        sheet_dir = sys.argv[2]
    root = os.path.normpath(ROOT)
    icons = icon_files()
    for name, data in icons.items():
        if name.startswith("mono") or name == "overlay_unlocked.svg":
            assert "#800080" in data and not any(t in data for t in ("#ffffff", "#37434f")), name
        write(os.path.join(root, "root", name), data)
    for name, data in splash_pictures().items():
        write(os.path.join(root, "root", name), data)
    tmp = tempfile.mkdtemp(prefix="artwork-")
    try:
        exe = build_helper(tmp)
        jobs = []
        for folder, table in (("Images", images()), ("Markers", markers())):
            os.makedirs(os.path.join(root, folder), exist_ok=True)
            for name, (data, w, h) in table.items():
                src = os.path.join(tmp, folder + "-" + name + ".svg")
                write(src, data)
                jobs.append("png|%s|%s|%d|%d" % (src, os.path.join(root, folder, name), w, h))
        os.makedirs(os.path.join(root, "Cursors"), exist_ok=True)
        for name, data in cursors().items():
            src = os.path.join(tmp, "cursor-" + name + ".svg")
            write(src, data)
            jobs.append("bmp|%s|%s|32" % (src, os.path.join(root, "Cursors", name + ".bmp")))
            jobs.append("bmp|%s|%s|16" % (src, os.path.join(root, "Cursors", name + "16x16.bmp")))
        if sheet_dir:
            os.makedirs(sheet_dir, exist_ok=True)
            r = os.path.join(root, "root")
            names = sorted(icons)
            plain = [os.path.join(r, x) for x in names if not x.startswith("mono") and not x.startswith("overlay")]
            over = [os.path.join(r, x) for x in names if x.startswith("overlay")]
            mono = [os.path.join(r, x) for x in names if x.startswith("mono")]
            half = len(plain) // 2
            cell = int(os.environ.get("ARTWORK_SHEET_CELL", "48"))
            jobs.append("sheet|%s|%d|8|%s" % (os.path.join(sheet_dir, "colour1.png"), cell, ";".join(plain[:half])))
            jobs.append("sheet|%s|%d|8|%s" % (os.path.join(sheet_dir, "colour2.png"), cell, ";".join(plain[half:])))
            jobs.append("sheet|%s|48|8|%s" % (os.path.join(sheet_dir, "overlays.png"),
                                              ";".join(os.path.join(r, "blankdoc.svg") + "," + o for o in over)))
            jobs.append("sheet|%s|48|8|%s" % (os.path.join(sheet_dir, "mono.png"), ";".join(mono)))
            pics = [os.path.join(tmp, x) for x in sorted(os.listdir(tmp)) if x.endswith(".svg")]
            jobs.append("sheet|%s|96|6|%s" % (os.path.join(sheet_dir, "pictures.png"), ";".join(pics)))
            jobs.append("sheet|%s|400|1|%s" % (os.path.join(sheet_dir, "splash.png"),
                                               ";".join(os.path.join(r, x) for x in splash_pictures())))
        run_helper(exe, jobs)
    finally:
        shutil.rmtree(tmp)
    print("wrote %d icon layers, %d pictures, %d markers, %d cursors" % (
        len(icons), len(images()), len(markers()), 2 * len(cursors())))


if __name__ == "__main__":
    main()
