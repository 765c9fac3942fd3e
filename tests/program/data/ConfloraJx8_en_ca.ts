<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CA">
<context>
    <name>Orbel::OrbelApp::MainStartup</name>
    <message>
        <source>Startup Finished.</source>
        <translation>Startup done.</translation>
    </message>
</context>
</TS>
