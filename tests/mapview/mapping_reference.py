#!/usr/bin/env python3
"""Reference numbers for tst_canvasstate's mapping table, computed apart from
the C++ code from the mapping's formulas. Angles are hundredths of a degree;
pi is written 3.1415926535 as the program does. Prints one row per case:
name, tilt, rotation, centre x, y, distance, offset x, y, point x, y,
expected x, y (and the depth for forward rows)."""
import math

PI = 3.1415926535


def rad(a):
    return a * PI / 18000.0


def forward(tilt, rot, cx, cy, d, ox, oy, x, y):
    cr, sr = math.cos(rad(rot)), math.sin(rad(rot))
    ct, st = math.cos(rad(tilt)), math.sin(rad(tilt))
    dx, dy = x - ox - cx, y - oy - cy
    rx, ry = cr * dx - sr * dy, sr * dx + cr * dy
    depth = 1.0 if d == 0 else 1.0 + ry * st / d
    depth = max(depth, 0.05)
    return rx / depth + cx, ry * ct / depth + cy, depth


def inverse(tilt, rot, cx, cy, d, ox, oy, x, y):
    a, b = x - cx, y - cy
    if tilt != 0 and -8950 < tilt < 8950:
        t = rad(tilt)
        den = math.cos(t) * d - math.sin(t) * b
        if abs(den) >= 1e-9:
            a = a * math.cos(t) * d / den
            b = b * d / den
    if rot != 0:
        r = -rad(rot)
        a, b = a * math.cos(r) - b * math.sin(r), a * math.sin(r) + b * math.cos(r)
    return cx + a + ox, cy + b + oy


FORWARD = [
    ("identity", 0, 0, 0, 0, 1, 0, 0, 123.5, -42),
    ("quarter turn", 0, 9000, 0, 0, 1, 0, 0, 1, 0),
    ("tilt and turn", 3000, 4500, 10, 20, 500, 5, -3, 200, 150),
    ("steep tilt used", 8950, 0, 0, 0, 1000, 0, 0, 40, 100),
    ("depth floor", -8000, 0, 0, 0, 10, 0, 0, 20, 500),
    ("distance zero", 6000, 0, 0, 0, 0, 0, 0, 30, 40),
]
INVERSE = [
    ("identity back", 0, 0, 0, 0, 1, 0, 0, 123.5, -42),
    ("offset back", 0, 0, 7, 9, 1, 5, -3, 10, 10),
    ("steep tilt ignored", 8950, 0, 0, 0, 1000, 4, 2, 40, 100),
    ("tilt and turn back", 3000, 4500, 10, 20, 500, 5, -3, 180, 110),
]

for row in FORWARD:
    x, y, depth = forward(*row[1:])
    print("forward", row[0], *row[1:], repr(x), repr(y), repr(depth))
for row in INVERSE:
    x, y = inverse(*row[1:])
    print("inverse", row[0], *row[1:], repr(x), repr(y))
# A point on the horizon: tilt 3000, distance 100, centre (0, 0).
t = rad(3000)
b = math.cos(t) * 100 / math.sin(t)
print("horizon y", repr(b), "den", repr(math.cos(t) * 100 - math.sin(t) * b))
