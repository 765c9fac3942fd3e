#!/usr/bin/env python3
"""Writes the Macintosh PICT fixtures of tests/data/pict/ and, when
ImageMagick's convert is installed (Debian package imagemagick), the ones that
it writes.

  python3 tools/make-pict-fixtures.py [output folder]

Each file is a 512-byte empty file header followed by a QuickDraw picture.

v1shapes.pict  version 1, frame left 10, top 20, 100 by 60: pen size 2, then
               outlined (empty fill pattern) rectangle, oval, short lines,
               arc and polygon in black.
v2shapes.pict  version 2 with the extended header, frame 120 by 80: clip
               region, comments (one of odd length, so padded), coloured
               rectangle, rounded rectangle, oval, arc, polygon, a packed
               colour bitmap with rows wider than 250 bytes, a direct-pixel
               bitmap, then an outlined rectangle and the "same" opcodes.
shaft.pict     version 1, frame 100 by 4167: a black block on white with a
               white shaft 80 wide inside it, open only at the bottom edge,
               so that the white background reaches 4157 rows up the shaft.
emptycap.pict  version 1, nothing but the end opcode (13 bytes of picture)
               in a frame of 16384 by 2048, the largest the reader draws.

Written by ImageMagick from generated pixels (true colour, so as direct
pixels, each with the size word 0x0200 whatever the picture's length):
direct30x20.pict     30 by 20, a picture shorter than its size word says.
direct63x40.pict     63 by 40 of noisy pixels: rows of 252 bytes whose
                     component planes (189 bytes) have one-byte counts.
palette30x20.pict    30 by 20 in 8 colours (a packed indexed pixel map),
                     shorter than its size word says.

The files are committed; run this again only to change them. The expected
pixels are checked by tests/media/tst_pictfile.cpp.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile


def w(*values):
    """Big-endian signed or unsigned words."""
    return b"".join(struct.pack(">H", v & 0xFFFF) for v in values)


def rect(top, left, bottom, right):
    return w(top, left, bottom, right)


def rgb(r, g, b):
    return w(r * 257, g * 257, b * 257)


def polygon(points):
    """points as (v, h); the size word counts itself and the bounding box."""
    vs = [p[0] for p in points]
    hs = [p[1] for p in points]
    body = rect(min(vs), min(hs), max(vs), max(hs))
    body += b"".join(w(v, h) for v, h in points)
    return w(2 + len(body)) + body


def region(top, left, bottom, right):
    return w(10) + rect(top, left, bottom, right)


def picture(frame, version2, opcodes):
    """frame as (top, left, bottom, right); opcodes as bytes already laid out."""
    if version2:
        head = rect(*frame) + b"\x00\x11\x02\xff"
    else:
        head = rect(*frame) + b"\x11\x01"
    body = head + opcodes
    size = 2 + len(body)
    return bytes(512) + w(size) + body


def v1shapes():
    op = lambda code: bytes([code])
    ops = b"".join([
        op(0x07) + w(2, 2),                      # PnSize
        op(0x0A) + bytes(8),                     # FillPat: empty, so outlines only
        op(0x30) + rect(25, 15, 45, 45),         # frameRect
        op(0x50) + rect(25, 55, 45, 85),         # frameOval
        op(0x22) + w(70, 15) + bytes([30, 0]),   # ShortLine (15,70) by (+30, 0)
        op(0x23) + bytes([0, 0xF6]),             # ShortLineFrom (0, -10)
        op(0x60) + rect(50, 90, 70, 110) + w(0, 90),  # frameArc, 12 to 3 o'clock
        op(0x70) + polygon([(50, 60), (75, 60), (75, 100)]),  # framePoly
        op(0x00),                                # NOP
        op(0xFF),                                # OpEndPic
    ])
    return picture((20, 10, 80, 110), False, ops)


def packbits_rect():
    """An 8-bit indexed pixel map, 300 pixels wide, two rows, packed."""
    row_bytes = 300
    pixmap = w(0x8000 | row_bytes) + rect(0, 0, 2, 300)
    pixmap += w(0, 0) + struct.pack(">I", 0)          # version, pack type, pack size
    pixmap += struct.pack(">II", 72 << 16, 72 << 16)  # resolutions
    pixmap += w(0, 8, 1, 8) + struct.pack(">III", 0, 0, 0)
    assert len(pixmap) == 46
    table = struct.pack(">IHH", 0, 0, 1) + w(0, 0, 0, 0) + w(1, 65535, 65535, 65535)
    modes = rect(0, 0, 2, 300) + rect(60, 0, 62, 300) + w(0)
    # Each packed row: a run of 300 zeros as PackBits runs of 128, 128 and 44.
    packed_row = bytes([0x81, 0, 0x81, 0, 0xD5, 0])
    rows = b"".join(w(len(packed_row)) + packed_row for _ in range(2))
    return w(0x98) + pixmap + table + modes + rows


def directbits_rect():
    """A 32-bit direct pixel map, 4 pixels wide (16 row bytes), three rows."""
    row_bytes = 16
    pixmap = w(0x8000 | row_bytes) + rect(0, 0, 3, 4)
    pixmap += w(0, 4) + struct.pack(">I", 0)          # version, pack type 4
    pixmap += struct.pack(">II", 72 << 16, 72 << 16)
    pixmap += w(16, 32, 3, 8) + struct.pack(">III", 0, 0, 0)
    modes = rect(0, 0, 3, 4) + rect(64, 0, 67, 4) + w(0)
    packed_row = bytes([0xF5, 0])                     # 12 zero bytes as one run
    rows = b"".join(bytes([len(packed_row)]) + packed_row for _ in range(3))
    return w(0x9A) + struct.pack(">I", 0xFF) + pixmap + modes + rows


def v2shapes():
    op = lambda code: w(code)
    header = w(0xFFFE, 0) + struct.pack(">II", 72 << 16, 72 << 16) + rect(0, 0, 80, 120) + bytes(4)
    parts = [
        op(0x0C00) + header,                     # HeaderOp
        op(0x001E),                              # DefHilite
        op(0x0001) + region(0, 0, 80, 120),      # Clip
        op(0x00A0) + w(100),                     # ShortComment
        op(0x00A1) + w(100, 3) + b"abc",         # LongComment of odd length
        op(0x001A) + rgb(255, 0, 0),             # RGBFgCol red
        op(0x0034) + rect(5, 5, 25, 35),         # fillRect
        op(0x001A) + rgb(0, 128, 0),             # green
        op(0x000B) + w(6, 6),                    # OvSize
        op(0x0041) + rect(5, 45, 25, 75),        # paintRRect
        op(0x001A) + rgb(0, 0, 255),             # blue
        op(0x0054) + rect(5, 85, 25, 115),       # fillOval
        packbits_rect(),
        directbits_rect(),
        op(0x001A) + rgb(255, 0, 255),           # magenta
        op(0x0074) + polygon([(35, 5), (55, 5), (55, 35)]),  # fillPoly
        op(0x0007) + w(3, 3),                    # PnSize
        op(0x0008) + w(8),                       # PnMode
        op(0x0009) + bytes(8),                   # PnPat
        op(0x001A) + rgb(0, 0, 0),               # black
        op(0x0060) + rect(35, 45, 75, 85) + w(90, 90),  # frameArc, 3 to 6 o'clock
        op(0x000A) + bytes(8),                   # FillPat empty: outlines from here on
        op(0x0030) + rect(40, 95, 70, 115),      # frameRect
        op(0x0038),                              # frameSameRect
        op(0x001B) + rgb(255, 255, 0),           # RGBBkCol
        op(0x0000),                              # NOP
        op(0x00FF),                              # OpEndPic
    ]
    # Version 2 opcodes start on even offsets: odd data is followed by a pad
    # byte (the comment and the direct-pixel bitmap here).
    padded = [part + (b"\x00" if len(part) % 2 else b"") for part in parts]
    return picture((0, 0, 80, 120), True, b"".join(padded))


def shaft():
    """The white inside of the block joins the background only at the bottom."""
    op = lambda code: bytes([code])
    ops = b"".join([
        op(0x1A) + rgb(0, 0, 0),                  # RGBFgCol black
        op(0x31) + rect(5, 5, 4167, 95),          # paintRect: the block
        op(0x1A) + rgb(255, 255, 255),            # white
        op(0x31) + rect(10, 10, 4167, 90),        # paintRect: the shaft
        op(0xFF),
    ])
    return picture((0, 0, 4167, 100), False, ops)


def emptycap():
    return picture((0, 0, 2048, 16384), False, bytes([0xFF]))


def ppm(width, height, pixel):
    rows = b"".join(bytes(pixel(x, y)) for y in range(height) for x in range(width))
    return b"P6\n%d %d\n255\n" % (width, height) + rows


def gradient(x, y):
    return (255 - 8 * y, 160, 12 * y)


def noise(x, y):
    # A fixed pseudo-random pattern that packs poorly, so that the picture is
    # longer than 512 bytes.
    v = (x * 7919 + y * 104729 + x * y * 31) & 0xFFFFFF
    return (v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF)


def imagemagick():
    """ImageMagick's convert, or None (another program may own the name)."""
    for name in ("convert", "magick"):
        tool = shutil.which(name)
        if not tool:
            continue
        version = subprocess.run([tool, "-version"], capture_output=True, text=True)
        if "ImageMagick" in version.stdout:
            return tool
    return None


def written_by_imagemagick(out):
    tool = imagemagick()
    if not tool:
        print("ImageMagick not found: direct*.pict and palette*.pict left as they are")
        return
    with tempfile.TemporaryDirectory() as work:
        for name, width, height, pixel, options in (
                ("direct30x20.pict", 30, 20, gradient, []),
                ("direct63x40.pict", 63, 40, noise, []),
                ("palette30x20.pict", 30, 20, gradient, ["-colors", "8", "-type", "Palette"])):
            source = os.path.join(work, name + ".ppm")
            with open(source, "wb") as f:
                f.write(ppm(width, height, pixel))
            subprocess.run([tool, source] + options + [os.path.join(out, name)], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "pict")
    os.makedirs(out, exist_ok=True)
    for name, data in (("v1shapes.pict", v1shapes()), ("v2shapes.pict", v2shapes()),
                       ("shaft.pict", shaft()), ("emptycap.pict", emptycap())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    written_by_imagemagick(out)


if __name__ == "__main__":
    main()
