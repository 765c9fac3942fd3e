#!/usr/bin/env python3
"""Writes every-part.vlod: a native document text, written by hand, that holds
one piece of every kind the split form cuts out (settings, undo history, a
preview, a table, rich texts and tips, PNG and JPEG images, an SVGX image and
a blob), two images with equal data, two images of one owner with different
data, an idea whose id is not fit for a file name, and content elements that
stay inline (no owner id, no CDATA child). Only the payloads are computed
here. Run it again after changing the text below."""
import base64
import os
import struct
import zlib


def z64(data):
    return base64.b64encode(struct.pack(">I", len(data)) + zlib.compress(data)).decode("ascii")


def png(width, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, 1, 8, 2, 0, 0, 0)
    rows = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


# Only its signature matters to the split and the merge, which keep it as it is.
JPEG = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9"
SVGX = zlib.compress(b"<svgx>a vector shape</svgx>")
BLOB = "Plain data kept in the document.\n".encode("utf-8") * 3

TEXT = """<?xml version="1.0" encoding="UTF-8"?>
<!-- outside the root: not part of the document -->
<Orbel version="1.19" title="Every part" author="Hand">
	<Preview encoding="z64" format="png" type="image"><![CDATA[{red}]]></Preview>
	<DocumentSettings title="House style">
		<IdeaStyle name="plain" color="#112233"/>
	</DocumentSettings>
	<Node id="00000000-0000-4000-8000-000000000001" title="root">
		<Node id="00000000-0000-4000-8000-000000000002" title="document">
			<Text id="00000000-0000-4000-8000-00000000000a" title="First">
				<RTFTip><![CDATA[A tip]]></RTFTip>
				<RTFText><![CDATA[<p>Body of the first idea, \u00e4\u00f6\u00fc</p>]]></RTFText>
				<PNGImageZ64><![CDATA[{red}]]></PNGImageZ64>
				<Shape kind="picture">
					<PNGImageZ64><![CDATA[{blue}]]></PNGImageZ64>
				</Shape>
			</Text>
			<Text id="00000000-0000-4000-8000-00000000000b" title="Second">
				<RTFText><![CDATA[<p>Body of the second idea</p>]]></RTFText>
				<PNGImageZ64><![CDATA[{red}]]></PNGImageZ64>
				<JPEGImageZ64><![CDATA[{jpeg}]]></JPEGImageZ64>
				<SVGX64><![CDATA[{svgx}]]></SVGX64>
			</Text>
			<Table id="00000000-0000-4000-8000-00000000000c" title="Table">
				<SpreadSheet rows="2" columns="1">
					<Cell row="0" column="0">1</Cell>
					<Cell row="1" column="0">=A1+1</Cell>
				</SpreadSheet>
			</Table>
			<Text id="../../x;%1 /etc" title="Hostile id">
				<RTFText><![CDATA[<p>named safely</p>]]></RTFText>
			</Text>
			<Group title="No id">
				<RTFText><![CDATA[<p>stays inline</p>]]></RTFText>
				<SpreadSheet rows="1" columns="1"/>
			</Group>
			<Text id="00000000-0000-4000-8000-00000000000d" title="No CDATA">
				<RTFText>plain text child</RTFText>
			</Text>
		</Node>
		<Node id="00000000-0000-4000-8000-000000000004" title="resources">
			<Blob id="00000000-0000-4000-8000-000000000006" title="notes.txt">
				<BlobZ64><![CDATA[{blob}]]></BlobZ64>
			</Blob>
		</Node>
	</Node>
	<UndoStack index="1">
		<Command name="Add idea"/>
	</UndoStack>
</Orbel>
"""

if __name__ == "__main__":
    text = (TEXT.replace("{red}", z64(png(2, (255, 0, 0))))
            .replace("{blue}", z64(png(3, (0, 0, 255))))
            .replace("{jpeg}", z64(JPEG))
            .replace("{svgx}", base64.b64encode(SVGX).decode("ascii"))
            .replace("{blob}", z64(BLOB)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "every-part.vlod")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
