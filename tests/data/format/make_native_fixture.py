#!/usr/bin/env python3
"""Writes native-1.19.vlod: a version 1.19 document written by hand, not by
the program's writer, so that reading it tests the reader against the format
rather than against the writer. Only the z64 payloads are computed here: a
qCompress stream (the inflated size as four big-endian bytes, then zlib) in
Base64. Run it again after changing the text below."""
import base64
import os
import struct
import zlib


def z64(data):
    return base64.b64encode(struct.pack(">I", len(data)) + zlib.compress(data)).decode("ascii")


def png_2x1():
    # A 2 x 1 RGB picture: one red pixel, one blue pixel.
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", 2, 1, 8, 2, 0, 0, 0)
    rows = b"\x00" + b"\xff\x00\x00" + b"\x00\x00\xff"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


NOTES = "Plain data kept in the document.\n".encode("utf-8")

TEXT = """<?xml version="1.0" encoding="UTF-8"?>
<Orbel version="1.19" contentver="3.4.5" author="Ada Author" title="Hand-written &amp; read" notes="Two ideas, one link" tags="alpha;beta" accessible="true" categories="work;home" priority="3" language="en_GB" autosave="false" locked="true">
	<Node id="00000000-0000-4000-8000-000000000001" title="root">
		<Node id="00000000-0000-4000-8000-000000000002" title="document">
			<Canvas id="00000000-0000-4000-8000-000000000003" title="canvas" size="800,600" origin="-400,-300" color="#fafafa" alignment="centered" gridvisibility="notvisible" gridcolor="#c0c0c0" gridlinedistance="20" gridlinewidth="1" snaptogrid="false" rotationcenterideaid="00000000-0000-0000-0000-000000000000">
				<PNGImageZ64><![CDATA[{canvas}]]></PNGImageZ64>
				<PNGImageZ64 layer="0"><![CDATA[{canvas}]]></PNGImageZ64>
			</Canvas>
			<Text id="00000000-0000-4000-8000-00000000000a" title="First idea" linecolor="#112233" fillcolor="#ffeedd" neighbours="00000000-0000-4000-8000-00000000000c" iscentralidea="true" shapenodeid="00000000-0000-4000-8000-000000000005" x="-100" y="0" z="1" matrix="id" circlecentrex="0" circlecentrey="0" fittitle="dontfit" reftype="article">
				<RTFTip><![CDATA[A tip]]></RTFTip>
				<RTFText><![CDATA[<p>Body of the first idea</p>]]></RTFText>
			</Text>
			<Text id="00000000-0000-4000-8000-00000000000b" title="Second idea" linecolor="#000000" neighbours="00000000-0000-4000-8000-00000000000c" shapenodeid="00000000-0000-4000-8000-000000000005" x="100" y="0" z="2" matrix="id" circlecentrex="0" circlecentrey="0" fittitle="dontfit" reftype="article"/>
			<Link id="00000000-0000-4000-8000-00000000000c" title="" neighbours="00000000-0000-4000-8000-00000000000a,00000000-0000-4000-8000-00000000000b" points="" linecoloralgorithm="none" linewidthstyle="constant" titlefillcoloralgorithm="none" titletextcoloralgorithm="none" usedefaultshape="true" linkdir="1"/>
		</Node>
		<Node id="00000000-0000-4000-8000-000000000004" title="resources">
			<Shape id="00000000-0000-4000-8000-000000000005" title="circle">
				<ShapeCircle name="circle" longname="Circle" dispname="Circle"/>
			</Shape>
			<Blob id="00000000-0000-4000-8000-000000000006" title="notes.txt">
				<BlobZ64><![CDATA[{notes}]]></BlobZ64>
			</Blob>
		</Node>
	</Node>
</Orbel>
"""

if __name__ == "__main__":
    text = TEXT.replace("{canvas}", z64(png_2x1())).replace("{notes}", z64(NOTES))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "native-1.19.vlod")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
