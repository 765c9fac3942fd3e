#!/usr/bin/env python3
"""Writes the SVGX fixtures of tests/data/svgx/ from the format's description
alone, so that the program's reader is checked against data it did not write.

  python3 tools/make-svgx.py [output folder]

SVGX: one marker byte 0x00, then Z scrambled, where Z is the uncompressed
length as four big-endian bytes followed by a zlib stream of the SVG, and the
scrambler is RC4 whose key schedule stops one step short (255 swaps).

sample.svg      a small drawing with non-ASCII text.
sample.svgx     the same bytes in SVGX form.
farviewbox.svg  a view box whose top lies beyond int range (34 bytes): its
                picture's bounds come back clamped to the whole int range.
farviewbox.svgx the same bytes in SVGX form.

The files are committed; run this again only to change them.
"""

import os
import struct
import sys
import zlib

# The program's format constant (core/util/svgxformat.h), copied on purpose.
KEY = b"orbel.svgx.key.1"

SAMPLE_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">
  <rect x="2" y="2" width="76" height="36" rx="6" style="fill:#2a7fd4;stroke:#103050;stroke-width:2"/>
  <circle cx="20" cy="20" r="10" style="fill:#f0c020"/>
  <text x="36" y="25" font-size="10">Grüße</text>
</svg>
""".encode("utf-8")


FAR_VIEW_BOX_SVG = b'<svg viewBox="0 3333333333 1 4"/>\n'


def scramble(key, data):
    s = list(range(256))
    j = 0
    for i in range(255):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray(len(data))
    i = j = 0
    for n, byte in enumerate(data):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out[n] = byte ^ s[(s[i] + s[j]) & 0xFF]
    return bytes(out)


def to_svgx(svg):
    z = struct.pack(">I", len(svg)) + zlib.compress(svg, 9)
    return b"\x00" + scramble(KEY, z)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "svgx")
    os.makedirs(folder, exist_ok=True)
    for name, svg in (("sample", SAMPLE_SVG), ("farviewbox", FAR_VIEW_BOX_SVG)):
        with open(os.path.join(folder, name + ".svg"), "wb") as f:
            f.write(svg)
        with open(os.path.join(folder, name + ".svgx"), "wb") as f:
            f.write(to_svgx(svg))


if __name__ == "__main__":
    main()
