#!/usr/bin/env python3
"""Writes small documents and has LibreOffice (soffice, Debian package
libreoffice-writer-nogui) save them as RTF, for the RTF reader's tests in
tests/data/rtf/.

  python3 tools/make-rtf-fixtures.py [output folder]

writer.rtf   from writer.fodt: a level-1 heading, a paragraph with bold,
             italic and red runs and a web link, a paragraph with "&", "<"
             and the text "&lt;", two bullet points and an embedded 6 by 4
             PNG picture.
webpage.rtf  from webpage.html: a paragraph with bold, italic and green runs,
             a mail link and an embedded 5 by 5 PNG picture.

The sources are written next to the RTF files. wordprocessor.rtf, in the
same folder, is written by hand and not made here. The files are committed; run
this again only to change them.
"""

import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    row = b"\0" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="Italic" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="Red" style:family="text"><style:text-properties fo:color="#c00000"/></style:style>
  <style:style style:name="Picture" style:family="graphic"><style:graphic-properties style:wrap="none"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:h text:outline-level="1">Fixture Heading</text:h>
   <text:p>Plain start, <text:span text:style-name="Bold">bold words</text:span>, <text:span text:style-name="Italic">italic words</text:span>, <text:span text:style-name="Red">red text</text:span> and <text:a xlink:type="simple" xlink:href="https://example.com/page?a=1&amp;b=2">the example site</text:a>.</text:p>
   <text:p>Ampersand &amp; less-than &lt; and the text &amp;lt; stay.</text:p>
   <text:list>
    <text:list-item><text:p>First point</text:p></text:list-item>
    <text:list-item><text:p>Second point</text:p></text:list-item>
   </text:list>
   <text:p>Picture: <draw:frame draw:style-name="Picture" text:anchor-type="as-char" svg:width="0.6cm" svg:height="0.4cm"><draw:image><office:binary-data>{picture}</office:binary-data></draw:image></draw:frame> end.</text:p>
  </office:text>
 </office:body>
</office:document>
"""

HTML = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Fixture</title></head>
<body>
<p>Web text with <b>strong part</b>, <i>slanted part</i>, <span style="color:#008000">green part</span> and <a href="mailto:someone@example.org">a mail link</a>.</p>
<p>Image <img src="data:image/png;base64,{picture}" width="5" height="5" alt="dot"> here.</p>
</body></html>
"""


def convert(soffice, profile, source, folder):
    subprocess.run([soffice, "-env:UserInstallation=file://" + profile, "--headless",
                    "--convert-to", "rtf:Rich Text Format", "--outdir", folder, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "rtf")
    os.makedirs(folder, exist_ok=True)
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit("soffice not found (Debian package libreoffice-writer-nogui)")

    fodt = os.path.join(folder, "writer.fodt")
    with open(fodt, "w", encoding="utf-8") as f:
        f.write(FODT.replace("{picture}", base64.b64encode(png(6, 4, (0, 0, 255))).decode()))
    html = os.path.join(folder, "webpage.html")
    with open(html, "w", encoding="utf-8") as f:
        f.write(HTML.replace("{picture}", base64.b64encode(png(5, 5, (255, 128, 0))).decode()))

    with tempfile.TemporaryDirectory() as profile:
        convert(soffice, profile, fodt, folder)
        convert(soffice, profile, html, folder)


if __name__ == "__main__":
    main()
