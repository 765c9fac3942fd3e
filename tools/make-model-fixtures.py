#!/usr/bin/env python3
"""Writes the document-model fixtures of tests/data/model/.

  python3 tools/make-model-fixtures.py [output folder]

The compressed form ("z64") is written here without Qt, from its definition:
Base64 of the uncompressed length as four big-endian bytes followed by a
zlib stream. The picture is a PNG written by hand (zlib and CRC-32 from the
standard library), so neither side of the test shares an encoder with the
program.

blob-bytes.xml   a "Blob" titled bytes.bin whose "blobz64" holds the 256 byte
                 values three times, then b"end" (771 bytes).
blob-png.xml     a "Blob" titled pixels.png whose "blobz64" holds a 5 by 3 RGBA
                 PNG; pixel (x, y) is (40x + 10, 100y + 20, 200 - 30x, 255).
blob-4gib.xml    a "Blob" titled huge.bin whose "blobz64" declares 4 GiB - 1
                 bytes but holds a zlib stream of four.
canvas-images.xml  a "Canvas" with four "PNGImageZ64" elements: layer 1 a 4 by 2
                 RGBA PNG whose pixel (x, y) is (60x, 120y, 255 - 60x, 255 - 100y);
                 layer 3 and one without "layer" the 5 by 3 picture of
                 blob-png.xml; layer 0 a stream that declares 4 GiB - 1 bytes.

The files are committed; run this again only to change them. They are read by
tests/model/tst_blobnode.cpp and tests/model/tst_canvasnode.cpp.
"""

import base64
import os
import struct
import sys
import zlib


def z64(data, declared=None):
    length = len(data) if declared is None else declared
    return base64.b64encode(struct.pack(">I", length) + zlib.compress(data)).decode("ascii")


def png_chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_rgba(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00"  # filter type None
        for x in range(width):
            rows += bytes(pixel(x, y))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def blob_element(title, text):
    return ('<Blob title="%s">\n'
            " <blobz64><![CDATA[%s]]></blobz64>\n"
            "</Blob>\n" % (title, text))


def canvas_element(images):
    parts = ['<Canvas title="canvas">\n']
    for layer, text in images:
        attribute = '' if layer is None else ' layer="%d"' % layer
        parts.append(" <PNGImageZ64%s><![CDATA[%s]]></PNGImageZ64>\n" % (attribute, text))
    parts.append("</Canvas>\n")
    return "".join(parts)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "model")
    os.makedirs(out, exist_ok=True)

    data = bytes(range(256)) * 3 + b"end"
    picture = png_rgba(5, 3, lambda x, y: (40 * x + 10, 100 * y + 20, 200 - 30 * x, 255))
    layer_picture = png_rgba(4, 2, lambda x, y: (60 * x, 120 * y, 255 - 60 * x, 255 - 100 * y))
    files = {
        "blob-bytes.xml": blob_element("bytes.bin", z64(data)),
        "blob-png.xml": blob_element("pixels.png", z64(picture)),
        "blob-4gib.xml": blob_element("huge.bin", z64(b"tiny", declared=0xFFFFFFFF)),
        "canvas-images.xml": canvas_element([
            (1, z64(layer_picture)),
            (3, z64(picture)),
            (None, z64(picture)),
            (0, z64(b"tiny", declared=0xFFFFFFFF)),
        ]),
    }
    for name, text in files.items():
        with open(os.path.join(out, name), "w", encoding="ascii", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
