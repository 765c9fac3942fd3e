#!/usr/bin/env python3
"""Writes small documents and has LibreOffice (soffice, Debian package
libreoffice-writer-nogui) and pandoc (Debian package pandoc) save them as RTF,
or writes RTF itself where no packaged writer produces the form, for the RTF
reader's tests in tests/data/rtf/.

  python3 tools/make-rtf-fixtures.py [output folder]

writer.rtf          from writer.fodt by LibreOffice: a level-1 heading, a
                    paragraph with bold, italic and red runs and a web link, a
                    paragraph with "&", "<" and the text "&lt;", two bullet
                    points and an embedded 6 by 4 PNG picture.
webpage.rtf         from webpage.html by LibreOffice: a paragraph with bold,
                    italic and green runs, a mail link and an embedded 5 by 5
                    PNG picture.
officelist.rtf      from officelist.html by LibreOffice: a paragraph, three
                    bullet points, a paragraph with a soft hyphen, a
                    non-breaking hyphen and a non-breaking space.
officefootnote.rtf  from officefootnote.md by pandoc (to .docx), then
                    LibreOffice: dashes, a footnote and three bullet points.
converter.rtf       from converter.md by pandoc: dashes and quotes as Unicode
                    escapes with one-character fallbacks, a footnote and three
                    bullet points.
symbols.rtf         written here as word processors write it: the symbol
                    control words for bullets, dashes and quotation marks.
pictures.rtf        written here as office suites lay out a picture given
                    twice (a PNG or JPEG for newer readers, a metafile copy for
                    older ones), with the metafile copies a writer leaves empty
                    or broken: a 0 x 0 window, a file cut short, a file that
                    draws nothing.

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


OFFICE_LIST_HTML = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Lists</title></head>
<body>
<p>Before the list.</p>
<ul>
<li>Apple</li>
<li>Banana</li>
<li>Cherry</li>
</ul>
<p>After the list: soft&shy;hyphen, non&#8209;breaking hyphen, no&nbsp;break.</p>
</body></html>
"""

FOOTNOTE_MD = """An em—dash, an en–dash and “quotes”.

The claim[^1] stands.

- Red
- Green
- Blue

[^1]: Footnote text here.
"""

CONVERTER_MD = """em—dash and en–dash, “double” and ‘single’.

The claim[^1] stands.

- Red
- Green
- Blue

[^1]: Footnote text here.
"""

# Word processors write these characters as symbol control words.
SYMBOLS_RTF = r"""{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}}
{\*\generator Word Processor;}\pard\plain \ltrpar\ql \f0\fs24 {\bullet} Item\par
\pard\plain \ltrpar\ql \f0\fs24 1990\endash 1995\emdash over\par
\pard\plain \ltrpar\ql \f0\fs24 \lquote single\rquote  and \ldblquote double\rdblquote\par
}
"""

# A 16 x 8 JPEG, left half red and right half blue, written by Qt's JPEG
# writer at quality 100 (Python has no JPEG writer of its own).
JPEG_16x8 = (
    "/9j/4AAQSkZJRgABAQEAYABgAAD/2wBDAAEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEB"
    "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQH/2wBDAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEB"
    "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQH/wAARCAAIABADASIAAhEBAxEB/8QAHwAAAQUBAQEB"
    "AQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKB"
    "kaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1"
    "dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl"
    "5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcF"
    "BAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5"
    "OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0"
    "tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwD8X6/Ieiiv"
    "9UP9GX/5zY/71u/+D2f7Uf6Qz/ziH/3n7/4Ch//Z")


def metafile(records, window=None):
    """A metafile without the placeable header, as RTF stores it: the given
    (function, parameters) records after an optional window, then the end."""
    body = b""
    if window is not None:
        records = [(0x020B, [0, 0]), (0x020C, [window[1], window[0]])] + records
    for function, parameters in records + [(0x0000, [])]:
        body += struct.pack("<IH", 3 + len(parameters), function)
        body += b"".join(struct.pack("<h", p) for p in parameters)
    largest = max(3 + len(p) for _, p in records + [(0, [])])
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 1, largest, 0)
    return header + body


def hex_lines(data):
    text = data.hex()
    return "\n".join(text[i:i + 128] for i in range(0, len(text), 128))


def shape_picture(blip, data, width, height, copy):
    """A picture as office suites store it: the picture itself in \\shppict,
    a metafile copy in \\nonshppict."""
    size = "\\picscalex100\\picscaley100\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d" % (
        width, height, width * 15, height * 15)
    return ("{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv pic}}}%s\\%s\n%s}}"
            "{\\nonshppict{\\pict%s\\wmetafile8\n%s}}") % (
        size, blip, hex_lines(data), size, hex_lines(copy))


def pictures_rtf():
    # The record of a copy that holds the picture in a form older readers
    # do not draw: a comment.
    comment = [(0x0626, [15, 4, 0x4D45, 0x4346])]
    red_rectangle = [(0x02FC, [0, 0x00FF, 0, 0]), (0x012D, [0]), (0x041B, [8, 8, 0, 0])]
    empty_window = metafile(comment, window=(0, 0))
    cut_short = metafile(red_rectangle, window=(8, 8))[:30]
    draws_nothing = metafile(comment, window=(8, 8))
    return ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
            "\\pard\\plain \\ql A %s\n\\par \\pard\\plain \\ql B %s\n"
            "\\par \\pard\\plain \\ql C %s\n\\par }\n") % (
        shape_picture("pngblip", png(6, 4, (0, 160, 0)), 6, 4, empty_window),
        shape_picture("jpegblip", base64.b64decode(JPEG_16x8), 16, 8, cut_short),
        shape_picture("pngblip", png(3, 5, (255, 255, 0)), 3, 5, draws_nothing))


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

    pandoc = shutil.which("pandoc")
    if not pandoc:
        sys.exit("pandoc not found (Debian package pandoc)")

    lists = os.path.join(folder, "officelist.html")
    with open(lists, "w", encoding="utf-8") as f:
        f.write(OFFICE_LIST_HTML)
    footnote_md = os.path.join(folder, "officefootnote.md")
    with open(footnote_md, "w", encoding="utf-8") as f:
        f.write(FOOTNOTE_MD)
    converter_md = os.path.join(folder, "converter.md")
    with open(converter_md, "w", encoding="utf-8") as f:
        f.write(CONVERTER_MD)
    subprocess.run([pandoc, "--standalone", converter_md, "-o",
                    os.path.join(folder, "converter.rtf")], check=True)
    with open(os.path.join(folder, "symbols.rtf"), "w", encoding="ascii", newline="\r\n") as f:
        f.write(SYMBOLS_RTF)
    with open(os.path.join(folder, "pictures.rtf"), "w", encoding="ascii") as f:
        f.write(pictures_rtf())

    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as work:
        convert(soffice, profile, fodt, folder)
        convert(soffice, profile, html, folder)
        convert(soffice, profile, lists, folder)
        docx = os.path.join(work, "officefootnote.docx")
        subprocess.run([pandoc, footnote_md, "-o", docx], check=True)
        convert(soffice, profile, docx, folder)


if __name__ == "__main__":
    main()
