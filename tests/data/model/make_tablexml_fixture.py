#!/usr/bin/env python3
# Writes the fixtures of the table-text operation's "val" attribute with
# Python's own XML writer and parser, independent of the program's code:
#   tablexml-sample.txt  a table text with every character that needs care
#   tablexml-op.xml      an operation element holding it, written by ElementTree
#   tablexml-val.txt     the attribute value as ElementTree reads it back
# The text is escaped once before it becomes the attribute (&, <, > and the
# double quote, as QString::toHtmlEscaped does); the XML writer escapes the
# attribute once more. Run once from this folder; the outputs are committed.
import xml.etree.ElementTree as ET

sample = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<SpreadSheet rows="2" cols="2"><Cell row="0" col="0" text="a &lt; b &amp; &quot;c&quot;"/>'
          "<Cell row=\"1\" col=\"1\" text='it&apos;s'>x &gt; y &amp;amp; ü €</Cell>\n\t</SpreadSheet>")


def html_escaped(text):
    return (text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;'))


element = ET.Element('TableNodeTableXMLOp', {
    'docid': '11111111-2222-3333-4444-555555555555',
    'nodeid': '66666666-7777-8888-9999-000000000000',
    'datemodified': '2020-01-02T03:04:05',
    'val': html_escaped(sample),
})
written = ET.tostring(element, encoding='unicode')
read = ET.fromstring(written).get('val')
assert read == html_escaped(sample)

with open('tablexml-sample.txt', 'w', encoding='utf-8', newline='') as f:
    f.write(sample)
with open('tablexml-op.xml', 'w', encoding='utf-8', newline='') as f:
    f.write(written)
with open('tablexml-val.txt', 'w', encoding='utf-8', newline='') as f:
    f.write(read)
