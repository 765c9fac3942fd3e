<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Orbel::OrbelApp::MainStartup</name>
    <message>
        <source>Startup Finished.</source>
        <translation>Start beendet.</translation>
    </message>
</context>
</TS>
