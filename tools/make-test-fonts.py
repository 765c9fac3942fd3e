#!/usr/bin/env python3
"""Writes the TrueType fonts of tests/data/fonts/.

  python3 tools/make-test-fonts.py [output folder]

tallfallback.ttf  family "Orbel Tall Fallback", 1000 units per em, ascent
                  2000 and descent 1000: a line holding one of its glyphs is
                  three ems high, far higher than one in any ordinary font.
                  It has glyphs only for U+E000..U+E003 (private use, which
                  the ordinary fonts leave empty) and for U+65E5 and U+672C
                  (two Han characters, which Qt lays out apart from Latin
                  text), each a square one em wide, so that a test font
                  lacks them and takes them from this one when it lists it
                  among its families.
shortfallback.ttf family "Orbel Short Fallback", the same glyphs with ascent
                  500 and descent 200: lower than any ordinary font's, so
                  that its glyphs raise no line of a font that lends them.

Written with the standard library alone, so that the fonts need nothing
installed; the tables are the fewest FreeType and fontconfig read.
"""
import os
import struct
import sys

UNITS_PER_EM = 1000
# Runs of characters: first and count.
CHAR_RUNS = [(0xE000, 4), (0x65E5, 1), (0x672C, 1)]
CHAR_COUNT = sum(count for _, count in CHAR_RUNS)


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def square_glyph(size):
    # One contour of four on-curve points, coordinates as words.
    points = [(50, 0), (50, size), (50 + size, size), (50 + size, 0)]
    out = struct.pack(">hhhhh", 1, 50, 0, 50 + size, size)
    out += struct.pack(">H", 3)  # last point of the contour
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([0x01] * 4)  # on curve, x and y as signed words
    last = 0
    for x, _ in points:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for _, y in points:
        out += struct.pack(">h", y - last)
        last = y
    return out + b"\0" * (-len(out) % 4)


def name_table(family):
    records = [(1, family), (2, "Regular"), (3, family + " Regular"), (4, family),
               (6, family.replace(" ", "") + "-Regular")]
    strings = b""
    entries = b""
    for name_id, text in records:
        encoded = text.encode("utf-16-be")
        entries += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    header = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    return header + entries + strings


def cmap_table():
    # Format 4: a segment for each run, in order of characters, the glyphs
    # in the order of the runs from 1; then the closing 0xFFFF one.
    starts, ends, deltas = [], [], []
    glyph = 1
    for first, count in CHAR_RUNS:
        starts.append(first)
        ends.append(first + count - 1)
        deltas.append((glyph - first) & 0xFFFF)
        glyph += count
    order = sorted(range(len(starts)), key=lambda i: starts[i])
    starts = [starts[i] for i in order] + [0xFFFF]
    ends = [ends[i] for i in order] + [0xFFFF]
    deltas = [deltas[i] for i in order] + [1]
    seg_count = len(ends)
    search_range = 2 * (1 << (seg_count.bit_length() - 1))
    entry_selector = seg_count.bit_length() - 1
    range_shift = 2 * seg_count - search_range
    body = struct.pack(">HHHH", 2 * seg_count, search_range, entry_selector, range_shift)
    body += struct.pack(">%dH" % seg_count, *ends) + struct.pack(">H", 0)
    body += struct.pack(">%dH" % seg_count, *starts)
    body += struct.pack(">%dH" % seg_count, *deltas)
    body += struct.pack(">%dH" % seg_count, *([0] * seg_count))
    subtable = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + subtable


def os2_table(ascent, descent):
    return struct.pack(
        ">HhHHHhhhhhhhhhhh10s4I4sHHHhhhHHII",
        4,  # version
        UNITS_PER_EM,  # average width
        400, 5, 0,  # weight, width, embedding allowed
        650, 600, 0, 75, 650, 600, 0, 350, 50, 250,  # sub- and superscripts, strikeout
        0,  # family class
        bytes(10),  # panose
        1, 1 << 27 | 1 << 28, 0, 0,  # Unicode ranges: Basic Latin, CJK Unified Ideographs, Private Use Area
        b"ORBL",
        0x40,  # regular
        min(first for first, _ in CHAR_RUNS), 0xFFFF,  # first and last character
        ascent, -descent, 0,  # typographic ascender, descender, line gap
        ascent, descent,  # Windows ascent and descent
        1, 0,  # code pages: Latin 1
    ) + struct.pack(">hhHHH", 0, min(ascent, UNITS_PER_EM - 100), 0, 0, 0)


def font(family, ascent, descent):
    glyph_count = 1 + CHAR_COUNT  # .notdef, then the squares
    size = min(ascent, UNITS_PER_EM - 100)
    glyph = square_glyph(size)
    glyf = glyph * glyph_count
    loca = struct.pack(">%dH" % (glyph_count + 1), *[i * len(glyph) // 2 for i in range(glyph_count + 1)])
    hmtx = struct.pack(">Hh", UNITS_PER_EM, 50) * glyph_count
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS_PER_EM,
                       0, 0, 50, 0, 50 + size, size, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, ascent, -descent, 0, UNITS_PER_EM, 50, 50,
                       50 + size, 1, 0, 0, 0, 0, 0, 0, 0, glyph_count)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, glyph_count, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    tables = {
        b"OS/2": os2_table(ascent, descent), b"cmap": cmap_table(), b"glyf": glyf, b"head": head, b"hhea": hhea,
        b"hmtx": hmtx, b"loca": loca, b"maxp": maxp, b"name": name_table(family), b"post": post,
    }
    count = len(tables)
    search_range = 16 * (1 << (count.bit_length() - 1))
    directory = struct.pack(">IHHHH", 0x00010000, count, search_range, count.bit_length() - 1,
                            16 * count - search_range)
    offset = 12 + 16 * count
    body = b""
    for tag in sorted(tables):
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = directory + body
    # The whole font's checksum, set into head as its adjustment.
    adjustment = (0xB1B0AFBA - checksum(whole)) & 0xFFFFFFFF
    at = whole.index(head)
    return whole[:at + 8] + struct.pack(">I", adjustment) + whole[at + 12:]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "fonts")
    os.makedirs(folder, exist_ok=True)
    for name, family, ascent, descent in (("tallfallback.ttf", "Orbel Tall Fallback", 2000, 1000),
                                          ("shortfallback.ttf", "Orbel Short Fallback", 500, 200)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(font(family, ascent, descent))


if __name__ == "__main__":
    main()
