<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Orbel::OrbelApp::MainStartup</name>
    <message>
        <source>Startup Finished.</source>
        <translation>Start fertig.</translation>
    </message>
</context>
</TS>
