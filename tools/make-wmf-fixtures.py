#!/usr/bin/env python3
"""Writes the Windows metafile fixtures of tests/data/wmf/ and, when libwmf's
wmf2gd is installed (Debian package libwmf-bin), their reference renderings.

  python3 tools/make-wmf-fixtures.py [output folder]

drawing.wmf      placeable, 1000 units per inch, 4 by 2 inches: one of each
                 kind of shape, a clip rectangle, two bitmaps and a line of
                 text.
drawing.ref.png  wmf2gd's rendering of it (72 pixels per inch). wmf2gd fills
                 no ellipses or chords, so only its size is a reference.
plain.wmf        without the placeable header, in twips, 2 by 1 inches.
widedashpen.wmf  placeable, 1000 points square over a window of 10 by 10
                 units: a dash-dot pen 15123 units wide (over a million
                 pixels) outlines a rectangle and an ellipse.
patternbrush.wmf placeable, 72 points square over a window 720 units wide
                 whose origin is not 0 (a tenth of a pixel a unit): the top
                 half filled with a 24-bit 8 by 8 pattern brush (left half of
                 the tile red, right half blue), the bottom half with a 1-bit
                 one (top half of the tile black, bottom half yellow).
viewportext.wmf  without the placeable header: window 4000 by -3000 over a
                 viewport of 400 by 300 device units; blue fills the lower
                 left quarter, red the upper right one.
tinyframe.wmf    placeable, 10 by 1000 twips: half a point wide.
shorttable1.wmf, shorttable4.wmf, shorttable8.wmf
                 placeable, 64 points square: a 16 by 16 bitmap of 1, 4 or 8
                 bits whose colour table has one entry (green) while its
                 pixels use every value the bit count allows (pixel 0 in
                 the top left corner, the highest value beside it). The
                 8-bit one is a DibBitBlt, the others StretchDIB records.
longtable.wmf    placeable, 64 points square: red background, then an 8-bit
                 bitmap that claims 200 colours but carries 4 entries and
                 its pixels: the bitmap is refused and the red stays.
widedashstretched.wmf
                 as widedashpen.wmf, but the window is 500 units wide and 10
                 high (y is stretched fifty times more than x) and the pen's
                 joins are mitred.
farframe.wmf     placeable with a 1 unit per inch and an empty box; the
                 viewport extent alone scales a rectangle 32767 units wide
                 by 32767: its box in bbox() units does not fit in an int.
lodrawing.svg    a drawing that LibreOffice Draw (Debian package
                 libreoffice-draw-nogui), when installed, exports as
                 lodrawing.wmf and renders back as lodrawing.page.png (the
                 picture centred on an A4 page at 96 pixels per inch).

The files are committed; run this again only to change them.
"""

import base64
import os
import shutil
import tempfile
import zlib
import struct
import subprocess
import sys


def words(*values):
    out = b""
    for v in values:
        out += struct.pack("<h" if v < 0x8000 else "<H", v)
    return out


def record(function, params=b""):
    if len(params) % 2:
        params += b"\0"
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def colorref(r, g, b):
    return struct.pack("<I", r | (g << 8) | (b << 16))


def metafile(records, objects, placeable=None):
    body = b"".join(records) + record(0x0000)
    largest = max(struct.unpack_from("<I", r)[0] for r in records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, objects, largest, 0)
    data = header + body
    if placeable:
        box, inch = placeable
        head = struct.pack("<IhhhhhHI", 0x9AC6CDD7, 0, *box, inch, 0)
        checksum = 0
        for i in range(10):
            checksum ^= struct.unpack_from("<H", head, 2 * i)[0]
        data = head + struct.pack("<H", checksum) + data
    return data


# Record builders: parameters in the file's order (last argument first).
def set_window_org(x, y): return record(0x020B, words(y, x))
def set_window_ext(x, y): return record(0x020C, words(y, x))
def set_viewport_org(x, y): return record(0x020D, words(y, x))
def set_viewport_ext(x, y): return record(0x020E, words(y, x))
def set_map_mode(mode): return record(0x0103, words(mode))
def set_bk_mode(mode): return record(0x0102, words(mode))
def set_text_color(r, g, b): return record(0x0209, colorref(r, g, b))
def set_text_align(mode): return record(0x012E, words(mode))
def set_poly_fill_mode(mode): return record(0x0106, words(mode))
def select(index): return record(0x012D, words(index))
def delete(index): return record(0x01F0, words(index))
def save_dc(): return record(0x001E)
def restore_dc(n): return record(0x0127, words(n & 0xFFFF))
def pen(style, width, rgb): return record(0x02FA, words(style, width, 0) + colorref(*rgb))
def brush(style, rgb, hatch=0): return record(0x02FC, words(style) + colorref(*rgb) + words(hatch))
def rectangle(l, t, r, b): return record(0x041B, words(b, r, t, l))
def ellipse(l, t, r, b): return record(0x0418, words(b, r, t, l))
def round_rect(l, t, r, b, w, h): return record(0x061C, words(h, w, b, r, t, l))
def move_to(x, y): return record(0x0214, words(y, x))
def line_to(x, y): return record(0x0213, words(y, x))
def intersect_clip(l, t, r, b): return record(0x0416, words(b, r, t, l))


def arc_like(function, l, t, r, b, xs, ys, xe, ye):
    return record(function, words(ye, xe, ys, xs, b, r, t, l))


def points(pts):
    return b"".join(words(x, y) for x, y in pts)


def polygon(pts): return record(0x0324, words(len(pts)) + points(pts))
def polyline(pts): return record(0x0325, words(len(pts)) + points(pts))


def poly_polygon(polys):
    return record(0x0538, words(len(polys), *[len(p) for p in polys])
                  + b"".join(points(p) for p in polys))


def font(height, weight, face, escapement=0):
    name = face.encode("latin-1")[:31]
    name += b"\0" * (32 - len(name))
    return record(0x02FB, words(height & 0xFFFF, 0, escapement, 0, weight)
                  + bytes([0, 0, 0, 0, 0, 0, 0, 0]) + name)


def text_out(x, y, text):
    raw = text.encode("latin-1")
    if len(raw) % 2:
        raw += b"\0"
    return record(0x0521, words(len(text.encode("latin-1"))) + raw + words(y, x))


def dib(width, height, bits, pixels, palette=()):
    """A BITMAPINFOHEADER bitmap, bottom-up; pixels[row][col] from the top,
    each an (r, g, b) for 24 bits or a palette index for 8, 4 and 1 bits."""
    stride = ((width * bits + 31) // 32) * 4
    rows = b""
    for row in reversed(pixels):
        if bits == 1:
            line = bytes(sum(row[x + i] << (7 - i) for i in range(8) if x + i < width)
                         for x in range(0, width, 8))
        elif bits == 4:
            line = bytes((row[x] << 4) | (row[x + 1] if x + 1 < width else 0)
                         for x in range(0, width, 2))
        else:
            line = b""
            for p in row:
                line += bytes([p[2], p[1], p[0]]) if bits == 24 else bytes([p])
        rows += line + b"\0" * (stride - len(line))
    table = b"".join(bytes([b, g, r, 0]) for r, g, b in palette)
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 0, 0,
                       len(palette), 0)
    return head + table + rows


def stretch_dib(x, y, w, h, bitmap, sw, sh):
    return record(0x0F43, struct.pack("<IH", 0x00CC0020, 0)
                  + words(sh, sw, 0, 0, h, w, y, x) + bitmap)


def dib_pattern_brush(bitmap):
    return record(0x0142, words(5, 0) + bitmap)   # BS_DIBPATTERN, RGB colours


def dib_bit_blt(x, y, w, h, bitmap):
    return record(0x0940, struct.pack("<I", 0x00CC0020) + words(0, 0, h, w, y, x) + bitmap)


RED, GREEN, BLUE = (255, 0, 0), (0, 160, 0), (0, 0, 255)
YELLOW, MAGENTA, CYAN = (255, 220, 0), (200, 0, 200), (0, 200, 200)
ORANGE, BLACK, WHITE = (255, 128, 0), (0, 0, 0), (255, 255, 255)


def drawing():
    checker = dib(4, 4, 24, [[RED if (r + c) % 2 else BLUE for c in range(4)] for r in range(4)])
    stripes = dib(4, 2, 8, [[0, 1, 0, 1], [1, 0, 1, 0]], palette=[GREEN, YELLOW])
    recs = [
        set_map_mode(8),
        set_window_org(0, 0),
        set_window_ext(4000, 2000),
        set_bk_mode(1),
        pen(5, 0, BLACK),            # 0: no outline
        select(0),
        brush(0, WHITE),             # 1
        select(1),
        rectangle(0, 0, 4000, 2000),
        brush(0, RED),               # 2
        select(2),
        rectangle(200, 200, 1000, 800),
        brush(0, GREEN),             # 3
        select(3),
        ellipse(1200, 200, 2000, 800),
        brush(0, BLUE),              # 4
        select(4),
        round_rect(2200, 200, 3000, 800, 400, 400),
        delete(2),
        brush(0, YELLOW),            # takes slot 2 again
        select(2),
        polygon([(3200, 800), (3800, 800), (3500, 200)]),
        brush(0, MAGENTA),           # 5
        select(5),
        set_poly_fill_mode(1),
        poly_polygon([[(200, 1000), (1000, 1000), (1000, 1800), (200, 1800)],
                      [(400, 1200), (800, 1200), (800, 1600), (400, 1600)]]),
        brush(0, ORANGE),            # 6
        select(6),
        arc_like(0x081A, 1200, 1000, 2000, 1800, 2000, 1400, 1600, 1000),   # pie
        arc_like(0x0830, 1200, 1000, 2000, 1800, 1200, 1400, 2000, 1400),   # chord, lower half
        pen(0, 60, BLACK),           # 7
        select(7),
        polyline([(2200, 1000), (2600, 1000), (2600, 1200)]),
        move_to(2200, 1300),
        line_to(3000, 1300),
        arc_like(0x0817, 2200, 1400, 3000, 1900, 3000, 1650, 2200, 1650),   # upper half
        select(0),
        save_dc(),
        intersect_clip(3200, 1000, 3500, 1400),
        brush(0, CYAN),              # 8
        select(8),
        rectangle(3100, 900, 3900, 1500),
        restore_dc(-1),
        stretch_dib(3200, 1500, 300, 300, checker, 4, 4),
        dib_bit_blt(3550, 1500, 4, 2, stripes),
        font(-200, 700, "DejaVu Sans"),   # 9
        select(9),
        set_text_color(*BLACK),
        set_text_align(24),
        text_out(2200, 1000 - 20, "Wmf"),
    ]
    return metafile(recs, 10, placeable=((0, 0, 4000, 2000), 1000))


def plain():
    recs = [
        set_map_mode(8),
        set_window_org(0, 0),
        set_window_ext(2880, 1440),
        brush(0, RED),      # 0
        select(0),
        pen(0, 40, BLUE),   # 1
        select(1),
        rectangle(200, 200, 1300, 1240),
        brush(0, GREEN),    # 2
        select(2),
        ellipse(1580, 200, 2680, 1240),
    ]
    return metafile(recs, 3)


def wide_dash_pen():
    recs = [
        set_window_org(0, 0),
        set_window_ext(10, 10),
        pen(3, 15123, BLACK),        # 0: dash-dot
        select(0),
        brush(0, RED),               # 1
        select(1),
        rectangle(1, 1, 9, 9),
        ellipse(2, 2, 8, 8),
    ]
    return metafile(recs, 2, placeable=((0, 0, 1000, 1000), 72))


def pattern_brush():
    columns = dib(8, 8, 24, [[RED if x < 4 else BLUE for x in range(8)] for _ in range(8)])
    rows = dib(8, 8, 1, [[0 if y < 4 else 1] * 8 for y in range(8)], palette=[BLACK, YELLOW])
    recs = [
        set_map_mode(8),
        set_window_org(37, 53),
        set_window_ext(720, 720),
        pen(5, 0, BLACK),            # 0: no outline
        select(0),
        dib_pattern_brush(columns),  # 1
        select(1),
        rectangle(37, 53, 757, 413),
        dib_pattern_brush(rows),     # 2
        select(2),
        rectangle(37, 413, 757, 773),
    ]
    return metafile(recs, 3, placeable=((0, 0, 720, 720), 720))


def viewport_ext():
    recs = [
        set_map_mode(8),
        set_window_org(0, 3000),
        set_window_ext(4000, -3000),
        set_viewport_org(0, 0),
        set_viewport_ext(400, 300),
        pen(5, 0, BLACK),            # 0: no outline
        select(0),
        brush(0, BLUE),              # 1
        select(1),
        rectangle(0, 0, 2000, 1500),
        brush(0, RED),               # 2
        select(2),
        rectangle(2000, 1500, 4000, 3000),
    ]
    return metafile(recs, 3)


def short_table(bits):
    """Pixel 0 top left, the highest value the bit count allows beside it,
    then every value in turn."""
    top = (1 << bits) - 1
    pixels = [[(r * 16 + c) % (top + 1) for c in range(16)] for r in range(16)]
    pixels[0][0], pixels[0][1] = 0, top
    bitmap = dib(16, 16, bits, pixels, palette=[GREEN])
    draw = dib_bit_blt(0, 0, 16, 16, bitmap) if bits == 8 else stretch_dib(0, 0, 16, 16, bitmap, 16, 16)
    recs = [set_window_org(0, 0), set_window_ext(16, 16), draw]
    return metafile(recs, 0, placeable=((0, 0, 64, 64), 72))


def long_table():
    bitmap = dib(2, 2, 8, [[0, 1], [2, 3]], palette=[GREEN, BLUE, YELLOW, WHITE])
    # Claim 200 colours where the data holds 4 entries and 8 bytes of pixels.
    bitmap = bitmap[:32] + struct.pack("<I", 200) + bitmap[36:]
    recs = [set_window_org(0, 0), set_window_ext(16, 16), pen(5, 0, BLACK), select(0),
            brush(0, RED), select(1), rectangle(0, 0, 16, 16),
            stretch_dib(0, 0, 16, 16, bitmap, 2, 2)]
    return metafile(recs, 2, placeable=((0, 0, 64, 64), 72))


def wide_dash_stretched():
    recs = [
        set_window_org(0, 0),
        set_window_ext(500, 10),
        pen(0x2003, 15123, BLACK),   # 0: dash-dot, mitred joins
        select(0),
        brush(0, RED),               # 1
        select(1),
        rectangle(1, 1, 9, 9),
        ellipse(2, 2, 8, 8),
    ]
    return metafile(recs, 2, placeable=((0, 0, 1000, 1000), 72))


def far_frame():
    recs = [set_viewport_ext(32767, 32767), brush(0, RED), select(0),
            rectangle(0, 0, 32767, 32767)]
    return metafile(recs, 1, placeable=((0, 0, 0, 0), 1))


def tiny_frame():
    recs = [brush(0, RED), select(0), rectangle(0, 0, 10, 1000)]
    return metafile(recs, 1, placeable=((0, 0, 10, 1000), 1440))


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def lodrawing_svg():
    checker = base64.b64encode(png(4, 4, lambda x, y: RED if (x + y) % 2 else BLUE)).decode()
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="8cm" height="4cm" viewBox="0 0 800 400">
  <rect x="4" y="4" width="792" height="392" fill="#ffffff" stroke="#000000" stroke-width="8"/>
  <rect x="40" y="40" width="200" height="140" fill="#e00000" stroke="#000000" stroke-width="6"/>
  <ellipse cx="400" cy="110" rx="110" ry="70" fill="#00a000"/>
  <polygon points="560,180 760,180 660,40" fill="#0000ff"/>
  <rect x="40" y="230" width="200" height="130" rx="30" ry="30" fill="#ffc000"/>
  <polyline points="300,240 500,240 500,360" fill="none" stroke="#800080" stroke-width="12"/>
  <image x="560" y="220" width="80" height="80" image-rendering="pixelated"
         xlink:href="data:image/png;base64,{checker}"/>
  <text x="660" y="300" font-family="DejaVu Sans" font-size="50" fill="#000000">Orb</text>
</svg>
"""


def libreoffice(out):
    svg = os.path.join(out, "lodrawing.svg")
    with open(svg, "w") as f:
        f.write(lodrawing_svg())
    tool = shutil.which("soffice")
    if not tool:
        print("soffice not found: lodrawing.wmf left as it is")
        return
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home)
        subprocess.run([tool, "--headless", "--convert-to", "wmf", "--outdir", out, svg],
                       check=True, env=env)
        subprocess.run([tool, "--headless", "--convert-to", "png", "--outdir", home,
                        os.path.join(out, "lodrawing.wmf")], check=True, env=env)
        shutil.copy(os.path.join(home, "lodrawing.png"), os.path.join(out, "lodrawing.page.png"))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "data", "wmf")
    os.makedirs(out, exist_ok=True)
    tool = shutil.which("wmf2gd")
    for name, data in (("drawing", drawing()), ("plain", plain()),
                       ("widedashpen", wide_dash_pen()), ("patternbrush", pattern_brush()),
                       ("viewportext", viewport_ext()), ("tinyframe", tiny_frame()),
                       ("shorttable1", short_table(1)), ("shorttable4", short_table(4)),
                       ("shorttable8", short_table(8)), ("longtable", long_table()),
                       ("widedashstretched", wide_dash_stretched()),
                       ("farframe", far_frame())):
        with open(os.path.join(out, name + ".wmf"), "wb") as f:
            f.write(data)
    if tool:
        subprocess.run([tool, "-o", os.path.join(out, "drawing.ref.png"),
                        os.path.join(out, "drawing.wmf")], check=True)
    else:
        print("wmf2gd not found: drawing.ref.png left as it is")
    libreoffice(out)


if __name__ == "__main__":
    main()
