#!/usr/bin/env python3
"""Writes the idea-shape pictures compiled in under ":/shapes".

Every picture follows one template: a linear gradient "grad1" from the top
left to the bottom right (#252525 to #757575), a style class "st0" that fills
with it and strokes in black with a width of its own, and the drawing in that
class. The factory turns each file into a recolourable picture shape; the
folder a file sits in is its palette category.

Run from the repository root:  python3 tools/make-shapes.py
"""

import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "shapes")


def num(value):
    """A coordinate in its shortest plain form (at most three decimals)."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(x, y):
    return f"{num(x)},{num(y)}"


def svg_document(view_box, stroke_width, drawings, prefix=""):
    p = prefix
    ns = f' xmlns:svg="http://www.w3.org/2000/svg"' if prefix else ' xmlns="http://www.w3.org/2000/svg"'
    x, y, w, h = view_box
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<{p}svg{ns} version="1.1" viewBox="{num(x)} {num(y)} {num(w)} {num(h)}">',
        f"  <{p}defs>",
        f'    <{p}linearGradient id="grad1" x1="0%" y1="0%" x2="100%" y2="100%">',
        f'      <{p}stop offset="0%" style="stop-color:#252525;stop-opacity:1"/>',
        f'      <{p}stop offset="100%" style="stop-color:#757575;stop-opacity:1"/>',
        f"    </{p}linearGradient>",
        f'    <{p}style type="text/css">.st0{{fill:url(#grad1);stroke:#000000;stroke-width:{num(stroke_width)}}}</{p}style>',
        f"  </{p}defs>",
    ]
    for kind, data in drawings:
        if kind == "polygon":
            lines.append(f'  <{p}polygon class="st0" points="{data}"/>')
        else:
            lines.append(f'  <{p}path class="st0" d="{data}"/>')
    lines.append(f"</{p}svg>")
    return "\n".join(lines) + "\n"


def polygon_view_box(points, stroke_width):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    m = stroke_width
    return (min(xs) - m, min(ys) - m, max(xs) - min(xs) + 2 * m, max(ys) - min(ys) + 2 * m)


def parse_points(text):
    return [tuple(float(v) for v in part.split(",")) for part in text.split()]


# Polygon and path shapes: (category, name, kind, data, stroke width, view box
# or None for the drawing's own bounds, element prefix).
FIXED = [
    ("arrows", "arrow-chevron", "polygon", "0,0 2,0 3,1 2,2 0,2 1,1", 0.1, "svg:"),
    ("arrows", "arrow-down", "polygon", "1,0 1,2 0,2 2,4 4,2 3,2 3,0", 0.1, ""),
    ("arrows", "arrow-left-notched", "polygon", "4,1 2,1 2,0 0,2 2,4 2,3 4,3 3,2", 0.1, ""),
    ("arrows", "arrow-left-right", "polygon", "6,1 2,1 2,0 0,2 2,4 2,3 6,3 6,4 8,2 6,0", 0.1, ""),
    ("arrows", "arrow-left", "polygon", "4,1 2,1 2,0 0,2 2,4 2,3 4,3", 0.1, ""),
    ("arrows", "arrow-pentagon", "polygon", "0,0 2,0 3,1 2,2 0,2", 0.1, ""),
    ("arrows", "arrow-right", "polygon", "0,1 2,1 2,0 4,2 2,4 2,3 0,3", 0.1, ""),
    ("arrows", "arrow-up-down", "polygon", "1,6 1,2 0,2 2,0 4,2 3,2 3,6 4,6 2,8 0,6", 0.1, ""),
    ("arrows", "arrow-up", "polygon", "1,4 1,2 0,2 2,0 4,2 3,2 3,4", 0.1, ""),
    ("geometric", "diamond", "polygon", "1,0 2,1 1,2 0,1", 0.05, ""),
    ("geometric", "heptagon", "polygon", "0,6 0.5,2 5,0 9.5,2 10,6 7.5,9.5 2.5,9.5", 0.15, ""),
    ("geometric", "hexagon", "polygon", "1.5,1 3,1 4,2.5 3,4 1.5,4 0.5,2.5", 0.1, ""),
    ("geometric", "octagon", "polygon",
     "3.55,2.05 5.05,2.05 6.05,3.05 6.05,4.55 5.05,5.55 3.55,5.55 2.55,4.55 2.55,3.05", 0.1, ""),
    ("geometric", "parallelogram-horizontal", "polygon", "1,0 2,0 1,1 0,1", 0.02, ""),
    ("geometric", "parallelogram-vertical", "polygon", "0,1 1,0 1,1 0,2", 0.02, ""),
    ("geometric", "pentagon", "polygon", "0,1.5 2,0 4,1.5 3,3.5 1,3.5", 0.1, ""),
    ("geometric", "trapezoid", "polygon", "1,0 3,0 4,2 0,2", 0.1, ""),
    ("geometric", "triangle-isoceles", "polygon", "5.5,4 6.5,6 4.5,6", 0.05, ""),
    ("geometric", "triangle-rightangle", "polygon", "0,2 2,2 0,0", 0.05, ""),
    ("stars", "star6", "polygon", "0,1 1,1 1.5,0 2,1 3,1 2.5,2 3,3 2,3 1.5,4 1,3 0,3 0.5,2", 0.1, ""),
    ("stars", "star7", "polygon",
     "5,0 6.5,2 9,2 8.5,4.5 10,6.5 8,7 7.5,9.5 5,8 2.5,9.5 2,7 0,6.5 1.5,4.5 1,2 3.5,2", 0.15, ""),
    ("stars", "star8", "polygon",
     "0,3.5 1,2.5 1,1 2.5,1 3.5,0 4.5,1 6,1 6,2.5 7,3.5 6,4.5 6,6 4.5,6 3.5,7 2.5,6 1,6 1,4.5",
     0.15, ""),
]

PATHS = [
    ("geometric", "circle-quarter", "M 0 0 C 0.5,0 1,0.5 1,1 C 1,1 0,1 0,1 C 0,1 0,0 0,0z",
     0.04, (0, 0, 1, 1)),
    ("stars", "star8curved",
     "M 2 0 C 2,1 3,1 3.5,0.5 C 3,1 3,2 4,2 C 3,2 3,3 3.5,3.5 C 3,3 2,3 2,4 C 2,3 1,3 0.5,3.5 "
     "C 1,3 1,2 0,2 C 1,2 1,1 0.5,0.5 C 1,1 2,1 2,0z", 0.1, (0, 0, 4, 4)),
]


# --- callout drawings -------------------------------------------------------

class Path:
    def __init__(self):
        self.parts = []

    def move(self, x, y):
        self.parts.append(f"M {pt(x, y)}")
        return self

    def line(self, x, y):
        self.parts.append(f"L {pt(x, y)}")
        return self

    def cubic(self, c1, c2, end):
        self.parts.append(f"C {pt(*c1)} {pt(*c2)} {pt(*end)}")
        return self

    def arc(self, rx, ry, large, sweep, x, y):
        self.parts.append(f"A {num(rx)} {num(ry)} 0 {large} {sweep} {pt(x, y)}")
        return self

    def close(self):
        self.parts.append("Z")
        return self

    def text(self):
        return " ".join(self.parts)


def box_with_tail(x, y, w, h, r, side, at, width, tip):
    """A (rounded) box whose edge `side` carries a pointed tail: the tail's
    base is centred `at` along that edge (0..1) and `width` wide, its tip at
    the point `tip`. Drawn clockwise from the top-left corner."""
    p = Path()
    # Corner arcs approximated by cubics; r = 0 gives sharp corners.
    k = 0.5523 * r

    def tail(edge_from, edge_to):
        fx, fy = edge_from
        tx, ty = edge_to
        c = at
        b0 = c - width / 2
        b1 = c + width / 2
        p.line(fx + (tx - fx) * b0, fy + (ty - fy) * b0)
        p.line(*tip)
        p.line(fx + (tx - fx) * b1, fy + (ty - fy) * b1)

    p.move(x + r, y)
    if side == "top":
        tail((x + r, y), (x + w - r, y))
    p.line(x + w - r, y)
    if r:
        p.cubic((x + w - r + k, y), (x + w, y + r - k), (x + w, y + r))
    if side == "right":
        tail((x + w, y + r), (x + w, y + h - r))
    p.line(x + w, y + h - r)
    if r:
        p.cubic((x + w, y + h - r + k), (x + w - r + k, y + h), (x + w - r, y + h))
    if side == "bottom":
        tail((x + w - r, y + h), (x + r, y + h))
    p.line(x + r, y + h)
    if r:
        p.cubic((x + r - k, y + h), (x, y + h - r + k), (x, y + h - r))
    if side == "left":
        tail((x, y + h - r), (x, y + r))
    p.line(x, y + r)
    if r:
        p.cubic((x, y + r - k), (x + r - k, y), (x + r, y))
    return p.close()


def ellipse_with_tail(cx, cy, rx, ry, angle, spread, tip, curved=False):
    """An ellipse opened around `angle` (degrees, 90 = down) by `spread`
    degrees, its ends joined to a tail tip, straight or curving."""
    a0 = math.radians(angle - spread / 2)
    a1 = math.radians(angle + spread / 2)
    start = (cx + rx * math.cos(a1), cy + ry * math.sin(a1))
    end = (cx + rx * math.cos(a0), cy + ry * math.sin(a0))
    p = Path().move(*start).arc(rx, ry, 1, 1, *end)
    if curved:
        mid = ((end[0] + tip[0]) / 2 + 1.5, (end[1] + tip[1]) / 2 - 0.5)
        p.cubic(mid, mid, tip)
        back = ((start[0] + tip[0]) / 2 + 0.5, (start[1] + tip[1]) / 2 - 1.0)
        p.cubic(back, back, start)
    else:
        p.line(*tip)
    return p.close()


def circle(p, cx, cy, r, sweep=1):
    """A full circle as two half arcs; sweep 0 runs the other way round, so
    that inside a larger circle it cuts a hole."""
    p.move(cx + r, cy).arc(r, r, 1, sweep, cx - r, cy).arc(r, r, 1, sweep, cx + r, cy).close()
    return p


def cloud(cx, cy, rx, ry, bumps, bulge):
    """A closed cloud outline: points on an ellipse joined by outward arcs."""
    pts = []
    for i in range(bumps):
        a = 2 * math.pi * i / bumps - math.pi / 2
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    p = Path().move(*pts[0])
    for i in range(1, bumps + 1):
        x0, y0 = pts[i - 1]
        x1, y1 = pts[i % bumps]
        chord = math.hypot(x1 - x0, y1 - y0)
        p.arc(chord * bulge, chord * bulge, 0, 1, x1, y1)
    return p.close()


def burst(cx, cy, r_out, r_in, spikes, tip, tip_index):
    """A jagged "shout" outline; one spike is stretched out to the tip."""
    p = Path()
    for i in range(spikes * 2):
        a = math.pi * i / spikes - math.pi / 2
        r = r_out if i % 2 == 0 else r_in
        x, y = cx + r * math.cos(a) * 1.15, cy + r * math.sin(a) * 0.85
        if i == tip_index:
            x, y = tip
        if i == 0:
            p.move(x, y)
        else:
            p.line(x, y)
    return p.close()


def heart_bubble(s):
    """A heart on a 128 box with a small tail at the lower left."""
    p = Path().move(64 * s, 40 * s)
    p.cubic((64 * s, 22 * s), (40 * s, 10 * s), (26 * s, 18 * s))
    p.cubic((8 * s, 28 * s), (8 * s, 56 * s), (24 * s, 72 * s))
    p.line(22 * s, 112 * s)
    p.line(42 * s, 90 * s)
    p.line(64 * s, 112 * s)
    p.line(104 * s, 72 * s)
    p.cubic((120 * s, 56 * s), (120 * s, 28 * s), (102 * s, 18 * s))
    p.cubic((88 * s, 10 * s), (64 * s, 22 * s), (64 * s, 40 * s))
    return p.close()


def bell_bubble():
    """A bell with its clapper, its rim drawn out into a speech tail."""
    p = Path().move(64, 10)
    p.cubic((88, 10), (96, 30), (96, 52))
    p.cubic((96, 74), (100, 84), (114, 94))
    p.line(114, 100)
    p.line(40, 100)
    p.line(18, 122)
    p.line(26, 100)
    p.line(14, 100)
    p.line(14, 94)
    p.cubic((28, 84), (32, 74), (32, 52))
    p.cubic((32, 30), (40, 10), (64, 10))
    p.close()
    circle(p, 64, 108, 8)
    return p


def sun_bubble():
    """A sun: a disc with a speech tail and fifteen rays around it."""
    paths = []
    cx, cy, r = 64, 60, 30
    p = Path()
    a0, a1 = math.radians(100), math.radians(130)
    start = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    end = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p.move(*start).arc(r, r, 1, 1, *end).line(44, 124).close()
    paths.append(p.text())
    for i in range(15):
        a = 2 * math.pi * i / 15 - math.pi / 2
        if abs(math.degrees(a) % 360 - 115) < 20:
            a += math.radians(12)
        inner, outer, half = r + 5, r + 22, math.radians(5)
        ray = Path()
        ray.move(cx + inner * math.cos(a - half), cy + inner * math.sin(a - half))
        ray.line(cx + outer * math.cos(a), cy + outer * math.sin(a))
        ray.line(cx + inner * math.cos(a + half), cy + inner * math.sin(a + half))
        paths.append(ray.close().text())
    return paths


def callouts():
    s24 = []
    s24.append(("callout 1", box_with_tail(2, 3, 20, 13, 3, "bottom", 0.75, 0.18, (5, 21))))
    s24.append(("callout 2", box_with_tail(2, 3, 20, 13, 3, "bottom", 0.25, 0.18, (19, 21))))
    s24.append(("callout 3", box_with_tail(2, 3, 20, 13, 0, "bottom", 0.7, 0.2, (4, 22))))
    s24.append(("callout 4", box_with_tail(6, 4, 16, 14, 0, "left", 0.4, 0.25, (1, 16))))
    s24.append(("callout 5", ellipse_with_tail(12, 10, 10, 7, 120, 30, (4, 22))))
    s24.append(("callout 6", ellipse_with_tail(12, 10, 10, 7, 60, 30, (20, 22))))
    thought = cloud(12, 9, 9, 6, 9, 0.62)
    circle(thought, 6, 18.5, 1.6)
    circle(thought, 3.5, 21.5, 1)
    s24.append(("callout 7", thought))
    s24.append(("callout 8", box_with_tail(2, 8, 20, 13, 3, "top", 0.3, 0.2, (5, 2))))
    s24.append(("callout 9", box_with_tail(2, 4, 16, 14, 3, "right", 0.4, 0.25, (23, 18))))
    s24.append(("callout 10", ellipse_with_tail(12, 10, 10, 7, 115, 28, (3, 22.5), curved=True)))
    s24.append(("callout 11", burst(12, 10.5, 10, 6.5, 12, (5, 23), 15)))
    docs = {}
    for name, path in s24:
        docs[name] = svg_document((0, 0, 24, 24), 0.5, [("path", path.text())])
    big_cloud = cloud(64, 52, 50, 34, 11, 0.6)
    circle(big_cloud, 34, 102, 8)
    circle(big_cloud, 20, 118, 5)
    docs["callout cloud"] = svg_document((0, 0, 128, 128), 2, [("path", big_cloud.text())])
    docs["callout bell"] = svg_document((0, 0, 128, 128), 2, [("path", bell_bubble().text())])
    docs["callout love it"] = svg_document((0, 0, 128, 128), 2,
                                           [("path", heart_bubble(1).text())])
    ring = Path()
    circle(ring, 32, 28, 24)
    circle(ring, 32, 28, 16, sweep=0)
    disc = Path()
    circle(disc, 12, 57, 5)
    docs["callout circle"] = svg_document(
        (0, 0, 64, 64), 1,
        [("path", ring.text()), ("path", disc.text())])
    docs["callout sun"] = svg_document((0, 0, 128, 128), 1,
                                       [("path", d) for d in sun_bubble()])
    return docs


def write(category, name, text):
    folder = os.path.join(ROOT, category)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    count = 0
    for category, name, kind, data, width, prefix in FIXED:
        box = polygon_view_box(parse_points(data), width)
        write(category, name, svg_document(box, width, [(kind, data)], prefix))
        count += 1
    for category, name, data, width, box in PATHS:
        m = width
        write(category, name,
              svg_document((box[0] - m, box[1] - m, box[2] + 2 * m, box[3] + 2 * m), width,
                           [("path", data)]))
        count += 1
    for name, text in callouts().items():
        write("callouts", name, text)
        count += 1
    print(f"{count} shape pictures written to {os.path.normpath(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
