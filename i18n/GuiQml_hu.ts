<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>About %1</source>
        <translation>A(z) %1 névjegye</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>%1 verzió</translation>
    </message>
    <message>
        <source>Copyright © %1 %2.</source>
        <translation>Copyright © %1 %2.</translation>
    </message>
    <message>
        <source>All Rights Reserved.</source>
        <translation>Minden jog fenntartva.</translation>
    </message>
</context>
<context>
    <name>ApplicationWindow</name>
    <message>
        <source>Window</source>
        <translation>Ablak</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Kis méret</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Nagyítás</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>Kilépés a teljes képernyős módból</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>Teljes képernyős mód</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>Gui::Translator</name>
    <message>
        <source>System</source>
        <comment>language</comment>
        <translation>Rendszernyelv</translation>
    </message>
</context>
</TS>
