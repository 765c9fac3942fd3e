<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>file</name>
    <message>
        <source>sun</source>
        <translation>Sonne</translation>
    </message>
</context>
<context>
    <name>folder</name>
    <message>
        <source>animals</source>
        <translation>Tiere</translation>
    </message>
</context>
</TS>
