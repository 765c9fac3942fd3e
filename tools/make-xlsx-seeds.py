#!/usr/bin/env python3
"""Writes the seeds of the workbook fuzz target into fuzz/corpus/xlsx/.

  python3 tools/make-xlsx-seeds.py [output folder]

Hand-built packages, one shape each, as other programs write them:
plain.xlsx        shared strings, numbers, a formula, a font, fills, an
                  alignment and a protection.
inline.xlsx       inline strings, no shared strings part, cells and rows
                  without addresses.
prefixed.xlsx     every element with an "x:" prefix.
reordered.xlsx    three sheets stored out of order (sheet3.xml first).
shared.xlsx       a shared formula over A1:A3, booleans, "str" and "e" cells,
                  rich runs and phonetic readings.
When LibreOffice (soffice) is installed, also libreoffice.xlsx: a small
flat spreadsheet of two sheets converted by it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def package(path, sheets, shared=None, styles=None, prefix=""):
    p = prefix + ":" if prefix else ""
    xmlns = 'xmlns:%s="%s"' % (prefix, MAIN) if prefix else 'xmlns="%s"' % MAIN
    parts = {}
    entries = []
    rels = []
    for i, (name, part, rows) in enumerate(sheets):
        entries.append('<%ssheet name="%s" sheetId="%d" r:id="rId%d"/>' % (p, name, i + 1, i + 10))
        rels.append('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/%s"/>' % (i + 10, REL, part))
        parts["xl/worksheets/" + part] = '<%sworksheet %s><%ssheetData>%s</%ssheetData></%sworksheet>' % (
            p, xmlns, p, rows.replace("<", "<" + p).replace("<" + p + "/", "</" + p), p, p)
    parts["[Content_Types].xml"] = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                                    '<Default Extension="xml" ContentType="application/xml"/></Types>')
    parts["_rels/.rels"] = ('<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                            'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
    parts["xl/workbook.xml"] = '<%sworkbook %s xmlns:r="%s"><%ssheets>%s</%ssheets></%sworkbook>' % (
        p, xmlns, REL, p, "".join(entries), p, p)
    parts["xl/_rels/workbook.xml.rels"] = '<Relationships xmlns="%s">%s</Relationships>' % (PKG, "".join(rels))
    if shared is not None:
        parts["xl/sharedStrings.xml"] = '<%ssst %s>%s</%ssst>' % (
            p, xmlns, shared.replace("<", "<" + p).replace("<" + p + "/", "</" + p), p)
    if styles is not None:
        parts["xl/styles.xml"] = '<styleSheet xmlns="%s">%s</styleSheet>' % (MAIN, styles)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


STYLES = ('<fonts><font><sz val="11"/><name val="Calibri"/></font><font><b/><i/><u/><sz val="14"/></font></fonts>'
          '<fills><fill><patternFill patternType="none"/></fill><fill><gradientFill/></fill>'
          '<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>'
          '<fill><patternFill patternType="solid"><fgColor indexed="10"/></patternFill></fill></fills>'
          '<cellXfs><xf fontId="0" fillId="0"/><xf fontId="1" fillId="2" applyFont="1" applyFill="1" applyAlignment="1">'
          '<alignment horizontal="center" vertical="top"/></xf><xf fontId="0" fillId="3" applyProtection="1">'
          '<protection locked="0"/></xf></cellXfs>')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus", "xlsx")
    os.makedirs(out, exist_ok=True)
    package(os.path.join(out, "plain.xlsx"),
            [("Data", "sheet1.xml",
              '<row r="1"><c r="A1" t="s" s="1"><v>0</v></c><c r="B1"><v>2.5</v></c><c r="C1" s="2"><f>B1*2</f><v>5</v></c></row>'
              '<row r="2"><c r="A2" t="s"><v>1</v></c></row>')],
            shared='<si><t>Hello</t></si><si><t>World</t></si>', styles=STYLES)
    package(os.path.join(out, "inline.xlsx"),
            [("Inline", "sheet1.xml",
              '<row><c t="inlineStr"><is><t>one</t></is></c><c><v>2</v></c></row><row r="4"><c r="C4"><v>3</v></c><c><v>4</v></c></row>')])
    package(os.path.join(out, "prefixed.xlsx"),
            [("X", "sheet1.xml", '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>7</v></c></row>')],
            shared='<si><t>prefixed</t></si>', prefix="x")
    package(os.path.join(out, "reordered.xlsx"),
            [("First", "sheet3.xml", '<row r="1"><c r="A1"><v>1</v></c></row>'),
             ("Second", "sheet1.xml", '<row r="1"><c r="A1"><v>2</v></c></row>'),
             ("Third", "sheet7.xml", '<row r="1"><c r="A1"><v>3</v></c></row>')])
    package(os.path.join(out, "shared.xlsx"),
            [("Shared", "sheet1.xml",
              '<row r="1"><c r="A1"><f t="shared" ref="A1:A3" si="0">B1*2</f><v>2</v></c><c r="B1"><v>1</v></c>'
              '<c r="C1" t="b"><v>1</v></c><c r="D1" t="str"><v>text</v></c><c r="E1" t="e"><v>#DIV/0!</v></c>'
              '<c r="F1" t="s"><v>0</v></c></row>'
              '<row r="2"><c r="A2"><f t="shared" si="0"/><v>4</v></c><c r="B2"><v>2</v></c></row>'
              '<row r="3"><c r="A3"><f t="shared" si="0"/><v>6</v></c><c r="B3"><v>3</v></c></row>')],
            shared='<si><r><t>Bold</t></r><r><t> plain</t></r><rPh sb="0" eb="1"><t>reading</t></rPh></si>')
    soffice = shutil.which("soffice")
    if soffice:
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "libreoffice.fods")
            with open(source, "w", encoding="utf-8") as f:
                f.write('<?xml version="1.0" encoding="UTF-8"?><office:document '
                        'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" '
                        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body>'
                        '<office:spreadsheet><table:table table:name="One"><table:table-row>'
                        '<table:table-cell office:value-type="string"><text:p>Text</text:p></table:table-cell>'
                        '<table:table-cell office:value-type="float" office:value="2"/>'
                        '<table:table-cell table:formula="of:=[.B1]*3" office:value-type="float"/>'
                        '</table:table-row></table:table><table:table table:name="Two"><table:table-row>'
                        '<table:table-cell office:value-type="float" office:value="1"/></table:table-row>'
                        '</table:table></office:spreadsheet></office:body></office:document>')
            subprocess.run([soffice, "--headless", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                            "--convert-to", "xlsx", "--outdir", work, source],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
            shutil.copy(os.path.join(work, "libreoffice.xlsx"), os.path.join(out, "libreoffice.xlsx"))


if __name__ == "__main__":
    main()
