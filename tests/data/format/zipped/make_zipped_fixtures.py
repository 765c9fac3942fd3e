#!/usr/bin/env python3
"""Writes the zipped-form fixtures (*.vlodx) with Python's zipfile, as another
program would write them, not with the program's own writer. The parts are
cut by hand from ../native-1.19.vlod. Beside two good archives (stored and
deflated entries; a compressed part cut into chunks; a rich text as a part)
there is one archive per fault the reader must refuse. Run it again after
changing the text below or the native fixture."""
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NATIVE = open(os.path.join(HERE, "..", "native-1.19.vlod"), encoding="utf-8").read()


def qcompress(data):
    # The compressed-stream form: the inflated size as four big-endian bytes, then zlib.
    return struct.pack(">I", len(data)) + zlib.compress(data)


def cut(text, start, end):
    begin = text.index(start)
    return text[begin:text.index(end, begin) + len(end)]


ROOT_START = NATIVE.index("<Orbel ")
ROOT_TAG = NATIVE[ROOT_START:NATIVE.index(">", ROOT_START) + 1]
DOCUMENT = cut(NATIVE, '<Node id="00000000-0000-4000-8000-000000000002"', "\t\t</Node>")
RESOURCES = cut(NATIVE, '<Node id="00000000-0000-4000-8000-000000000004"', "\t\t</Node>")
BODY = "<![CDATA[<p>Body of the first idea</p>]]>"
RICH_PART = "RTFText_00000000-0000-4000-8000-00000000000a_0.html"
DOCUMENT_WITH_PART = DOCUMENT.replace(
    "<RTFText>" + BODY + "</RTFText>",
    '<RTFText documentpart="%s" mimetype="text/html" encoding="utf-8"/>' % RICH_PART)
assert DOCUMENT_WITH_PART != DOCUMENT

MAIN = """<SplitDoc version="2.0">
 %s
  <Node id="00000000-0000-4000-8000-000000000001" title="root">
   <PlaceHolder title="document" documentpart="%%s" mimetype="%%s" encoding="%%s"/>
   <PlaceHolder title="resources" documentpart="node_resources_0.xml" mimetype="application/xml" encoding="utf-8"/>
  </Node>
 </Orbel>
</SplitDoc>
""" % ROOT_TAG


def manifest(entries):
    lines = ["<!DOCTYPE contents>", "<contents>"]
    for name, mimetype, encoding in sorted(entries):
        lines.append(' <entry name="%s" mimetype="%s" encoding="%s"/>' % (name, mimetype, encoding))
    lines.append("</contents>")
    return "\n".join(lines) + "\n"


def plain_parts():
    """(name, mimetype, encoding, bytes) of a good document with a rich-text part."""
    return [
        ("document.xml", "application/xml", "utf-8",
         (MAIN % ("node_document_0.xml", "application/xml", "utf-8")).encode()),
        ("node_document_0.xml", "application/xml", "utf-8", DOCUMENT_WITH_PART.encode()),
        ("node_resources_0.xml", "application/xml", "utf-8", RESOURCES.encode()),
        (RICH_PART, "text/html", "utf-8", b"<p>Body of the first idea</p>"),
    ]


def put(archive, name, data, compression):
    # A fixed time keeps the fixtures the same from run to run.
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
    info.external_attr = 0o100644 << 16
    archive.writestr(info, data, compress_type=compression)


def write(name, parts, contents=None, compression=zipfile.ZIP_DEFLATED, extra=()):
    path = os.path.join(HERE, name)
    with zipfile.ZipFile(path, "w", compression) as archive:
        for part_name, _, _, data in parts:
            put(archive, part_name, data, compression)
        for entry_name, data in extra:
            put(archive, entry_name, data, compression)
        if contents is None:
            contents = manifest([(p[0], p[1], p[2]) for p in parts])
        if contents is not False:
            put(archive, "contents.xml", contents, compression)
    return path


def replaced(parts, name, data):
    return [(n, m, e, data if n == name else d) for n, m, e, d in parts]


def patch_declared_size(path, entry, size):
    """Sets the inflated size that both headers of the entry declare."""
    data = bytearray(open(path, "rb").read())
    name = entry.encode()
    offset = 0
    while True:
        local = data.index(b"PK\x03\x04", offset)
        name_length = struct.unpack_from("<H", data, local + 26)[0]
        if data[local + 30:local + 30 + name_length] == name:
            struct.pack_into("<I", data, local + 22, size)
            break
        offset = local + 4
    offset = 0
    while True:
        central = data.index(b"PK\x01\x02", offset)
        name_length = struct.unpack_from("<H", data, central + 28)[0]
        if data[central + 46:central + 46 + name_length] == name:
            struct.pack_into("<I", data, central + 24, size)
            break
        offset = central + 4
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    parts = plain_parts()
    write("good-stored.vlodx", parts, compression=zipfile.ZIP_STORED)

    # The document node as two chunks of one compressed stream.
    stream = qcompress(DOCUMENT_WITH_PART.encode())
    half = len(stream) // 2
    chunked = [
        ("document.xml", "application/xml", "utf-8",
         (MAIN % ("node_document_0.xml;node_document_1.xml", "application/octet-stream-compressed", "raw")).encode()),
        ("node_document_0.xml", "application/octet-stream-compressed", "raw", stream[:half]),
        ("node_document_1.xml", "application/octet-stream-compressed", "raw", stream[half:]),
        ("node_resources_0.xml", "application/xml-compressed", "utf-8", qcompress(RESOURCES.encode())),
        (RICH_PART, "text/html", "utf-8", b"<p>Body of the first idea</p>"),
    ]
    write("good-deflated-chunked.vlodx", chunked)

    write("no-manifest.vlodx", parts, contents=False)
    good = open(write("corrupt.vlodx", parts), "rb").read()
    # Damaged in the middle of the first entry's data: its checksum fails.
    damaged = bytearray(good)
    for i in range(60, 90):
        damaged[i] ^= 0x5A
    open(os.path.join(HERE, "corrupt.vlodx"), "wb").write(bytes(damaged))
    write("unexpected-entry.vlodx", parts, extra=[("notes.txt", b"not listed")])
    write("other-element.vlodx", parts,
          contents=manifest([(p[0], p[1], p[2]) for p in parts]).replace("</contents>", " <file name=\"x\"/>\n</contents>"))
    write("empty-contents.vlodx", parts, contents="<!DOCTYPE contents>\n<contents/>\n")
    write("missing-part.vlodx", [p for p in parts if p[0] != RICH_PART],
          contents=manifest([(p[0], p[1], p[2]) for p in parts]))
    write("part-does-not-parse.vlodx", replaced(parts, "node_resources_0.xml", RESOURCES.encode()[:40]))
    compressed_garbage = [(n, m + ("-compressed" if n == "node_resources_0.xml" else ""), e, d) for n, m, e, d in
                          replaced(parts, "node_resources_0.xml", b"\x00\x00\x10\x00garbage, not zlib")]
    write("compressed-does-not-inflate.vlodx", compressed_garbage)
    write("self-naming.vlodx", replaced(parts, "node_resources_0.xml",
                                        b'<Node title="resources"><PlaceHolder documentpart="node_resources_0.xml"/></Node>'))
    write("escaping-entry.vlodx", parts, extra=[("../x", b"outside")])
    # Headers that declare 1 GiB for an entry (over the per-entry cap).
    path = write("oversized-entry.vlodx", parts, extra=[("zeros.bin", bytes(4096))])
    patch_declared_size(path, "zeros.bin", 1 << 30)
    # Headers that declare 100 bytes for data that inflates to 1 MiB.
    path = write("understated-entry.vlodx", replaced(parts, "node_resources_0.xml", RESOURCES.encode() + bytes(1 << 20)))
    patch_declared_size(path, "node_resources_0.xml", 100)
